/*
 * Runs the counter list dialog. The user picks a component from the main or sub component list and
 * types a first reading to add a counter. The selected counter row can then be updated through
 * TNyeGTimerPHListeFrm, deleted, or shown in TCounterHistoryFrm. Each row is a TRunningHourItem
 * holding its database row id, which the update and delete paths use to reread the row through
 * counters::byId. The component box is refilled whenever the filter radio is clicked. The counter
 * list is rebuilt after an add, while an update rewrites only the edited row's texts and a delete
 * removes just that item.
 */
#include "runhours/TGangTHovedListe.h"

#include "data/ComponentNumber.h"
#include "data/MainComponents.h"
#include "data/SubComponents.h"
#include "data/TDataForm.h"
#include "data/WholeNumber.h"
#include "runhours/CounterStore.h"
#include "runhours/TCounterHistoryFrm.h"
#include "runhours/TNyeGTimerPHListeFrm.h"
#include "runhours/TRunningHourItem.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"
#include "users/CommandMark.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kNotAdded = QStringLiteral("The counter could not be added; nothing was changed.");
const QString kNotDeleted =
    QStringLiteral("The counter could not be deleted; nothing was changed.");

} // namespace

TGangTHovedListe::TGangTHovedListe(TDataForm& data, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data) {
    setWindowTitle(QStringLiteral("Add running hour mainlist element"));
    setFixedSize(398, 440);

    auto* group = new QGroupBox(this);
    MainComponentsRadio =
        named(new QRadioButton(QStringLiteral("Main components"), group), "MainComponentsRadio");
    // Main components is the starting filter, which matches the fillMainComponents call at the end
    // of the constructor.
    MainComponentsRadio->setChecked(true);
    SubComponentsRadio =
        named(new QRadioButton(QStringLiteral("Sub components"), group), "SubComponentsRadio");
    ComponentBox = named(new QComboBox(group), "ComponentBox");
    RunningHoursToday = named(new QLineEdit(group), "RunningHoursToday");
    AddBtn = named(new QPushButton(QStringLiteral("Add.."), group), "AddBtn");
    RHListView = named(new QTreeWidget(group), "RHListView");
    RHListView->setRootIsDecorated(false);
    RHListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    RHListView->setSelectionMode(QAbstractItemView::SingleSelection);
    RHListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RHListView->header()->setSectionsClickable(false);
    RHListView->setHeaderLabels({QStringLiteral("Component"), QStringLiteral("R.hours today"),
                                 QStringLiteral("Last modified")});
    RHListView->setColumnWidth(0, 92);
    RHListView->setColumnWidth(1, 90);
    RHListView->setColumnWidth(2, 92);
    UpdateBtn = named(new QPushButton(QStringLiteral("Update.."), group), "UpdateBtn");
    DeleteBtn = named(new QPushButton(QStringLiteral("Delete.."), group), "DeleteBtn");
    HistoryBtn = named(new QPushButton(QStringLiteral("History.."), group), "HistoryBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");
    // The list is looked at by anyone; changing it and entering readings are not.
    users::markCommand(AddBtn, users::CommandGroup::Edit);
    // Entering a reading is marked Record rather than Edit, so it can be allowed apart from adding
    // and deleting counters.
    users::markCommand(UpdateBtn, users::CommandGroup::Record);
    users::markCommand(DeleteBtn, users::CommandGroup::Edit);

    // Captions above their controls, so they fit the fixed window in any font.
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Filter list by:"), group), 0, 0, 1, 2);
    grid->addWidget(MainComponentsRadio, 1, 0);
    grid->addWidget(SubComponentsRadio, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Select component:"), group), 2, 0, 1, 2);
    grid->addWidget(ComponentBox, 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Running hours today:"), group), 4, 0, 1, 2);
    grid->addWidget(RunningHoursToday, 5, 0, 1, 2);
    grid->addWidget(AddBtn, 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("Components already in the list: "), group), 6, 0, 1,
                    3);
    grid->addWidget(RHListView, 7, 0, 1, 3);
    grid->addLayout(rightAlignedRow({HistoryBtn, UpdateBtn, DeleteBtn}), 8, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(CloseBtn, 0, Qt::AlignRight);

    // Switching the filter refills the box with nothing chosen and empties the hours field, so a
    // reading typed for one component is not left waiting for another.
    connect(MainComponentsRadio, &QRadioButton::clicked, this, [this] {
        fillMainComponents();
        RunningHoursToday->clear();
    });
    connect(SubComponentsRadio, &QRadioButton::clicked, this, [this] {
        fillSubComponents();
        RunningHoursToday->clear();
    });
    connect(AddBtn, &QPushButton::clicked, this, &TGangTHovedListe::AddBtnClick);
    connect(UpdateBtn, &QPushButton::clicked, this, &TGangTHovedListe::UpdateBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TGangTHovedListe::DeleteBtnClick);
    connect(HistoryBtn, &QPushButton::clicked, this, &TGangTHovedListe::HistoryBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    ui::keepReturnIn(RHListView);
    ui::applyDialogRules(this, AddBtn);
    fillMainComponents();
    FillCounterList();
}

// Entries are "number name"; ReturnerKompNr takes the number back out of the chosen text.
void TGangTHovedListe::fillMainComponents() {
    // A failed read leaves the box empty.
    QStringList entries;
    if (const Result<QList<component::MainComponent>> mains =
            component::mainComponents(m_data.db()))
        for (const component::MainComponent& main : *mains)
            entries << main.number + QLatin1Char(' ') + main.name;
    fillComponentBox(entries);
}

void TGangTHovedListe::fillSubComponents() {
    // A failed read leaves the box empty.
    QStringList entries;
    if (const Result<QList<component::SubComponent>> subs = component::subComponents(m_data.db()))
        for (const component::SubComponent& sub : *subs)
            entries << sub.number + QLatin1Char(' ') + sub.name;
    fillComponentBox(entries);
}

// Takes the list by value so it can be sorted here. Index -1 leaves nothing chosen, which
// AddBtnClick checks before reading a number.
void TGangTHovedListe::fillComponentBox(QStringList entries) {
    entries.sort();
    ComponentBox->clear();
    ComponentBox->addItems(entries);
    ComponentBox->setCurrentIndex(-1);
}

QString TGangTHovedListe::ReturnerKompNr() const {
    return component::numberOfText(ComponentBox->currentText());
}

void TGangTHovedListe::FillCounterList() {
    // The row position is remembered, not the counter. After the rebuild the same position is
    // chosen again, which can hold another counter if the rows shifted.
    const QModelIndex current = RHListView->currentIndex();
    const int remembered = RHListView->selectionModel()->hasSelection() ? current.row() : -1;
    // Painting is held off while the list is cleared and rebuilt, so it repaints once at the end.
    RHListView->setUpdatesEnabled(false);
    RHListView->clear();
    for (const CounterRow& row : counters::all(m_data.db())) {
        // The item keeps the row id that Update and Delete use. Column 0 shows compNr, which
        // SelectCounter matches on and HistoryBtnClick passes on.
        auto* item = new TRunningHourItem(row.id, row.compNr);
        item->setText(0, row.compNr);
        item->setText(1, row.idag);
        item->setText(2, row.sistEndret);
        RHListView->addTopLevelItem(item);
    }
    // A remembered position past the new end, after rows went away, leaves no current item. For
    // example, row 5 of a list now holding 5 rows is dropped.
    if (remembered >= 0 && remembered < RHListView->topLevelItemCount())
        RHListView->setCurrentItem(RHListView->topLevelItem(remembered));
    RHListView->setUpdatesEnabled(true);
}

void TGangTHovedListe::SelectCounter(const QString& number) {
    // Only the argument is trimmed; column 0 is compared exactly as the list shows it.
    const QString wanted = number.trimmed();
    for (int i = 0; i < RHListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = RHListView->topLevelItem(i);
        if (item->text(0) != wanted)
            continue;
        // Scrolls to, selects and focuses the match so the user sees it; when nothing matches, the
        // list is left unchanged.
        RHListView->scrollToItem(item);
        RHListView->setCurrentItem(item);
        RHListView->setFocus();
        return;
    }
}

void TGangTHovedListe::clearInputs() {
    ComponentBox->setCurrentIndex(-1);
    RunningHoursToday->clear();
}

void TGangTHovedListe::AddBtnClick() {
    // The hours are checked first, so an invalid number is reported even before a component is
    // chosen.
    const std::optional<int> hours = wholeNumber(RunningHoursToday->text());
    if (!hours) {
        ui::information(this, QStringLiteral("The number you have entered in the running hours "
                                             "today field is not a valid number!"));
        RunningHoursToday->clear();
        RunningHoursToday->setFocus();
        return;
    }
    // Index -1 is the state that fillComponentBox and clearInputs leave behind.
    if (ComponentBox->currentIndex() < 0) {
        ui::information(this, QStringLiteral("Please select main component first!"));
        return;
    }
    const QString number = ReturnerKompNr().trimmed();
    // A chosen entry can still yield an empty number, which stops the add here before any database
    // call.
    if (number.isEmpty() || RunningHoursToday->text().trimmed().isEmpty()) {
        ui::information(this, QStringLiteral("Please enter both component number and running "
                                             "hours today, before pressing the add button."));
        return;
    }
    // The existing-counter check runs before the component "112" check. So a listed 112 is
    // selected for updating rather than refused.
    const Result<bool> counted = counters::isCounted(m_data.db(), number);
    if (!counted.ok()) {
        ui::failure(this, kNotAdded, counted.status());
        return;
    }
    // Returns before clearInputs, so the typed hours and chosen component stay in place while the
    // existing row is selected.
    if (*counted) {
        ui::information(this, QStringLiteral("A component is already in the list with that "
                                             "component number. The component will now be "
                                             "select in the list. Please edit (update) the "
                                             "value on that entry."));
        SelectCounter(number);
        return;
    }
    // The certificates fall due by date only.
    if (number == QLatin1String("112")) {
        // This refusal falls through to clearInputs below, so the inputs are emptied even though
        // nothing was added.
        ui::information(this, QStringLiteral("Can't add running hours on this component!\r"
                                             "Its a certificate component and has to be entered "
                                             "by date expired!"));
    } else if (Status status = counters::add(m_data.db(), number, *hours); !status) {
        ui::failure(this, kNotAdded, status);
        return;
    } else {
        // The whole list is rebuilt and the new counter found by number, since its position among
        // the rows is not known in advance.
        FillCounterList();
        SelectCounter(number);
    }
    clearInputs();
}

void TGangTHovedListe::UpdateBtnClick() {
    // The static_cast holds because FillCounterList is the only place that adds top-level items,
    // and it adds only TRunningHourItem.
    auto* item = static_cast<TRunningHourItem*>(RHListView->currentItem());
    // An item can be current without being selected, as after clearSelection in DeleteBtnClick, so
    // both are required.
    if (!item || !item->isSelected()) {
        ui::information(this, QStringLiteral("No items selected in the list!"));
        return;
    }
    // The row is reread by id, so a row that no longer exists is reported before the edit dialog
    // opens.
    const Result<std::optional<CounterRow>> found = counters::byId(m_data.db(), item->RowId);
    if (!found) {
        ui::failure(this, {}, found.status());
        return;
    }
    if (!*found) {
        ui::information(this, QStringLiteral("No record found!"));
        return;
    }
    TNyeGTimerPHListeFrm dialog(m_data, item->RowId, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A row that cannot be read again keeps the texts it showed.
    if (const Result<std::optional<CounterRow>> row = counters::byId(m_data.db(), item->RowId);
        row && *row) {
        // Only the reading and last-modified columns change; the component number is not edited by
        // the update dialog.
        item->setText(1, (*row)->idag);
        item->setText(2, (*row)->sistEndret);
    }
    RHListView->setFocus();
}

void TGangTHovedListe::DeleteBtnClick() {
    auto* item = static_cast<TRunningHourItem*>(RHListView->currentItem());
    if (!item || !item->isSelected()) {
        ui::information(this, QStringLiteral("No items in the list!"));
        return;
    }
    // The row is read before asking, because a number containing a dot gets the sub-component
    // wording of the question.
    const Result<std::optional<CounterRow>> row = counters::byId(m_data.db(), item->RowId);
    // A failed or empty read gives an empty number, and so the main-component wording.
    const QString number = row && *row ? (*row)->compNr : QString();
    const QString question =
        number.contains(QLatin1Char('.'))
            ? QStringLiteral("Are you sure you want to delete? This might affect jobs that are "
                             "allready added with running hours. You will have to update those "
                             "jobs manually with expire dates. Note: Deleted subcomponents will "
                             "use parent components running hours if exists.")
            : QStringLiteral("Are you sure you want to delete running hours for this component? "
                             "This will affect jobs that are allready added with running hours "
                             "on this component. You will have to update those jobs manually "
                             "with expire dates.");
    if (!ui::informationQuestion(this, question)) {
        RHListView->setFocus();
        return;
    }
    // A failed read is returned as the delete failure without calling remove. A read that
    // succeeded but found no row still calls remove with the item's id.
    if (Status status = row ? counters::remove(m_data.db(), item->RowId) : row.status(); !status) {
        ui::failure(this, kNotDeleted, status);
        return;
    }
    // Deleting the item takes it out of the tree without a rebuild. Clearing the selection makes
    // the next Update, Delete or History ask for a row.
    delete item;
    RHListView->clearSelection();
}

void TGangTHovedListe::HistoryBtnClick() {
    const QTreeWidgetItem* item = RHListView->currentItem();
    if (!item || !item->isSelected()) {
        ui::information(this, QStringLiteral("No items selected in the list!"));
        return;
    }
    // Passes the number as column 0 shows it; TCounterHistoryFrm trims it before reading the log.
    TCounterHistoryFrm history(m_data, item->text(0), this);
    history.exec();
    RHListView->setFocus();
}
