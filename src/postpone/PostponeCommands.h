#pragma once

#include "ui/CommandResult.h"

#include <optional>

class QWidget;
class TDataForm;

namespace postpone {

// "Postpone job..": refused with a message for a user who may not approve, without a
// selected job or for a job that cannot be postponed; else the dialog. A job deleted since
// its list was filled asks for the jobs to be refilled.
ui::CommandResult postponeJob(QWidget* parent, TDataForm& data, std::optional<qint64> jobId);

} // namespace postpone
