/*
 * Builds the main window's menu-bar commands, pop-up menus and tool buttons from two static
 * tables. createActions must run first: it creates one QAction per row and stores it in the window
 * field that the row names. createMenus and createToolBar then read those fields back through the
 * same pointers to members. Each tool button copies its command's enabled state and triggers that
 * command, so a command is opened or closed in one place, its QAction, and its button follows.
 */
#include "app/Pictures.h"
#include "app/TMainForm.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

// Every menu and tool-bar command of the main window, built from the two tables below.
// To add a command, add a row; to make a present but disabled command work, give its row
// `On` and a handler. The tables are kept one row a line, out of the formatter's reach.

namespace {

// Lets the enabled column of the table read On or Off instead of true or false.
enum : bool { Off = false, On = true };

// Where a command appears. A hidden QAction takes no shortcut, so commands the menus do
// not show belong to the window itself and still answer their shortcuts while enabled.
enum class Place { Menu, Hidden, PopupOnly };

// Combines the Ctrl modifier and the key into one key sequence, which keeps the shortcut column of
// the table short.
QKeySequence ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}

QKeySequence ctrlShift(Qt::Key key) {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | key);
}

} // namespace

// One row of the command table. createActions and createMenus both walk the same rows, so a
// command's fields are written in one row only.
struct TMainForm::ActionRow {
    // A pointer to one of the window's QAction* fields. createActions stores the new action
    // through it, and later code reaches the action by that field's name.
    QAction* TMainForm::*member;
    const char* name;
    const char* caption;
    // An empty {} gives the command no shortcut.
    QKeySequence shortcut;
    // Of two items with the same shortcut, the first in the menus answers it; a later one
    // gets Qt::WidgetShortcut, so it shows the shortcut but takes it only in its menu.
    Qt::ShortcutContext context;
    // Decides whether createMenus puts the action in a menu-bar menu, adds it to the window
    // itself, or leaves it for the pop-up menus alone.
    Place place;
    const char* menu;     // the menu-bar menu, for Place::Menu
    bool separatorBefore; // a separator above it in its menu
    bool enabled;         // Off: its window comes later; present, so nothing pretends to work
    // Left null on Off rows; createActions connects a handler only when one is given.
    void (TMainForm::*handler)();
};

// Built once on first call as a function-local static, and returned by reference so each walk over
// it reads the same rows in the same order.
const QList<TMainForm::ActionRow>& TMainForm::actionRows() {
    using M = TMainForm;
    // Example: Ctrl+R is on "Restore backup from file..." (App, earlier in the table) and on
    // "Repports" (Own). Pressing Ctrl+R in the window therefore restores a backup, and the reports
    // item only shows the key.
    constexpr auto App = Qt::WindowShortcut;
    constexpr auto Own = Qt::WidgetShortcut;
    constexpr auto Menu = Place::Menu;
    constexpr auto Hidden = Place::Hidden;
    constexpr auto Popup = Place::PopupOnly;
    // Row order is item order inside each menu. The menus appear on the bar in the order their
    // titles first occur: File, Show, Edit, About.
    static const QList<ActionRow> rows = {
        // clang-format off
        // member, objectName, caption, shortcut, context, place, menu, separator, enabled, handler
        {&M::actCreateBackup,              "actCreateBackup",              "Create backup...",                          ctrl(Qt::Key_B),      App, Menu,   "File",  false, On,  &M::CreateBackup1Click},
        {&M::actRestoreBackup,             "actRestoreBackup",             "Restore backup from file...",               ctrl(Qt::Key_R),      App, Menu,   "File",  false, On,  &M::RestoreBackup1Click},
        {&M::actSendData,                  "actSendData",                  "Send data",                                 ctrl(Qt::Key_W),      App, Menu,   "File",  true,  On,  &M::SpeedButton6Click},
        {&M::actUsers,                     "actUsers",                     "Users..",                                   {},                   App, Menu,   "File",  true,  On,  &M::UsersClick},
        {&M::actSwitchUser,                "actSwitchUser",                "Switch user..",                             {},                   App, Menu,   "File",  false, On,  &M::SwitchUserClick},
        {&M::actChangePassword,            "actChangePassword",            "Change my password..",                      {},                   App, Menu,   "File",  false, On,  &M::ChangePasswordClick},
        {&M::actExit,                      "actExit",                      "Exit",                                      ctrl(Qt::Key_X),      App, Menu,   "File",  true,  On,  &M::Exit1Click},

        {&M::actReports,                   "actReports",                   "Repports",                                  ctrl(Qt::Key_R),      Own, Menu,   "Show",  false, On,  &M::SpeedButton2Click},
        {&M::actExpiredSearch,             "actExpiredSearch",             "Search - Expired jobs",                     ctrl(Qt::Key_E),      App, Menu,   "Show",  false, On,  &M::SpeedButton1Click},
        {&M::actSupplierList,              "actSupplierList",              "Address list of suppliers",                 ctrl(Qt::Key_A),      App, Menu,   "Show",  false, On,  &M::SpeedButton5Click},
        {&M::actTodaysExpiredJobs,         "actTodaysExpiredJobs",         "View todays expired jobs",                  {},                   App, Menu,   "Show",  false, On,  &M::SpeedButton3Click},
        {&M::actJobsDueSoon,               "actJobsDueSoon",               "View jobs due soon",                        ctrlShift(Qt::Key_E), App, Menu,   "Show",  false, On,  &M::ViewJobsDueSoonClick},
        {&M::actChangeLog,                 "actChangeLog",                 "Change log..",                              {},                   App, Menu,   "Show",  false, On,  &M::ChangeLog1Click},
        {&M::actPostponedJobs,             "actPostponedJobs",             "Postponed jobs",                            {},                   App, Menu,   "Show",  false, On,  &M::PostponedJobsClick},
        {&M::actSignHistory,               "actSignHistory",               "Sign history..",                            {},                   App, Menu,   "Show",  false, On,  &M::SignHistoryClick},
        {&M::actExpandAll,                 "actExpandAll",                 "Tree -> Expand all",                        ctrl(Qt::Key_U),      App, Menu,   "Show",  true,  On,  &M::reeExpandall2Click},
        {&M::actCollapseAll,               "actCollapseAll",               "Tree -> Collapse all",                      ctrl(Qt::Key_D),      App, Menu,   "Show",  false, On,  &M::reeCollapseall1Click},

        {&M::actNewMainComponent,          "actNewMainComponent",          "New main component",                        ctrl(Qt::Key_M),      App, Menu,   "Edit",  false, On,  &M::Ad1Click},
        {&M::actNewSubComponent,           "actNewSubComponent",           "New sub component",                         ctrl(Qt::Key_J),      App, Menu,   "Edit",  false, On,  &M::Addsubcomponent1Click},
        {&M::actRunningHourMainList,       "actRunningHourMainList",       "New element in mainlist for running hours", ctrl(Qt::Key_H),      App, Menu,   "Edit",  true,  On,  &M::Nyttelementihovedlisteforgangtimer1Click},

        {&M::actHomepage,                  "actHomepage",                  "Homepage",                                  {},                   App, Menu,   "About", false, On,  &M::Homepage1Click},
        {&M::actEmailAuthor,               "actEmailAuthor",               "Email author",                              {},                   App, Menu,   "About", true,  On,  &M::Emailauthor1Click},
        {&M::actPdfManual,                 "actPdfManual",                 "PDF manual",                                {},                   App, Menu,   "About", false, On,  &M::PDFmanual1Click},
        {&M::actAboutProgram,              "actAboutProgram",              "The program",                               {},                   App, Menu,   "About", true,  On,  &M::Forfatter1Click},

        {&M::actComponentList,             "actComponentList",             "Component List",                            ctrl(Qt::Key_L),      App, Hidden, nullptr, false, On,  &M::SpeedButton4Click},
        // Ctrl+A belongs to "Address list of suppliers" alone: a second enabled action on the
        // same key would make Qt run neither.
        {&M::actNewSupplier,               "actNewSupplier",               "New supplier in address list",              {},                   App, Hidden, nullptr, false, On,  &M::Nyadresseiadresselisten1Click},
        {&M::actNewSparePart,              "actNewSparePart",              "New spare part",                            {},                   App, Hidden, nullptr, false, Off, nullptr},
        {&M::actNewServiceReport,          "actNewServiceReport",          "New service report",                        {},                   App, Hidden, nullptr, false, Off, nullptr},
        {&M::actNewJobSpecification,       "actNewJobSpecification",       "New jobspesification",                      {},                   App, Hidden, nullptr, false, Off, nullptr},
        {&M::actSubComponentInfo,          "actSubComponentInfo",          "More information on subcomponent",          {},                   App, Hidden, nullptr, false, On,  &M::Nyttkomponent1Click},
        {&M::actSignOutJob,                "actSignOutJob",                "Kviter ut jobb",                            {},                   App, Hidden, nullptr, false, Off, nullptr},
        {&M::actUpdateRunningHourMainList, "actUpdateRunningHourMainList", "Update running hour mainlist",              {},                   App, Hidden, nullptr, false, Off, nullptr},
        {&M::actSettings,                  "actSettings",                  "Instillinger..",                            {},                   App, Hidden, nullptr, false, Off, nullptr},

        {&M::actAddMainComponent,          "actAddMainComponent",          "Add main component",                        {},                   App, Popup,  nullptr, false, On,  &M::Ad1Click},
        {&M::actAddSubComponent,           "actAddSubComponent",           "Add sub component",                         {},                   App, Popup,  nullptr, false, On,  &M::Addsubcomponent1Click},
        {&M::actEditComponent,             "actEditComponent",             "Edit component",                            {},                   App, Popup,  nullptr, false, On,  &M::SpeedButton8Click},
        {&M::actDeleteComponent,           "actDeleteComponent",           "Delete component",                          {},                   App, Popup,  nullptr, false, On,  &M::SpeedButton9Click},
        // clang-format on
    };
    // Callers get a reference, not a copy.
    return rows;
}

// One tool button. The button has no command of its own and always acts through an action from the
// command table.
struct TMainForm::ToolRow {
    QToolButton* TMainForm::*member;
    const char* name;
    const char* caption;
    const char* tooltip;
    pictures::Tool picture;
    // The action the button mirrors and triggers. createActions must already have filled this
    // field, or the dereference in createToolBar reads an unset pointer.
    QAction* TMainForm::*command;
    // False keeps the button out of the tool bar but still creates it, so the window's field for
    // it is set.
    bool visible;
};

// Row order is the left-to-right order of the visible buttons.
const QList<TMainForm::ToolRow>& TMainForm::toolRows() {
    using M = TMainForm;
    using pictures::Tool;
    static const QList<ToolRow> rows = {
        // clang-format off
        {&M::SpeedButton6, "SpeedButton6", "Send data",         "Send data to office version",                                Tool::SendData,      &M::actSendData,            true},
        {&M::SpeedButton2, "SpeedButton2", "Reports",           "View and print reports",                                     Tool::Reports,       &M::actReports,             true},
        {&M::SpeedButton3, "SpeedButton3", "Running hour list", "Edit list of components that are using running hours",       Tool::RunningHours,  &M::actRunningHourMainList, true},
        {&M::SpeedButton1, "SpeedButton1", "Expired search",    "Search functionallity to make it easy to find expired jobs", Tool::ExpiredSearch, &M::actExpiredSearch,       true},
        {&M::SpeedButton4, "SpeedButton4", "Comp. List",        "Show component list",                                        Tool::ComponentList, &M::actComponentList,       false},
        {&M::SpeedButton5, "SpeedButton5", "Address",           "Show address list for suppliers",                            Tool::Address,       &M::actSupplierList,        false},
        // clang-format on
    };
    return rows;
}

// Each action is parented to the window, which owns and deletes it.
void TMainForm::createActions() {
    for (const ActionRow& row : actionRows()) {
        auto* action = new QAction(QString::fromLatin1(row.caption), this);
        action->setObjectName(QLatin1String(row.name));
        action->setShortcut(row.shortcut);
        action->setShortcutContext(row.context);
        // An Off row stays disabled even when its row has a handler.
        action->setEnabled(row.enabled);
        if (row.handler)
            connect(action, &QAction::triggered, this, row.handler);
        // Fills the field named by the row, so every action field listed in the table is set
        // before createMenus runs.
        this->*row.member = action;
    }
}

// Reads the actions createActions stored, so it must run after it.
void TMainForm::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Maps each menu title to its menu, so rows that share a title go into one menu however they
    // are spread through the table.
    QHash<QString, QMenu*> menus;
    QList<QAction*> hidden;
    for (const ActionRow& row : actionRows()) {
        QAction* action = this->*row.member;
        // Hidden rows get no menu entry. Adding them to the window lets their shortcuts, such as
        // Ctrl+L, fire while the action is enabled.
        if (row.place == Place::Hidden)
            hidden << action;
        // Pop-up-only rows skip both the menu bar and the window; PopupMenu1 and PopupMenu2 below
        // are the only places they show.
        if (row.place != Place::Menu)
            continue;
        const QString title = QString::fromLatin1(row.menu);
        // operator[] inserts a null entry for a new title, and the reference lets the next line
        // fill that entry with the new menu.
        QMenu*& menu = menus[title];
        if (!menu)
            menu = bar->addMenu(title);
        // The separator goes above this item. Example: "Send data" has true, so a line splits it
        // from the two backup items.
        if (row.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
    }
    addActions(hidden);

    // Both pop-ups hold the same add actions, so enabling or disabling one of these actions
    // changes both menus at once.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({actAddMainComponent, actAddSubComponent});

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addActions({actAddMainComponent, actAddSubComponent});
    PopupMenu2->addSeparator();
    PopupMenu2->addAction(actEditComponent);
    PopupMenu2->addSeparator();
    PopupMenu2->addAction(actDeleteComponent);
    PopupMenu2->addSeparator();
    // These are the Show menu's expand and collapse actions themselves, so their Ctrl+U and Ctrl+D
    // shortcuts also appear here.
    PopupMenu2->addActions({actExpandAll, actCollapseAll});
}

// Reads the action fields through each row's command, so it must run after createActions.
void TMainForm::createToolBar() {
    Panel1 = new QToolBar(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMovable(false);
    Panel1->setFloatable(false);
    Panel1->setFixedHeight(47);
    Panel1->setIconSize(QSize(18, 18));
    // Disabling the tool bar's view action keeps the user from hiding the bar through its context
    // menu.
    Panel1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, Panel1);

    for (const ToolRow& row : toolRows()) {
        QAction* command = this->*row.command;
        auto* button = new QToolButton(Panel1);
        button->setObjectName(QLatin1String(row.name));
        button->setText(QString::fromLatin1(row.caption));
        button->setToolTip(QString::fromLatin1(row.tooltip));
        button->setIcon(pictures::tool(row.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        // enabledChanged fires only on later changes, so the button first copies the command's
        // current state. Without this, a button for an Off command would start enabled.
        button->setEnabled(command->isEnabled());
        connect(command, &QAction::enabledChanged, button, &QWidget::setEnabled);
        // The click goes through the action, which runs the same handler as the menu item and its
        // shortcut.
        connect(button, &QToolButton::clicked, command, &QAction::trigger);
        // Sets the window's button field, which the constructor later passes to watchHover.
        this->*row.member = button;
    }
    // A hidden button stays out of the tool bar's layout: an action the tool bar hides is
    // also disabled, and a hidden button still follows its command.
    for (const ToolRow& row : toolRows()) {
        // Visible buttons are added in table order. Hidden ones stay children of the bar, outside
        // its layout, and still follow their command's state.
        if (row.visible)
            Panel1->addWidget(this->*row.member);
        else
            (this->*row.member)->hide();
    }
}
