/*
 * Runs the modeless change log window. The filter boxes feed checkFilter, and a checked Filter is
 * read into the ChangeLogModel. The filter behind the lines shown is kept, so Print reports those
 * same lines even after the boxes are edited. The user box is filled lazily, on first focus or
 * when Show meets an unlisted name. Details, a double click or Return in the list each open the
 * selected line in a TChangeDetailsFrm.
 */
#include "changelog/TChangeLogFrm.h"

#include "changelog/ChangeLogModel.h"
#include "changelog/ChangeLogReport.h"
#include "changelog/FilterCheck.h"
#include "changelog/TChangeDetailsFrm.h"
#include "data/Dates.h"
#include "data/TDataForm.h"
#include "reports/ReportCommands.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace changelog {

namespace {

// A wait cursor while the log is read: a year of a busy journal takes a moment.
class BusyCursor {
public:
    // The override cursor is restored when the object leaves scope, on every way out. Copying is
    // deleted so that one set is never restored twice.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// For example, 0 gives the no-match sentence, 1 gives "1 change" and 37 gives "37 changes".
QString countText(int count) {
    if (count == 0)
        return QStringLiteral("No changes match the filter.");
    return count == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(count);
}

} // namespace

TChangeLogFrm::TChangeLogFrm(TDataForm& data, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint),
      m_data(data) {
    setObjectName(QStringLiteral("TChangeLogFrm"));
    // The window deletes itself when closed, so whoever opens it need not keep or free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Change log"));
    resize(900, 560);

    auto* filters = new QGroupBox(QStringLiteral("Filter:"), this);
    m_from = std::make_unique<ui::DateField>(filters, "edtFrom", "btnFrom");
    m_to = std::make_unique<ui::DateField>(filters, "edtTo", "btnTo");
    cbUser = named(new QComboBox(filters), "cbUser");
    cbUser->setEditable(true);
    // Typed names are never added to the list. The items therefore stay the names read from the
    // database, which ShowClick passes to checkFilter as the known users.
    cbUser->setInsertPolicy(QComboBox::NoInsert);
    cbUser->setMinimumWidth(160);
    edtComponent = named(new QLineEdit(filters), "edtComponent");
    cbKind = named(new QComboBox(filters), "cbKind");
    for (const KindChoice& choice : kindChoices())
        cbKind->addItem(choice.words, int(choice.kind));
    btnShow = named(new QPushButton(QStringLiteral("Show"), filters), "btnShow");

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("From:"), m_from->row());
    left->addRow(QStringLiteral("To:"), m_to->row());
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("User:"), cbUser);
    right->addRow(QStringLiteral("Component:"), edtComponent);
    right->addRow(QStringLiteral("Records:"), cbKind);
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->addLayout(left);
    filterRow->addSpacing(16);
    filterRow->addLayout(right);
    filterRow->addStretch();
    filterRow->addWidget(btnShow, 0, Qt::AlignBottom);

    m_model = new ChangeLogModel(this);
    LogView = named(new QTableView(this), "LogView");
    LogView->setModel(m_model);
    LogView->setSelectionBehavior(QAbstractItemView::SelectRows);
    LogView->setSelectionMode(QAbstractItemView::SingleSelection);
    LogView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LogView->setWordWrap(false);
    LogView->setAlternatingRowColors(true);
    // Fixed sizes: the view then measures no line it does not show.
    LogView->verticalHeader()->hide();
    LogView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is fixed at the font's height plus 6 pixels.
    LogView->verticalHeader()->setDefaultSectionSize(LogView->fontMetrics().height() + 6);
    LogView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    LogView->horizontalHeader()->setStretchLastSection(true);
    LogView->setColumnWidth(ChangeLogModel::When, 120);
    LogView->setColumnWidth(ChangeLogModel::Who, 110);
    // One filter serves two widgets: Return in the list and first focus on the user box are both
    // caught in eventFilter.
    LogView->installEventFilter(this);
    cbUser->installEventFilter(this);

    lblCount = named(new QLabel(this), "lblCount");
    btnDetails = named(new QPushButton(QStringLiteral("Details.."), this), "btnDetails");
    btnPrint = named(new QPushButton(QStringLiteral("Print.."), this), "btnPrint");
    btnClose = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCount, 1);
    buttons->addWidget(btnDetails);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(LogView, 1);
    layout->addLayout(buttons);

    connect(btnShow, &QPushButton::clicked, this, &TChangeLogFrm::ShowClick);
    connect(btnDetails, &QPushButton::clicked, this, &TChangeLogFrm::DetailsClick);
    connect(btnPrint, &QPushButton::clicked, this, &TChangeLogFrm::PrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(LogView, &QTableView::doubleClicked, this, &TChangeLogFrm::DetailsClick);
    connect(LogView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TChangeLogFrm::updateButtons);
    ui::applyDialogRules(this, btnShow);

    // A month up to today: a journal of years opens at once.
    const QDate today = dates::today();
    // The boxes start at one month back to today. The list stays empty until Show is pressed.
    m_from->setDate(today.addMonths(-1));
    m_to->setDate(today);
}

TChangeLogFrm::~TChangeLogFrm() = default;

bool TChangeLogFrm::readUsers() {
    const Result<QStringList> users = knownUsers(m_data.db());
    if (!users) {
        ui::failure(this, QStringLiteral("The users could not be read."), users.status());
        return false;
    }
    // The typed text is kept across clear(), and setCurrentIndex(-1) stops the first name from
    // replacing it.
    const QString typed = cbUser->currentText();
    cbUser->clear();
    cbUser->addItems(*users);
    cbUser->setCurrentIndex(-1);
    cbUser->setEditText(typed);
    m_usersRead = true;
    return true;
}

void TChangeLogFrm::ShowClick() {
    // A name not in the list may belong to someone added since it was read, or the list was
    // never read.
    const QString user = cbUser->currentText().trimmed();
    // The names are read again only when a name is typed and either the list was never read or the
    // name is not in it; MatchFixedString compares without case. If the read fails, Show stops
    // there. A name still unknown after reading is reported by checkFilter.
    if (!user.isEmpty() && (!m_usersRead || cbUser->findText(user, Qt::MatchFixedString) < 0) &&
        !readUsers())
        return;
    QStringList users;
    // The known names are the box's items, so the check accepts exactly the names the box offers.
    for (int i = 0; i < cbUser->count(); ++i)
        users << cbUser->itemText(i);
    const FilterTexts texts{m_from->edit()->text(), m_to->edit()->text(), user,
                            edtComponent->text(), RecordKind(cbKind->currentData().toInt())};
    const std::variant<Filter, FormProblem> checked = checkFilter(texts, users);
    if (const auto* problem = std::get_if<FormProblem>(&checked)) {
        ui::showProblem(this, *problem);
        return;
    }
    const Filter& filter = std::get<Filter>(checked);
    std::vector<Entry> entries;
    Status status = Status::success();
    {
        // The cursor is restored at the end of this block, before any failure box appears.
        BusyCursor busy;
        status = read(m_data.db(), filter, &entries);
    }
    if (!status) {
        ui::failure(this, QStringLiteral("The change log could not be read."), status);
        return;
    }
    // The model is replaced only after a successful read. On a failure, or on a filter problem,
    // the previous lines stay shown.
    m_model->setEntries(std::move(entries), m_data.db());
    // m_shown changes only together with the lines, so Print always matches what is listed.
    m_shown = filter;
    lblCount->setText(countText(m_model->rowCount()));
    // Selecting the first line right away lets Details and Return work without a click.
    if (m_model->rowCount() > 0)
        LogView->selectRow(0);
    updateButtons();
}

void TChangeLogFrm::DetailsClick() {
    // The view allows only a single selection, so the first selected row is the only one.
    const QModelIndexList rows = LogView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    // The heading reuses the model's What text for the row, so it reads exactly like the line in
    // the list. exec makes this dialog modal over the log.
    TChangeDetailsFrm details(m_model->entry(row),
                              m_model->index(row, ChangeLogModel::What).data().toString(), this);
    details.exec();
}

void TChangeLogFrm::PrintClick() {
    ReportOutcome outcome;
    {
        // The progress window is scoped to the build, so it closes before the outcome is shown.
        ui::ProgressWindow progress(this, QStringLiteral("Preparing the report ..."),
                                    {QStringLiteral("Change log")});
        outcome =
            buildReport(m_data.db(), m_shown, dates::toText(dates::today()), progress.callback());
    }
    reports::showOutcome(this, outcome, QStringLiteral("The change log could not be read."));
}

bool TChangeLogFrm::eventFilter(QObject* watched, QEvent* event) {
    // The names are read when the box is first used, not when the window opens: finding them
    // all takes the whole journal, several times the month's own lines.
    if (watched == cbUser && event->type() == QEvent::FocusIn && !m_usersRead)
        readUsers();
    // Return in the list opens the line, as a double click does, instead of reading again.
    if (watched == LogView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consuming the key stops it from reaching the dialog's default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DetailsClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TChangeLogFrm::updateButtons() {
    // Print depends on the rows shown, not on the selection. So it stays enabled when the
    // selection is cleared, as long as there are lines.
    btnDetails->setEnabled(LogView->selectionModel()->hasSelection());
    btnPrint->setEnabled(m_model->rowCount() > 0);
}

} // namespace changelog
