/*
 * Asks for a new main component's number and name and inserts it. Duplicates are checked twice: as
 * trimmed text against the numbers read when the dialog opened, then as the parsed whole number in
 * the store. The dialog frees itself on close; OK ends in accept only after a write and in reject
 * after a refusal of a duplicate or a failed save, so the caller's exec result tells whether a row
 * was written.
 */
#include "components/TNyttHovedKomp.h"

#include "components/ComponentInput.h"
#include "components/ComponentStore.h"
#include "data/MainComponents.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The list of existing numbers is read once here; rows added elsewhere meanwhile are caught by the
// store check in Button1Click.
TNyttHovedKomp::TNyttHovedKomp(QSqlDatabase db, QWidget* owner)
    : QDialog(owner), m_db(std::move(db)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New maincomponent"));

    // A failed read leaves the list empty; OK still checks the store before it writes.
    if (const Result<QList<component::MainComponent>> mains = component::mainComponents(m_db))
        for (const component::MainComponent& main : *mains)
            ExistingNumbers << main.number.trimmed();

    Label1 = new QLabel(QStringLiteral("Comp. Nr:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    Label2 = new QLabel(QStringLiteral("Comp. name:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMinimumWidth(220);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* fields = new QFormLayout;
    fields->addRow(Label1, DBEdit1);
    fields->addRow(Label2, DBEdit2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(rightAlignedRow({Button1, Button2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TNyttHovedKomp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, Button1);
}

void TNyttHovedKomp::Button1Click() {
    const QString number = DBEdit1->text().trimmed();
    if (number.isEmpty()) {
        ui::information(this, kSpecifyNumber);
        return;
    }
    // A case-sensitive text match against the list refuses an exact duplicate without a query.
    if (ExistingNumbers.contains(number, Qt::CaseSensitive)) {
        refuseDuplicate();
        return;
    }
    // The column holds whole numbers; text it cannot hold would be a component that no
    // number lookup finds.
    const std::optional<int> value = component::parseMainNumber(number);
    if (!value) {
        ui::information(this, component::kNumberNotValid);
        DBEdit1->setFocus();
        return;
    }
    // 007 differs from a stored 7 as text but would be stored as 7: a second component 7.
    const Result<bool> taken = component::MainComponentExists(m_db, *value);
    // A failed existence check is not treated as a duplicate: its status falls into the save
    // branch below and is reported as a save failure.
    if (taken.ok() && *taken) {
        refuseDuplicate();
        return;
    }
    if (Status status = taken.ok() ? component::InsertMainComponent(m_db, *value, DBEdit2->text())
                                   : taken.status();
        !status) {
        ui::failure(this, QStringLiteral("The main component could not be saved."), status);
        // After a failed save the dialog closes with Rejected, so the caller sees that no row was
        // written.
        reject();
        return;
    }
    accept();
}

// Hides the dialog first so the message is shown over the parent alone, then rejects, which closes
// the dialog and, with WA_DeleteOnClose, frees it.
void TNyttHovedKomp::refuseDuplicate() {
    hide();
    ui::information(parentWidget(), kAlreadyExists);
    reject();
}
