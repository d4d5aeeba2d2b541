#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

// The chief engineer's windows: the postponed jobs, and signing the history.
namespace approval {

// "Postponed jobs" (Show menu): the list, or a message when no job is postponed.
ui::CommandResult showPostponedJobs(QWidget* parent, TDataForm& data);
// "Sign history..": the unsigned entries to sign, a message when there are none, or the
// refusal for a user who may not sign.
ui::CommandResult signHistory(QWidget* parent, TDataForm& data);

} // namespace approval
