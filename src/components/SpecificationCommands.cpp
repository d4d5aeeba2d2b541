/*
 * Runs the Specification tab's edit command. Without a selected component it only informs the
 * user. Otherwise it reads the component's first stored specification and opens the dialog,
 * preloaded when one exists. It reports a Specification change for that component only when the
 * dialog is accepted.
 */
#include "components/SpecificationCommands.h"

#include "components/SpecificationStore.h"
#include "components/TNySpeifikasjonsF.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"

namespace components {

ui::CommandResult editSpecification(QWidget* parent, TDataForm& data,
                                    const std::optional<QString>& selectedNumber) {
    if (!selectedNumber) {
        ui::information(parent, QStringLiteral("Please select the component on the left side of "
                                               "the user interface to add specification to."));
        // The default result tells the caller that nothing changed.
        return {};
    }
    const Result<std::optional<StoredSpecification>> stored =
        specifications::first(data.db(), *selectedNumber);
    if (!stored) {
        // Not knowing whether one exists, adding could make a second.
        ui::failure(parent, QStringLiteral("The specification could not be read."),
                    stored.status());
        return {};
    }
    TNySpeifikasjonsF dialog(data, parent);
    dialog.KompNr = *selectedNumber;
    if (*stored)
        dialog.editExisting(**stored);
    ui::CommandResult result;
    // A cancelled dialog also returns the default result, so neither the tree nor the
    // specification view is refreshed.
    if (dialog.exec() == QDialog::Accepted) {
        result.changed = ui::Data::Specification;
        result.component = *selectedNumber;
    }
    return result;
}

} // namespace components
