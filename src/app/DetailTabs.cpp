/*
 * Shows the selected component's details in four tabs along the left edge: specification fields,
 * and keyed lists of jobs, history and spare parts. show() reloads the tabs named in a DataSet and
 * answers one Status per tab read. Buttons, double clicks and the jobs menu only emit signals; the
 * owner acts on them and can then use selectedKey, selectedRow and select to find or restore a
 * list's selection. The lists are filled through ui::fillKeyedList with each row's record id as
 * its key.
 */
#include "app/DetailTabs.h"

#include "app/ComponentDetails.h"
#include "app/ReadFailure.h"
#include "approval/SignedColumn.h"
#include "data/TDataForm.h"
#include "postpone/PostponedJobs.h"
#include "search/PlanTint.h"
#include "ui/KeyedList.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The `enabled` argument is false only for the history buttons that are also hidden.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent,
                        bool enabled = true) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setEnabled(enabled);
    return button;
}

// A tab page: the content above, a strip of buttons at the bottom.
QWidget* makePage(QWidget* content, std::initializer_list<QPushButton*> buttons) {
    // The content's parent widget is taken as the page, so the content must already be a child of
    // it; the page gets the layout.
    auto* page = content->parentWidget();
    auto* strip = new QHBoxLayout;
    for (QPushButton* button : buttons)
        strip->addWidget(button);
    strip->addStretch();
    auto* layout = new QVBoxLayout(page);
    // Stretch 1 gives the content all spare height; the buttons sit to the left with a stretch
    // after them.
    layout->addWidget(content, 1);
    layout->addLayout(strip);
    return page;
}

// Fills `list` with what was read, or empties it and answers why nothing could be read.
Status fillList(QTreeWidget* list, const Result<details::Rows>& read, const QString& what) {
    // On a failed read `keyed` stays empty, so the list is filled with no rows rather than keeping
    // the previous component's rows.
    QList<ui::KeyedRow> keyed;
    if (read) {
        keyed.reserve(read->ids.size());
        for (qsizetype row = 0; row < read->ids.size(); ++row)
            keyed.append({read->ids.at(row), read->cells.at(row)});
    }
    ui::fillKeyedList(list, keyed);
    return read ? Status::success() : readFailure(what, read.status());
}

// The Jobs tab's last column, after the six of the job itself.
const int kJobsEstimatedColumn = 6;
// The History tab's last column, after the six of the entry.
const int kHistorySignedColumn = 6;

} // namespace

DetailTabs::DetailTabs(TDataForm& data, QWidget* parent) : QTabWidget(parent), m_data(data) {
    setObjectName(QStringLiteral("PageControl1"));
    // Tabs run down the left side.
    setTabPosition(QTabWidget::West);
    addTab(createSpecificationTab(), QStringLiteral("Specification"));
    addTab(createJobsTab(), QStringLiteral("Jobs"));
    addTab(createHistoryTab(), QStringLiteral("History"));
    addTab(createSparePartsTab(), QStringLiteral("Spare parts"));
    // Opens on the Specification tab.
    setCurrentIndex(0);
}

QWidget* DetailTabs::createSpecificationTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSpecification"));
    auto* content = new QWidget(page);
    // Values can be selected and copied with the mouse but not edited.
    auto makeValue = [content](const QString& name) {
        auto* value = new QLabel(content);
        value->setObjectName(name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return value;
    };
    m_serial = makeValue(QStringLiteral("SpecSerial"));
    m_make = makeValue(QStringLiteral("SpecMake"));
    m_critical = makeValue(QStringLiteral("SpecCriticalForSafety"));
    m_info = new QTextEdit(content);
    m_info->setObjectName(QStringLiteral("RichEdit1"));
    m_info->setReadOnly(true);
    m_info->setFrameShape(QFrame::NoFrame);
    m_info->setAcceptRichText(false);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_info->setLineWrapMode(QTextEdit::NoWrap);
    // The read-only text takes the window colour as its base, so it looks like the labels, not
    // like an input field.
    QPalette background = m_info->palette();
    background.setColor(QPalette::Base, background.color(QPalette::Window));
    m_info->setPalette(background);

    auto* grid = new QGridLayout(content);
    grid->addWidget(new QLabel(QStringLiteral("Serial number:"), content), 0, 0);
    grid->addWidget(m_serial, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Make:"), content), 1, 0);
    grid->addWidget(m_make, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Critical for safety onboard:"), content), 2, 0);
    grid->addWidget(m_critical, 2, 1);
    // The caption and the text both span both columns.
    grid->addWidget(new QLabel(QStringLiteral("Misc. information:"), content), 3, 0, 1, 2);
    grid->addWidget(m_info, 4, 0, 1, 2);
    // Column 1 takes the spare width and row 4, the info text, the spare height.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);

    auto* edit = makeButton(QStringLiteral("btnEditSpecification"),
                            QStringLiteral("Edit specification"), page);
    connect(edit, &QPushButton::clicked, this, &DetailTabs::editSpecificationRequested);
    return makePage(content, {edit});
}

QWidget* DetailTabs::createJobsTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabJobs"));
    // The first six columns hold the job's own cells; the seventh, index 6, is
    // kJobsEstimatedColumn, which showPlans and showPostponed fill.
    m_jobs = ui::makeKeyedList(page, QStringLiteral("ListView1"),
                               {{"Job type", 70},
                                {"Job name", 150},
                                {"Expire date", 80},
                                {"(or) expire running hours", 130},
                                {"Running hours interval", 120},
                                {"Date interval", 100},
                                {"Estimated", 0}});
    auto* add = makeButton(QStringLiteral("btnAddJob"), QStringLiteral("Add job.."), page);
    auto* edit = makeButton(QStringLiteral("btnEditJob"), QStringLiteral("Edit.."), page);
    auto* remove = makeButton(QStringLiteral("btnDeleteJob"), QStringLiteral("Delete"), page);
    auto* signOut = makeButton(QStringLiteral("btnSignOut"), QStringLiteral("Sign out"), page);
    auto* postpone =
        makeButton(QStringLiteral("btnPostponeJob"), QStringLiteral("Postpone job.."), page);
    // The action and the menu are children of m_jobs, so they are destroyed with it.
    auto* postponeItem = new QAction(QStringLiteral("Postpone job.."), m_jobs);
    postponeItem->setObjectName(QStringLiteral("actPostponeJob"));
    auto* menu = new QMenu(m_jobs);
    menu->setObjectName(QStringLiteral("JobsPopupMenu"));
    menu->addAction(postponeItem);
    m_jobs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens only over a row; a right click on empty space shows nothing. The menu is the
    // connection's context, so the connection ends with it.
    connect(m_jobs, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint& at) {
        if (m_jobs->itemAt(at))
            menu->popup(m_jobs->viewport()->mapToGlobal(at));
    });
    connect(postpone, &QPushButton::clicked, this, &DetailTabs::postponeJobRequested);
    connect(postponeItem, &QAction::triggered, this, &DetailTabs::postponeJobRequested);
    connect(add, &QPushButton::clicked, this, &DetailTabs::addJobRequested);
    // false marks the button, true a double click, so receivers can tell the two apart.
    connect(edit, &QPushButton::clicked, this, [this] { emit editJobRequested(false); });
    connect(m_jobs, &QTreeWidget::itemDoubleClicked, this, [this] { emit editJobRequested(true); });
    connect(remove, &QPushButton::clicked, this, &DetailTabs::deleteJobRequested);
    connect(signOut, &QPushButton::clicked, this, &DetailTabs::signOutRequested);
    return makePage(m_jobs, {add, edit, remove, signOut, postpone});
}

QWidget* DetailTabs::createHistoryTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabHistory"));
    // Six columns for loadHistory's cells, then Signed at index 6, which is kHistorySignedColumn.
    m_history = ui::makeKeyedList(page, QStringLiteral("ListView2"),
                                  {{"Description history", 120},
                                   {"Completed by", 90},
                                   {"Date completed", 90},
                                   {"Running hours completed", 140},
                                   {"Job name", 140},
                                   {"Job type", 70},
                                   {"Signed", 0}});
    auto* moreInfo =
        makeButton(QStringLiteral("btnHistoryMoreInfo"), QStringLiteral("More information"), page);
    // Hidden: the edit and the service report are not built; delete is reached only from
    // its button's own command.
    auto* edit =
        makeButton(QStringLiteral("btnHistoryEdit"), QStringLiteral("Edit.."), page, false);
    auto* remove = makeButton(QStringLiteral("btnHistoryDelete"), QStringLiteral("Delete"), page);
    auto* serviceReport = makeButton(QStringLiteral("btnAddServiceReport"),
                                     QStringLiteral("Add service report"), page, false);
    for (QPushButton* hidden : {edit, remove, serviceReport})
        hidden->setVisible(false);
    // Hidden until showHistory finds the Signed column visible.
    m_signHistory =
        makeButton(QStringLiteral("btnSignHistory"), QStringLiteral("Sign history.."), page);
    m_signHistory->setVisible(false);
    connect(m_signHistory, &QPushButton::clicked, this, &DetailTabs::signHistoryRequested);
    connect(moreInfo, &QPushButton::clicked, this, [this] { emit historyInfoRequested(false); });
    connect(m_history, &QTreeWidget::itemDoubleClicked, this,
            [this] { emit historyInfoRequested(true); });
    connect(remove, &QPushButton::clicked, this, &DetailTabs::deleteHistoryRequested);
    return makePage(m_history, {moreInfo, edit, remove, serviceReport, m_signHistory});
}

QWidget* DetailTabs::createSparePartsTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSpareParts"));
    // Five columns matching loadSpareParts' cells.
    m_spareParts = ui::makeKeyedList(page, QStringLiteral("ListView3"),
                                     {{"Spare part name", 180},
                                      {"Serial number", 90},
                                      {"Type", 90},
                                      {"Make", 130},
                                      {"Critical for safety on board", 0}});
    auto* add =
        makeButton(QStringLiteral("btnAddSparePart"), QStringLiteral("Add spare part.."), page);
    auto* edit = makeButton(QStringLiteral("btnEditSparePart"), QStringLiteral("Edit.."), page);
    auto* remove = makeButton(QStringLiteral("btnDeleteSparePart"), QStringLiteral("Delete"), page);
    auto* moreInfo =
        makeButton(QStringLiteral("btnSparePartMoreInfo"), QStringLiteral("More info"), page);
    connect(add, &QPushButton::clicked, this, &DetailTabs::addSparePartRequested);
    connect(edit, &QPushButton::clicked, this, [this] { emit editSparePartRequested(false); });
    connect(m_spareParts, &QTreeWidget::itemDoubleClicked, this,
            [this] { emit editSparePartRequested(true); });
    connect(remove, &QPushButton::clicked, this, &DetailTabs::deleteSparePartRequested);
    connect(moreInfo, &QPushButton::clicked, this, &DetailTabs::sparePartInfoRequested);
    return makePage(m_spareParts, {add, edit, remove, moreInfo});
}

// One Status is added for each flagged tab, always in the order specification, jobs, history,
// spare parts; a failing tab does not stop the others, and an empty set changes nothing and
// answers an empty list.
QList<Status> DetailTabs::show(const QString& number, ui::DataSet what) {
    QList<Status> reads;
    if (what.testFlag(ui::Data::Specification))
        reads << showSpecification(number);
    if (what.testFlag(ui::Data::Jobs))
        reads << showJobs(number);
    if (what.testFlag(ui::Data::History))
        reads << showHistory(number);
    if (what.testFlag(ui::Data::SpareParts))
        reads << showSpareParts(number);
    return reads;
}

Status DetailTabs::showSpecification(const QString& number) {
    const Result<details::Specification> read = details::loadSpecification(m_data.db(), number);
    // A failed read clears the fields instead of leaving the previous component shown.
    const details::Specification shown = read ? *read : details::Specification{};
    m_serial->setText(shown.serial);
    m_make->setText(shown.make);
    m_critical->setText(shown.critical);
    m_info->setPlainText(shown.info);
    return read ? Status::success()
                : readFailure(QStringLiteral("The specification"), read.status());
}

Status DetailTabs::showJobs(const QString& number) {
    const Result<details::JobRows> read = details::loadJobs(m_data.db(), number);
    // The JobRows is passed as its Rows part; a failed read becomes a Result that carries only the
    // status.
    const Status shown = fillList(m_jobs, read ? Result<details::Rows>(*read) : read.status(),
                                  QStringLiteral("The jobs"));
    // The jobs are given in the same order as the rows; after a failed read the list is empty.
    search::showPlans(m_jobs, kJobsEstimatedColumn, m_data.db(), m_data.planSettings(),
                      read ? read->jobs : QList<Job>());
    // A failed read of the postponements leaves the rows unmarked, as before there were any.
    const Result<QSet<qint64>> postponed = postpone::postponedJobIds(m_data.db());
    search::showPostponed(m_jobs, kJobsEstimatedColumn, postponed ? *postponed : QSet<qint64>());
    // Only the status of the job read is returned.
    return shown;
}

Status DetailTabs::showHistory(const QString& number) {
    const Status shown = fillList(m_history, details::loadHistory(m_data.db(), number),
                                  QStringLiteral("The history"));
    // Signatures are applied even after a failed history read, on the list that was just emptied.
    const Status signatures =
        approval::showSignatures(m_history, kHistorySignedColumn, m_data.db(), number);
    // The Sign history button follows whether showSignatures left the Signed column visible.
    m_signHistory->setVisible(!m_history->isColumnHidden(kHistorySignedColumn));
    // A history failure wins over a signature failure; only one status is returned.
    if (!shown)
        return shown;
    return signatures ? signatures : readFailure(QStringLiteral("The signatures"), signatures);
}

Status DetailTabs::showSpareParts(const QString& number) {
    return fillList(m_spareParts, details::loadSpareParts(m_data.db(), number),
                    QStringLiteral("The spare parts"));
}

// Specification has no list, so it maps to null, which the callers below treat as no list.
QTreeWidget* DetailTabs::listOf(ui::Data rows) const {
    switch (rows) {
    case ui::Data::Jobs:
        return m_jobs;
    case ui::Data::History:
        return m_history;
    case ui::Data::SpareParts:
        return m_spareParts;
    case ui::Data::Specification:
        break;
    }
    return nullptr;
}

std::optional<qint64> DetailTabs::selectedKey(ui::Data rows) const {
    QTreeWidget* list = listOf(rows);
    // Specification always gives std::nullopt.
    return list ? ui::selectedKeyNumber(list) : std::nullopt;
}

int DetailTabs::selectedRow(std::optional<ui::Data> rows) const {
    QTreeWidget* list = rows ? listOf(*rows) : nullptr;
    // With no data kind or with Specification the answer is -1.
    return list ? ui::selectedRow(list) : -1;
}

void DetailTabs::select(ui::Data rows, const ui::RowSelection& selection, int rowBefore,
                        bool focus) {
    // For Specification nothing happens, not even the focus.
    QTreeWidget* list = listOf(rows);
    if (!list)
        return;
    using Select = ui::RowSelection::Kind;
    switch (selection.kind) {
    case Select::Unchanged:
        break;
    case Select::RememberedRow:
        // Selects the row index the caller passes in rowBefore.
        ui::selectRow(list, rowBefore);
        break;
    case Select::LastRow:
        // The index is the row count minus one, which is -1 on an empty list.
        ui::selectRow(list, list->topLevelItemCount() - 1);
        break;
    case Select::Key:
        ui::selectKey(list, selection.key);
        break;
    case Select::RemoveSelectedRow:
        // Removes the row at rowBefore by index, without reading again; -1 means there is nothing
        // to remove. takeTopLevelItem detaches the item and delete frees it.
        if (rowBefore >= 0)
            delete list->takeTopLevelItem(rowBefore);
        ui::clearSelection(list);
        break;
    case Select::None:
        ui::clearSelection(list);
        break;
    }
    // Focus comes after the selection change, so the list gets it with its new selection.
    if (focus)
        list->setFocus();
}
