/*
 * Lists the main components in a grid and deletes the chosen one through DeleteMainComponent after
 * a confirmation, then refills the list and keeps a row selected near the same place. It reports
 * nothing to its caller; TKompEditFrm learns of deletes by counting main components before and
 * after.
 */
#include "components/TSlettHovedCompFrm.h"

#include "components/DeleteCascade.h"
#include "data/MainComponents.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Fills the grid last, so the first row is already selected when the dialog opens.
TSlettHovedCompFrm::TSlettHovedCompFrm(QSqlDatabase db, QWidget* owner)
    : QDialog(owner), m_db(std::move(db)) {
    setWindowTitle(QStringLiteral("Delete main component"));

    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Component nr"), QStringLiteral("Component name")});
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 250);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setMinimumSize(400, 300);

    btnDelete = new QPushButton(QStringLiteral("Delete.."), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnClose = new QPushButton(QStringLiteral("Close window"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    connect(btnDelete, &QPushButton::clicked, this, &TSlettHovedCompFrm::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, nullptr);
    fillGrid();
}

// Selecting row 0 gives Delete a current row at once; an empty list selects nothing.
void TSlettHovedCompFrm::fillGrid() {
    // A failed read lists nothing to delete.
    const Result<QList<component::MainComponent>> read = component::mainComponents(m_db);
    const QList<component::MainComponent> mains = read ? *read : QList<component::MainComponent>();
    DBGrid1->setRowCount(int(mains.size()));
    for (int row = 0; row < mains.size(); ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(mains[row].number));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(mains[row].name));
    }
    if (!mains.isEmpty())
        DBGrid1->selectRow(0);
}

// With no current row, as in an empty grid, the click does nothing. The number deleted is the text
// of column 0 exactly as listed.
void TSlettHovedCompFrm::btnDeleteClick() {
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    if (!ui::question(this, kConfirm))
        return;
    const QString number = DBGrid1->item(row, 0)->text();
    if (Status status = component::DeleteMainComponent(m_db, number); !status) {
        ui::failure(this, QStringLiteral("The component could not be deleted."), status);
        return;
    }
    fillGrid();
    // Keeps the selection at the same position: deleting row 3 of rows 0 to 3 leaves rows 0 to 2,
    // and qMin(3, 2) selects row 2; deleting the only row gives qMin(0, -1), so no row is
    // selected.
    DBGrid1->selectRow(qMin(row, DBGrid1->rowCount() - 1));
}
