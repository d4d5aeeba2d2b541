/*
 * Runs the modal editor for components: a box of main components drives a grid of the chosen one's
 * sub components and enables the fields for adding one. OppdaterCompo refills the box with nothing
 * chosen and, through forgetChoice, empties and disables the grid and the add fields. A user's
 * choice (ComboBox1Click) enables them and fills the grid through fillGrid. Adding looks the typed
 * number up across all main components, then checks the number's form and its parent, then writes
 * and refills the grid. Adding, a new main component and a changed main count set m_changed, which
 * EditComponents turns into a full rebuild of the tree and a reread of all data.
 */
#include "components/TKompEditFrm.h"

#include "components/ComponentInput.h"
#include "components/MainComponentEntries.h"
#include "components/SubComponentRows.h"
#include "components/TNyttHovedKomp.h"
#include "components/TSlettHovedCompFrm.h"
#include "data/ComponentNumber.h"
#include "data/Sql.h"
#include "data/SubComponents.h"
#include "data/TDataForm.h"
#include "runhours/RunningHourCommands.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Button8Click compares this count before and after the delete dialog to learn whether a main
// component was removed.
Result<int> mainComponentCount(const QSqlDatabase& db) {
    return sql::count(db, QStringLiteral("SELECT count(*) AS Antall FROM HovedComp"));
}

} // namespace

// Ends with OppdaterCompo, so the window opens with no main component chosen and with the grid and
// the add fields disabled.
TKompEditFrm::TKompEditFrm(TDataForm& data, QWidget* owner)
    : QDialog(owner, fixedDialogFlags()), m_data(data) {
    setWindowTitle(QStringLiteral("Add components"));

    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setCursor(Qt::PointingHandCursor);
    ComboBox1->setMinimumWidth(220);
    Button1 = named(new QPushButton(QStringLiteral("New.."), this), "Button1");
    Button8 = named(new QPushButton(QStringLiteral("Delete.."), this), "Button8");
    Button9 = named(new QPushButton(QStringLiteral("Running hour list.."), this), "Button9");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Button2 = named(new QPushButton(QStringLiteral("Add.."), this), "Button2");
    DBGrid1 = named(new QTableWidget(0, 2, this), "DBGrid1");
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Subcomponent"), QStringLiteral("Description")});
    DBGrid1->setColumnWidth(0, 128);
    DBGrid1->setColumnWidth(1, 301);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setMinimumSize(460, 240);
    Button3 = named(new QPushButton(QStringLiteral("Close window"), this), "Button3");

    auto* mainRow = new QHBoxLayout;
    mainRow->addWidget(new QLabel(QStringLiteral("Main component:"), this));
    mainRow->addWidget(ComboBox1);
    mainRow->addWidget(Button1);
    mainRow->addWidget(Button8);
    mainRow->addStretch();
    mainRow->addWidget(Button9);
    auto* sub = new QGroupBox(QStringLiteral("Sub component:"), this);
    auto* subForm = new QFormLayout(sub);
    subForm->addRow(QStringLiteral("Number:"), Edit1);
    subForm->addRow(QStringLiteral("Name:"), Edit2);
    subForm->addRow(QString(), Button2);
    auto* frame = new QVBoxLayout;
    frame->addWidget(sub);
    frame->addWidget(new QLabel(QStringLiteral("Existing components:"), this));
    frame->addWidget(DBGrid1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mainRow);
    layout->addLayout(frame);
    layout->addWidget(Button3, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated is emitted only on a user's choice, not on setCurrentIndex from code; chooseMain
    // therefore calls ComboBox1Click itself.
    connect(ComboBox1, &QComboBox::activated, this, &TKompEditFrm::ComboBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TKompEditFrm::Button1Click);
    connect(Button8, &QPushButton::clicked, this, &TKompEditFrm::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TKompEditFrm::Button9Click);
    connect(Button2, &QPushButton::clicked, this, &TKompEditFrm::Button2Click);
    // The dialog's result is never read: EditComponents decides from changed() alone.
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    ui::keepReturnIn(DBGrid1);
    ui::applyDialogRules(this, Button2);
    // Lets eventFilter prefill the number field with the main number on each click.
    Edit1->installEventFilter(this);

    OppdaterCompo();
}

// ComboBox1Click treats an entry whose text is empty as no choice, the same as index -1.
void TKompEditFrm::OppdaterCompo() {
    const Result<QStringList> entries =
        component::mainComponentEntries(m_data.db(), component::NamelessMain::EmptyEntry);
    {
        // Filling an empty box would choose its first entry; nothing is chosen yet.
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->clear();
        if (entries)
            ComboBox1->addItems(*entries);
        // With index -1 currentText is empty, so ReturnerKompNr yields an empty number until the
        // user picks an entry.
        ComboBox1->setCurrentIndex(-1);
    }
    // Adding needs a main component: whatever was chosen may be gone now.
    forgetChoice();
    // The box is reset before the failure is reported, so after a failed read it stays empty and
    // the add fields stay disabled.
    if (!entries)
        ui::failure(this, QStringLiteral("The main components could not be read."),
                    entries.status());
}

void TKompEditFrm::OppdaterEnableStatus(bool enabled) {
    Edit1->setEnabled(enabled);
    Edit2->setEnabled(enabled);
    Button2->setEnabled(enabled);
}

QString TKompEditFrm::ReturnerKompNr() const {
    return component::numberOfText(ComboBox1->currentText());
}

// The rows are removed, not only disabled, so no sub components of an earlier choice stay visible.
void TKompEditFrm::forgetChoice() {
    DBGrid1->setRowCount(0);
    DBGrid1->setEnabled(false);
    OppdaterEnableStatus(false);
}

// Builds one grid row per sub component of the chosen main component: number in column 0, name in
// column 1. The grid is emptied before the error check, so a failed read leaves no stale rows.
void TKompEditFrm::fillGrid() {
    const Result<QList<component::SubComponent>> rows =
        component::subComponentsOf(m_data.db(), ReturnerKompNr());
    DBGrid1->setRowCount(0);
    if (!rows) {
        ui::failure(this, QStringLiteral("The sub components could not be read."), rows.status());
        return;
    }
    DBGrid1->setRowCount(int(rows->size()));
    for (int row = 0; row < rows->size(); ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(rows->at(row).number));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(rows->at(row).name));
    }
}

// The box's text, not its index, decides: an empty entry resets like forgetChoice, any other
// enables the grid and the add fields and reloads the grid.
void TKompEditFrm::ComboBox1Click() {
    if (ComboBox1->currentText().isEmpty()) {
        forgetChoice();
        return;
    }
    DBGrid1->setEnabled(true);
    OppdaterEnableStatus(true);
    fillGrid();
}

// Matches by the number part of each entry, so an entry "12 Pump" matches mainNr "12". Empty
// entries are skipped, so an empty mainNr chooses nothing.
bool TKompEditFrm::chooseMain(const QString& mainNr) {
    for (int index = 0; index < ComboBox1->count(); ++index) {
        const QString entry = ComboBox1->itemText(index);
        if (!entry.isEmpty() && component::numberOfText(entry) == mainNr) {
            ComboBox1->setCurrentIndex(index);
            // Called directly because setCurrentIndex does not emit activated; this enables the
            // fields and refills the grid for the new main component.
            ComboBox1Click();
            return true;
        }
    }
    return false;
}

// Compares the trimmed text of column 0 without regard to case and selects only the first match;
// with no match the selection is left as it was. fillGrid sets an item in every cell, so item(row,
// 0) is present.
void TKompEditFrm::selectSubComponent(const QString& number) {
    for (int row = 0; row < DBGrid1->rowCount(); ++row) {
        if (DBGrid1->item(row, 0)->text().trimmed().compare(number, Qt::CaseInsensitive) == 0) {
            DBGrid1->selectRow(row);
            DBGrid1->scrollToItem(DBGrid1->item(row, 0));
            return;
        }
    }
}

// Each mouse release replaces whatever was typed with the main number and a dot, e.g. main "12"
// gives "12."; passing the event on lets the edit handle the click as usual.
bool TKompEditFrm::eventFilter(QObject* watched, QEvent* event) {
    // Every click starts the number afresh from the main number, also after typing.
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease)
        Edit1->setText(ReturnerKompNr() + QLatin1Char('.'));
    return QDialog::eventFilter(watched, event);
}

// The order matters: both fields filled, the number checked, the whole table asked for an existing
// owner, the check's problem shown, the parent checked, and only then the row written.
void TKompEditFrm::Button2Click() {
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        ui::information(this, kSpecifyBoth);
        return;
    }
    const QString mainNr = ReturnerKompNr();
    // The check yields either a NewSubNumber, with the number and its parent, or a FormProblem.
    // When it fails, the trimmed typed text is still looked up, so an existing sub component is
    // found even when its typed form would be refused.
    const auto checked = component::checkNewSubNumber(mainNr, Edit1->text());
    const component::NewSubNumber* sub = std::get_if<component::NewSubNumber>(&checked);
    const QString number = sub ? sub->number : Edit1->text().trimmed();
    // A number names one component wherever it is filed, so the whole table is asked; one
    // that exists is shown, also when it belongs to another main component.
    const Result<std::optional<QString>> existing =
        component::mainOfSubComponent(m_data.db(), number);
    if (!existing) {
        ui::failure(this, QStringLiteral("The sub components could not be read."),
                    existing.status());
        return;
    }
    // chooseMain refills the grid with the owner's sub components before the row is selected; if
    // the box has no entry for the owner, the grid stays on the current main component and the row
    // may not be found.
    if (const std::optional<QString>& owner = *existing) {
        if (*owner != mainNr)
            chooseMain(*owner);
        selectSubComponent(number);
        ui::information(this, kAlreadyExists);
        return;
    }
    // A number refused by the check is reported only after it proved not to exist already.
    if (!sub) {
        ui::showProblem(this, std::get<FormProblem>(checked));
        return;
    }
    // A parent equal to the main number hangs the new row directly under the main component; any
    // other parent must already exist as a sub component, else the add is refused and focus
    // returns to the number field.
    if (sub->parent != mainNr) {
        const Result<std::optional<QString>> parent =
            component::mainOfSubComponent(m_data.db(), sub->parent);
        if (!parent) {
            ui::failure(this, QStringLiteral("The sub components could not be read."),
                        parent.status());
            return;
        }
        if (!*parent) {
            ui::information(this, component::kParentMissing.arg(sub->parent));
            Edit1->setFocus();
            return;
        }
    }
    if (Status status =
            component::addSubComponent(m_data.db(), mainNr, number, Edit2->text(), sub->parent);
        !status) {
        ui::failure(this, QStringLiteral("The sub component could not be saved."), status);
        return;
    }
    // Set only after a successful write, so a failed save leaves changed() as it was.
    m_changed = true;
    fillGrid();
    Edit1->clear();
    Edit2->clear();
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

// The dialog frees itself on close, so the pointer is not used after exec. The box is refilled
// either way, which also drops the current choice and disables the add fields.
void TKompEditFrm::Button1Click() {
    auto* dialog = new TNyttHovedKomp(m_data.db(), this); // frees itself
    if (dialog->exec() == QDialog::Accepted)
        m_changed = true;
    OppdaterCompo();
}

// Example: 5 main components before and 4 after mark a change; equal counts leave m_changed
// untouched.
void TKompEditFrm::Button8Click() {
    const Result<int> before = mainComponentCount(m_data.db());
    TSlettHovedCompFrm dialog(m_data.db(), this);
    dialog.exec();
    // A count that cannot be read may hide a delete: the tree is built again to be sure.
    const Result<int> after = mainComponentCount(m_data.db());
    if (!before.ok() || !after.ok() || *after != *before)
        m_changed = true;
    OppdaterCompo();
}

void TKompEditFrm::Button9Click() {
    runhours::showRunningHourList(this, m_data);
}

// Runs the editor on the stack. An empty CommandResult means nothing was written; otherwise the
// tree is rebuilt and every kind of data reread.
ui::CommandResult EditComponents(QWidget* owner, TDataForm& data) {
    TKompEditFrm editor(data, owner);
    editor.exec();
    if (!editor.changed())
        return {};
    ui::CommandResult result;
    // Main components may be gone with their branches: the tree and the tabs are read anew.
    result.tree.kind = ui::TreeChange::Kind::Rebuild;
    result.changed = ui::kAllData;
    return result;
}
