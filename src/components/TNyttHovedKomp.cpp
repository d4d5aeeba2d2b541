#include "components/TNyttHovedKomp.h"

#include "components/ComponentInput.h"
#include "components/ComponentStore.h"
#include "ui/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNyttHovedKomp::TNyttHovedKomp(QSqlDatabase db, QWidget* owner)
    : QDialog(owner), m_db(std::move(db)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New maincomponent"));

    for (const components::MainComponent& main : components::mainComponents(m_db))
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
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* fields = new QFormLayout;
    fields->addRow(Label1, DBEdit1);
    fields->addRow(Label2, DBEdit2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TNyttHovedKomp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TNyttHovedKomp::Button1Click() {
    const QString number = DBEdit1->text().trimmed();
    if (number.isEmpty()) {
        ui::information(this, kSpecifyNumber);
        return;
    }
    if (ExistingNumbers.contains(number, Qt::CaseSensitive)) {
        refuseDuplicate();
        return;
    }
    // The column holds whole numbers; text it cannot hold would be a component that no
    // number lookup finds.
    const std::optional<int> value = components::parseMainNumber(number);
    if (!value) {
        ui::information(this, components::kNumberNotValid);
        DBEdit1->setFocus();
        return;
    }
    // 007 differs from a stored 7 as text but would be stored as 7: a second component 7.
    if (components::MainComponentExists(m_db, *value)) {
        refuseDuplicate();
        return;
    }
    if (Status status = components::InsertMainComponent(m_db, *value, DBEdit2->text()); !status) {
        ui::error(
            this,
            QStringLiteral("The main component could not be saved.\n\n%1").arg(status.message()));
        reject();
        return;
    }
    accept();
}

void TNyttHovedKomp::refuseDuplicate() {
    hide();
    ui::information(parentWidget(), kAlreadyExists);
    reject();
}
