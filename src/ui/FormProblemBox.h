#pragma once

#include "data/FormProblem.h"

class QWidget;

namespace ui {

// Shows the problem's message (as an error or a notice), applies its fix to the field that
// `form` holds under the field's objectName, and gives that field the focus.
void showProblem(QWidget* form, const FormProblem& problem);

} // namespace ui
