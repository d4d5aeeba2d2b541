#pragma once

#include "ui/CommandResult.h"

class QWidget;
class TDataForm;

// The commands of the counters of running hours.
namespace runhours {

// "Running hour list": the counters and their readings, modal over `parent`.
ui::CommandResult showRunningHourList(QWidget* parent, TDataForm& data);

} // namespace runhours
