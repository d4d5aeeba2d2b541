#include "app/TMainForm.h"

#include "app/ComponentTree.h"
#include "app/DetailTabs.h"
#include "data/TDataForm.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"
#include "users/CommandGate.h"
#include "users/Session.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

std::unique_ptr<users::Session> sessionWithoutSignIn(TDataForm& data) {
    auto session = std::make_unique<users::Session>(data);
    // A users table that cannot be read keeps every command closed.
    session->signInNeeded().status().swallow();
    return session;
}

} // namespace

TMainForm::TMainForm(TDataForm& data, const Settings& settings, QWidget* parent)
    : TMainForm(data, settings, sessionWithoutSignIn(data), parent) {}

TMainForm::TMainForm(TDataForm& data, const Settings& settings,
                     std::unique_ptr<users::Session> session, QWidget* parent)
    : QMainWindow(parent), m_data(data), m_settings(settings), m_session(std::move(session)),
      m_gate(new users::CommandGate(*m_session, this)) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Quorvel - v4.0"));
    resize(1000, 700);

    createActions();
    createMenus();
    createToolBar();

    m_tree = new ComponentTree(m_data, this);
    m_tabs = new DetailTabs(m_data, this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setHandleWidth(5);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_tabs);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({294, 700});
    setCentralWidget(m_splitter);
    connect(m_splitter, &QSplitter::splitterMoved, this, &TMainForm::Splitter1Moved);
    connectTree();
    connectJobCommands();
    connectHistoryCommands();
    connectSparePartCommands();
    createStatusBar();

    // Moving over the window's or the tool bar's background clears the hover text.
    setMouseTracking(true);
    watchHover(this, QStringLiteral(" "));
    watchHover(Panel1, QStringLiteral(" "));
    watchHover(SpeedButton2, QStringLiteral("Print and view reports."));
    watchHover(SpeedButton1, QStringLiteral("Search for expired jobs."));
    watchHover(SpeedButton4, QStringLiteral("Component list view."));
    watchHover(SpeedButton5, QStringLiteral("Show supplier adress list."));

    // The limits of this run's plans; a setting that is no positive whole number is named.
    const planning::SettingsRead plan = m_settings.planSettings();
    m_data.setPlanSettings(plan.settings);
    showNotice(plan.notice());

    ui::applyWindowRules(this);
    markCommands();
    showSession();
    BuildTree();
}

TMainForm::~TMainForm() {
    // Closing the program signs the user out. A journal that cannot be written then has
    // no window left to say so; the sign-in and what was done are already recorded.
    m_session->signOut().swallow();
}

void TMainForm::createStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_notice = new QLabel(bar);
    m_notice->setObjectName(QStringLiteral("StatusPanel1"));
    m_notice->setMinimumWidth(250);
    auto* second = new QLabel(bar);
    second->setObjectName(QStringLiteral("StatusPanel2"));
    second->setFixedWidth(50);
    m_signedIn = new QLabel(bar);
    m_signedIn->setObjectName(QStringLiteral("StatusUser"));
    bar->addWidget(m_notice);
    bar->addWidget(second);
    bar->addPermanentWidget(m_signedIn);
    setStatusBar(bar);
}

void TMainForm::connectTree() {
    connect(m_tree, &ComponentTree::componentChosen, this, &TMainForm::ShowSelectedComponent);
    connect(m_tree, &ComponentTree::menuRequested, PopupMenu2,
            [this](const QPoint& at) { PopupMenu2->popup(at); });
    connect(m_tree, &ComponentTree::addRequested, PopupMenu1,
            [this](const QPoint& at) { PopupMenu1->popup(at); });
    connect(m_tree, &ComponentTree::editRequested, this, &TMainForm::SpeedButton8Click);
    connect(m_tree, &ComponentTree::deleteRequested, this, &TMainForm::SpeedButton9Click);
}

void TMainForm::Splitter1Moved() {
    m_tree->layOutCaption();
}

void TMainForm::BuildTree() {
    reportFailedReads({m_tree->BuildTree()});
}

QString TMainForm::SelectedNumber() const {
    return m_tree->SelectedNumber();
}

void TMainForm::SelectNodeByNumber(const QString& number, bool subNumber) {
    m_tree->SelectNodeByNumber(number, subNumber);
}

void TMainForm::ShowSelectedComponent() {
    reportFailedReads(m_tabs->show(SelectedNumber(), ui::kAllData));
}

void TMainForm::reportFailedReads(const QList<Status>& reads) {
    QStringList failures;
    for (const Status& read : reads) {
        if (!read)
            failures << read.message();
    }
    if (!failures.isEmpty())
        ui::error(this, failures.join(QStringLiteral("\n\n")));
}

void TMainForm::showNotice(const QString& text) {
    if (text.isEmpty())
        return;
    const QString shown = m_notice->text();
    m_notice->setText(shown.isEmpty() ? text : shown + QStringLiteral("  ") + text);
}

void TMainForm::watchHover(QWidget* widget, const QString& text) {
    widget->setMouseTracking(true);
    m_hoverTexts.insert(widget, text);
    widget->installEventFilter(this);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    Splitter1Moved();
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_tree->focusTree();
    ShowSelectedComponent();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        // Only the buttons speak on entering; the background clears the text on a move, so
        // a notice shown at start stays until the pointer really moves there.
        if (!qobject_cast<QToolButton*>(watched))
            break;
        [[fallthrough]];
    case QEvent::MouseMove:
        if (auto hover = m_hoverTexts.constFind(watched); hover != m_hoverTexts.cend()) {
            m_notice->setText(hover.value());
            // An enabled button passes an unpressed move on to the tool bar, whose own
            // text would replace the button's.
            if (qobject_cast<QToolButton*>(watched) && event->type() == QEvent::MouseMove)
                return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
