#pragma once

#include "ui/CommandResult.h"

#include <QString>
#include <optional>

class QWidget;
class TDataForm;

namespace components {

// The Specification tab's "Edit specification": adds or edits the selected component's
// specification; answers that the specification changed when one was written.
ui::CommandResult editSpecification(QWidget* parent, TDataForm& data,
                                    const std::optional<QString>& selectedNumber);

} // namespace components
