/*
 * Builds the tab widget on the right and fills its pages from the database for the component
 * selected in the tree. The four pages, Specification, Jobs, History and Spare parts, each hold
 * their content above a strip of buttons. createRightPane must run before any Show method, since
 * those write into the labels and lists it creates. Each Show method reads the selected
 * component's data, fills its page with what was read or empties the page, and returns a Status.
 * ShowSelectedComponent gathers the four answers, and reportFailedReads turns every failure among
 * them into one error box.
 */
#include "app/ComponentDetails.h"
#include "app/TMainForm.h"
#include "data/TDataForm.h"
#include "search/PlanTint.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Buttons start disabled unless the caller passes true. The object name must match a row of the
// table in markCommands, which looks the button up with findChild and asserts that it exists.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent,
                        bool enabled = false) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setEnabled(enabled);
    return button;
}

// A tab page: the content above, a strip of buttons at the bottom.
QWidget* makePage(QWidget* content, std::initializer_list<QPushButton*> buttons) {
    // The page is taken as the parent of content, so content must have been created on its page.
    // The layout is installed on that page, and content gets stretch 1, so it takes all the height
    // the button strip leaves.
    auto* page = content->parentWidget();
    auto* strip = new QHBoxLayout;
    for (QPushButton* button : buttons)
        strip->addWidget(button);
    // The stretch after the buttons keeps them packed at the left edge.
    strip->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content, 1);
    layout->addLayout(strip);
    return page;
}

// Two lines: what failed, then the reason. For example, "The jobs could not be read." followed by
// the message of the failed read's status.
Status readFailure(const QString& what, const Status& reason) {
    return Status::failure(QStringLiteral("%1 could not be read.\n%2").arg(what, reason.message()));
}

// Fills `list` with what was read, or empties it and answers why nothing could be read.
Status fillList(QTreeWidget* list, const Result<details::Rows>& read, const QString& what) {
    // On a failed read no rows are collected, so fillKeyedList empties the list and no rows of the
    // previously selected component stay visible. Ids and cells are paired by index, so cells must
    // hold at least as many entries as ids.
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

} // namespace

// The order of addTab sets the tab indexes: Specification 0, Jobs 1, History 2, Spare parts 3. The
// window starts on the Specification tab.
QWidget* TMainForm::createRightPane() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::West);
    PageControl1->addTab(createSpecificationTab(), QStringLiteral("Specification"));
    PageControl1->addTab(createJobsTab(), QStringLiteral("Jobs"));
    PageControl1->addTab(createHistoryTab(), QStringLiteral("History"));
    PageControl1->addTab(createSparePartsTab(), QStringLiteral("Spare parts"));
    PageControl1->setCurrentIndex(0);
    return PageControl1;
}

// Three mouse-selectable value labels in a two-column grid, with a read-only plain-text field for
// the free information below them.
QWidget* TMainForm::createSpecificationTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSpecification"));
    auto* content = new QWidget(page);
    auto makeValue = [content](const QString& name) {
        auto* value = new QLabel(content);
        value->setObjectName(name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return value;
    };
    SpecSerial = makeValue(QStringLiteral("SpecSerial"));
    SpecMake = makeValue(QStringLiteral("SpecMake"));
    SpecCriticalForSafety = makeValue(QStringLiteral("SpecCriticalForSafety"));
    RichEdit1 = new QTextEdit(content);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setAcceptRichText(false);
    // Both scroll bars always show and lines are not wrapped, so a long line of the information is
    // read by scrolling sideways.
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // The Base colour is set to the Window colour so the read-only field blends into the page
    // instead of looking like an input.
    QPalette background = RichEdit1->palette();
    background.setColor(QPalette::Base, background.color(QPalette::Window));
    RichEdit1->setPalette(background);

    auto* grid = new QGridLayout(content);
    grid->addWidget(new QLabel(QStringLiteral("Serial number:"), content), 0, 0);
    grid->addWidget(SpecSerial, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Make:"), content), 1, 0);
    grid->addWidget(SpecMake, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Critical for safety onboard:"), content), 2, 0);
    grid->addWidget(SpecCriticalForSafety, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Misc. information:"), content), 3, 0, 1, 2);
    grid->addWidget(RichEdit1, 4, 0, 1, 2);
    // Column 1 and row 4 take all the spare room: the values widen and the information field grows
    // downward.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);

    btnEditSpecification = makeButton(QStringLiteral("btnEditSpecification"),
                                      QStringLiteral("Edit specification"), page);
    return makePage(content, {btnEditSpecification});
}

QWidget* TMainForm::createJobsTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabJobs"));
    // "Estimated" is the seventh column, index 6, which kJobsEstimatedColumn names for showPlans.
    ListView1 = ui::makeKeyedList(page, QStringLiteral("ListView1"),
                                  {{"Job type", 70},
                                   {"Job name", 150},
                                   {"Expire date", 80},
                                   {"(or) expire running hours", 130},
                                   {"Running hours interval", 120},
                                   {"Date interval", 100},
                                   {"Estimated", 0}});
    btnAddJob = makeButton(QStringLiteral("btnAddJob"), QStringLiteral("Add job.."), page);
    btnEditJob = makeButton(QStringLiteral("btnEditJob"), QStringLiteral("Edit.."), page);
    btnDeleteJob = makeButton(QStringLiteral("btnDeleteJob"), QStringLiteral("Delete"), page);
    btnSignOut = makeButton(QStringLiteral("btnSignOut"), QStringLiteral("Sign out"), page);
    return makePage(ListView1, {btnAddJob, btnEditJob, btnDeleteJob, btnSignOut});
}

QWidget* TMainForm::createHistoryTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabHistory"));
    ListView2 = ui::makeKeyedList(page, QStringLiteral("ListView2"),
                                  {{"Description history", 120},
                                   {"Completed by", 90},
                                   {"Date completed", 90},
                                   {"Running hours completed", 140},
                                   {"Job name", 140},
                                   {"Job type", 0}});
    btnHistoryMoreInfo =
        makeButton(QStringLiteral("btnHistoryMoreInfo"), QStringLiteral("More information"), page);
    btnHistoryEdit = makeButton(QStringLiteral("btnHistoryEdit"), QStringLiteral("Edit.."), page);
    btnHistoryDelete =
        makeButton(QStringLiteral("btnHistoryDelete"), QStringLiteral("Delete"), page);
    btnAddServiceReport = makeButton(QStringLiteral("btnAddServiceReport"),
                                     QStringLiteral("Add service report"), page);
    // Only "More information" shows on this page at first; the other three buttons are created
    // hidden.
    for (QPushButton* hidden : {btnHistoryEdit, btnHistoryDelete, btnAddServiceReport})
        hidden->setVisible(false);
    return makePage(ListView2,
                    {btnHistoryMoreInfo, btnHistoryEdit, btnHistoryDelete, btnAddServiceReport});
}

QWidget* TMainForm::createSparePartsTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSpareParts"));
    ListView3 = ui::makeKeyedList(page, QStringLiteral("ListView3"),
                                  {{"Spare part name", 180},
                                   {"Serial number", 90},
                                   {"Type", 90},
                                   {"Make", 130},
                                   {"Critical for safety on board", 0}});
    btnAddSparePart =
        makeButton(QStringLiteral("btnAddSparePart"), QStringLiteral("Add spare part.."), page);
    btnEditSparePart =
        makeButton(QStringLiteral("btnEditSparePart"), QStringLiteral("Edit.."), page);
    btnDeleteSparePart =
        makeButton(QStringLiteral("btnDeleteSparePart"), QStringLiteral("Delete"), page);
    btnSparePartMoreInfo =
        makeButton(QStringLiteral("btnSparePartMoreInfo"), QStringLiteral("More info"), page);
    return makePage(ListView3,
                    {btnAddSparePart, btnEditSparePart, btnDeleteSparePart, btnSparePartMoreInfo});
}

// All four reads run before anything is reported. The braced list evaluates them in order, so a
// single box lists the failures in tab order.
void TMainForm::ShowSelectedComponent() {
    reportFailedReads({ShowSpecification(), ShowJobs(), ShowHistory(), ShowSpareParts()});
}

// On a failed read the labels and the text field get the values of a value-initialized
// Specification, not the previous component's.
Status TMainForm::ShowSpecification() {
    const Result<details::Specification> read =
        details::loadSpecification(m_data.db(), SelectedNumber());
    const details::Specification shown = read ? *read : details::Specification{};
    SpecSerial->setText(shown.serial);
    SpecMake->setText(shown.make);
    SpecCriticalForSafety->setText(shown.critical);
    RichEdit1->setPlainText(shown.info);
    return read ? Status::success()
                : readFailure(QStringLiteral("The specification"), read.status());
}

Status TMainForm::ShowJobs() {
    const Result<details::JobRows> read = details::loadJobs(m_data.db(), SelectedNumber());
    // On success the job rows are handed on as plain Rows; on failure only the status is handed
    // on, so fillList empties the list.
    const Status shown = fillList(ListView1, read ? Result<details::Rows>(*read) : read.status(),
                                  QStringLiteral("The jobs"));
    // showPlans gets the jobs that were read, or an empty list on failure, for the Estimated
    // column.
    search::showPlans(ListView1, kJobsEstimatedColumn, m_data.db(),
                      read ? read->jobs : QList<ListedJob>());
    // Only fillList's status is returned; nothing from showPlans is reported.
    return shown;
}

Status TMainForm::ShowHistory() {
    return fillList(ListView2, details::loadHistory(m_data.db(), SelectedNumber()),
                    QStringLiteral("The history"));
}

Status TMainForm::ShowSpareParts() {
    return fillList(ListView3, details::loadSpareParts(m_data.db(), SelectedNumber()),
                    QStringLiteral("The spare parts"));
}

// Successful reads add nothing. With two failures the box holds both messages, separated by a
// blank line. When every read succeeded, no box appears.
void TMainForm::reportFailedReads(const QList<Status>& reads) {
    QStringList failures;
    for (const Status& read : reads) {
        if (!read)
            failures << read.message();
    }
    if (!failures.isEmpty())
        ui::error(this, failures.join(QStringLiteral("\n\n")));
}

// The keys stored in the Jobs list, as they stand after its last fill. The list is empty after a
// failed read.
QStringList TMainForm::JobIds() const {
    return ui::keys(ListView1);
}

QStringList TMainForm::HistoryIds() const {
    return ui::keys(ListView2);
}

QStringList TMainForm::SparePartIds() const {
    return ui::keys(ListView3);
}
