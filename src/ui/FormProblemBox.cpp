/*
 * Shows the message first and touches the field only after the box returns; a fix is applied only
 * when the field is a line edit, and any other widget just gets the focus.
 */
#include "ui/FormProblemBox.h"

#include "data/Dates.h"
#include "ui/MessageBox.h"

#include <QLineEdit>

namespace ui {

void showProblem(QWidget* form, const FormProblem& problem) {
    if (problem.error)
        error(form, problem.message);
    else
        information(form, problem.message);
    // An empty field name skips the lookup, and a name that no child carries also gives null, so
    // only the message is shown.
    auto* field = problem.field.isEmpty() ? nullptr : form->findChild<QWidget*>(problem.field);
    if (!field)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        if (problem.fix == FormProblem::Fix::Clear)
            edit->clear();
        else if (problem.fix == FormProblem::Fix::SetToday)
            edit->setText(dates::toText(dates::today()));
    }
    field->setFocus();
}

} // namespace ui
