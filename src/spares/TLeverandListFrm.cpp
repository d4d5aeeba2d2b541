/*
 * Supplier list window. The grid is filled from suppliers::all through SupplierRows, and its
 * selected row is the supplier Edit, Delete, More info and Search act on. Each dialog runs
 * modally; after add, edit and delete, reload rereads the whole list and restores the selection by
 * supplier ID where it can, else by the old row number. The record buttons start disabled and are
 * switched by CheckEnableButtons and CheckDisableButtons on selection change, on grid focus and
 * after add and delete.
 */
#include "spares/TLeverandListFrm.h"

#include "data/TDataForm.h"
#include "spares/SupplierRows.h"
#include "spares/TEnNyAdresse.h"
#include "spares/TLeverandEditFrm.h"
#include "spares/TLeverandSoekFrm.h"
#include "spares/TLeverandoerFrm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"
#include "users/CommandMark.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTreeWidget>

TLeverandListFrm::TLeverandListFrm(TDataForm& data, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data) {
    setWindowTitle(QStringLiteral("Supplier list"));
    DBGrid1 = ui::makeKeyedList(this, QStringLiteral("DBGrid1"),
                                {{"Name", 130}, {"Address", 110}, {"Telephone", 80}, {"Fax", 122}});
    // The member pointers give the grid's columns in order: name, address, telephone, fax.
    m_rows = std::make_unique<SupplierRows>(
        DBGrid1, QList<QString SupplierEntry::*>{&SupplierEntry::navn, &SupplierEntry::adresse,
                                                 &SupplierEntry::telefon, &SupplierEntry::fax});
    DBGrid1->setMinimumWidth(470);
    const auto button = [this](const char* name, const char* text) {
        return named(new QPushButton(QLatin1String(text), this), name);
    };
    Button5 = button("Button5", "Delete..");
    Button6 = button("Button6", "Edit..");
    Button3 = button("Button3", "Search..");
    Button1 = button("Button1", "More info..");
    Button4 = button("Button4", "Add..");
    Button2 = button("Button2", "Close window");
    // Anyone looks suppliers up; changing the list is not for every role.
    for (QPushButton* change : {Button4, Button6, Button5})
        users::markCommand(change, users::CommandGroup::Edit);
    // Add and Close stay enabled; the record buttons wait until a row is chosen.
    setRecordButtonsEnabled(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Button4, Button6, Button5, Button1, Button3})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button2);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Existing adresses in list:"), this), 0, 0);
    layout->addWidget(DBGrid1, 1, 0);
    layout->addLayout(buttons, 1, 1);

    // Grid focus rechecks the buttons through eventFilter.
    DBGrid1->installEventFilter(this);
    connect(Button4, &QPushButton::clicked, this, &TLeverandListFrm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TLeverandListFrm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TLeverandListFrm::Button6Click);
    connect(Button1, &QPushButton::clicked, this, &TLeverandListFrm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TLeverandListFrm::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, Button1);
    // Runs before the selection signal below is connected, so the row chosen here does not enable
    // the record buttons by itself.
    reload(0, 0);
    // Choosing a supplier enables its buttons, also after a delete left them disabled.
    connect(DBGrid1, &QTreeWidget::itemSelectionChanged, this,
            &TLeverandListFrm::CheckEnableButtons);
}

TLeverandListFrm::~TLeverandListFrm() = default;

bool TLeverandListFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn)
        CheckEnableButtons();
    // Every event still goes on to the base filter.
    return QDialog::eventFilter(watched, event);
}

void TLeverandListFrm::setRecordButtonsEnabled(bool enabled) {
    for (QPushButton* b : {Button5, Button6, Button3, Button1})
        b->setEnabled(enabled);
}

// Only enables, never disables: a row whose name, address and telephone are all empty leaves the
// buttons as they were.
void TLeverandListFrm::CheckEnableButtons() {
    const Supplier* current = m_rows->selected();
    if (current && (!current->entry.navn.isEmpty() || !current->entry.adresse.isEmpty() ||
                    !current->entry.telefon.isEmpty()))
        setRecordButtonsEnabled(true);
}

// Only disables. A row with just a telephone is enabled by CheckEnableButtons yet disabled here,
// since name and address are both empty.
void TLeverandListFrm::CheckDisableButtons() {
    const Supplier* current = m_rows->selected();
    if (!current || (current->entry.navn.isEmpty() && current->entry.adresse.isEmpty()))
        setRecordButtonsEnabled(false);
}

// On a read failure the grid keeps its old rows. The fallback is clamped to the last row:
// fallbackRow 5 with 3 rows selects row 2.
void TLeverandListFrm::reload(qint64 id, int fallbackRow) {
    const Result<QList<Supplier>> rows = suppliers::all(m_data.db());
    if (!rows) {
        ui::failure(this, QStringLiteral("The supplier list could not be read."), rows.status());
        return;
    }
    m_rows->show(*rows);
    if (!m_rows->select(id))
        m_rows->selectRow(qMin(fallbackRow, m_rows->count() - 1));
}

void TLeverandListFrm::Button4Click() {
    TEnNyAdresse dialog(m_data, this);
    // The row is taken before the dialog runs; after Cancel addedId() is 0, so unless a supplier
    // has ID 0 the old row is selected again.
    const int row = m_rows->selectedRow();
    dialog.exec();
    reload(dialog.addedId(), row);
    DBGrid1->setFocus();
    CheckEnableButtons();
}

void TLeverandListFrm::Button5Click() {
    const Supplier* current = m_rows->selected();
    if (!current ||
        !ui::question(this, QStringLiteral("Are you sure you want to delete this supplier?")))
        return;
    const int row = m_rows->selectedRow();
    if (Status status = suppliers::remove(m_data.db(), current->id); !status)
        ui::failure(this, QStringLiteral("The supplier could not be deleted."), status);
    // The list is reread even when the delete failed. The row that took the deleted one's place
    // becomes current: deleting row 4 of 5 leaves 4 rows, and qMin(4, 3) selects row 3.
    reload(0, row);
    DBGrid1->setFocus();
    CheckDisableButtons();
}

void TLeverandListFrm::Button6Click() {
    const Supplier* current = m_rows->selected();
    if (!current)
        return;
    // ID and row are copied before the dialog runs, so reload can reselect the edited supplier by
    // ID, else by its old row.
    const qint64 id = current->id;
    const int row = m_rows->selectedRow();
    TLeverandEditFrm dialog(m_data, *current, this);
    dialog.exec();
    reload(id, row);
    DBGrid1->setFocus();
}

// Without a current row nothing opens.
void TLeverandListFrm::Button1Click() {
    if (const Supplier* current = m_rows->selected()) {
        TLeverandoerFrm view(*current, this);
        view.exec();
    }
}

void TLeverandListFrm::Button3Click() {
    // The callback only selects among the rows already shown; the list is not reread, so a
    // supplier added since the last reload is not found.
    TLeverandSoekFrm search(
        m_data, [this](qint64 id) { m_rows->select(id); }, this);
    search.exec();
}
