#pragma once

#include "data/Settings.h"
#include "data/Status.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class ComponentTree;
class DetailTabs;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class TDataForm;
namespace ui {
struct CommandResult;
} // namespace ui
namespace users {
class CommandGate;
class Session;
enum class CommandGroup;
} // namespace users

// The main window: the component tree on the left, the four detail tabs of the selected
// component on the right, and every command of the program in its menus, tool bar and
// buttons. Commands whose windows are not built yet are present and disabled. The tree
// and the tabs own their controls; the window runs the commands and carries out what they
// answer.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Without a session of its own, the window opens the commands as the register's users
    // allow nobody signed in: all of them without users, none with.
    TMainForm(TDataForm& data, const Settings& settings, QWidget* parent = nullptr);
    // With the session signed in at start.
    TMainForm(TDataForm& data, const Settings& settings, std::unique_ptr<users::Session> session,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    QString VesselName;

    // Carries out what a command answered: the tree change, the node to select, the tabs
    // that show what changed, the row to select and the focus. Every command ends here.
    void apply(const ui::CommandResult& result);

    // Reads the tree anew; a read that fails leaves it empty and is shown.
    void BuildTree();
    // The number at the start of the selected node's text; empty with no selection.
    QString SelectedNumber() const;
    // Selects the first node whose SubNr (subNumber) or MainNr equals `number`; the tabs
    // are left as they are.
    void SelectNodeByNumber(const QString& number, bool subNumber);
    // Fills the four tabs; a tab whose read failed is left empty and the failure is shown.
    void ShowSelectedComponent();

    // A sentence for the first status panel (what start-up did), after any said before:
    // start-up may have more than one thing to tell.
    void showNotice(const QString& text);

public slots:
    void Splitter1Moved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void Ad1Click(); // add main component
    void Addsubcomponent1Click();
    void SpeedButton8Click(); // edit component
    void SpeedButton9Click(); // delete component
    void reeExpandall2Click();
    void reeCollapseall1Click();
    void Exit1Click();
    void CreateBackup1Click();  // File: create backup (Ctrl+B)
    void RestoreBackup1Click(); // File: restore backup from file (Ctrl+R)
    void SpeedButton6Click();   // File: send data (Ctrl+W)
    void Homepage1Click();
    void Emailauthor1Click();
    void PDFmanual1Click();
    void Forfatter1Click(); // About box
    void AddJobClick();
    void EditJobClick(bool fromDoubleClick);
    void DeleteJobClick();
    void SignOutClick();
    void PostponeJobClick();
    void PostponedJobsClick();
    void SignHistoryClick();
    void Nyttelementihovedlisteforgangtimer1Click(); // running-hour main list
    void SpeedButton4Click();                        // component list (Ctrl+L)
    void Nyttkomponent1Click();                      // sub-component editor (hidden item)
    void SpeedButton1Click();                        // expired-jobs search
    void SpeedButton3Click();                        // today's expired jobs
    void ViewJobsDueSoonClick();                     // jobs due soon (Ctrl+Shift+E)
    void ChangeLog1Click();                          // the change log
    void SpeedButton2Click();                        // reports
    void SpeedButton21Click(bool fromDoubleClick);   // history: more information
    void SpeedButton16Click();                       // history: delete (hidden button)
    void SpeedButtn6Click();                         // edit specification
    void SpeedButton18Click();                       // add spare part
    void SpeedButton19Click(bool fromDoubleClick);   // edit spare part
    void SpeedButton20Click();                       // delete spare part
    void SpeedButton17Click();                       // spare part: more info
    void SpeedButton5Click();                        // supplier list
    void Nyadresseiadresselisten1Click();            // supplier list (hidden item)
    void UsersClick();
    void SwitchUserClick();
    void ChangePasswordClick();

private:
    struct ActionRow;
    struct ToolRow;
    static const QList<ActionRow>& actionRows();
    static const QList<ToolRow>& toolRows();

    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void connectTree();
    void connectJobCommands();
    void connectHistoryCommands();
    void connectSparePartCommands();
    void watchHover(QWidget* widget, const QString& text);
    // One error box for the reads among `reads` that failed; nothing when all succeeded.
    void reportFailedReads(const QList<Status>& reads);
    // Applies the answer of the sub-component editor, keeping the shown component.
    void applyComponentEdits(ui::CommandResult result);
    std::optional<QString> selectedComponent() const;
    // Gives every command of the window its group, for opening and closing by role.
    void markCommands();
    // Opens the commands the signed-in user may use in every window, and says who it is in
    // the status bar and the caption.
    void showSession();
    // Whether the signed-in user may run a command of `group` reached without its
    // (disabled) action or button, as a double click; says why not when refused.
    bool permits(users::CommandGroup group);

    TDataForm& m_data;
    Settings m_settings;
    ComponentTree* m_tree;
    DetailTabs* m_tabs;
    QSplitter* m_splitter;
    QLabel* m_notice; // the first status panel
    QHash<QObject*, QString> m_hoverTexts;
    bool m_shownOnce = false;
    std::unique_ptr<users::Session> m_session;
    users::CommandGate* m_gate;
    QLabel* m_signedIn; // who is signed in, at the status bar's right

    // Tool bar.
    QToolBar* Panel1;
    QToolButton* SpeedButton6; // Send data
    QToolButton* SpeedButton2; // Reports
    QToolButton* SpeedButton3; // Running hour list
    QToolButton* SpeedButton1; // Expired search
    QToolButton* SpeedButton4; // Comp. List (hidden)
    QToolButton* SpeedButton5; // Address (hidden)

    QMenu* PopupMenu1; // "Add.." under the tree
    QMenu* PopupMenu2; // right click in the tree

    // File
    QAction* actCreateBackup;
    QAction* actRestoreBackup;
    QAction* actSendData;
    QAction* actUsers;
    QAction* actSwitchUser;
    QAction* actChangePassword;
    QAction* actExit;
    // Show
    QAction* actComponentList; // hidden, answers Ctrl+L
    QAction* actReports;
    QAction* actExpiredSearch;
    QAction* actSupplierList;
    QAction* actTodaysExpiredJobs;
    QAction* actJobsDueSoon;
    QAction* actChangeLog;
    QAction* actPostponedJobs;
    QAction* actSignHistory; // shown only on a register with users
    QAction* actExpandAll;
    QAction* actCollapseAll;
    // Edit
    QAction* actNewMainComponent;
    QAction* actNewSubComponent;
    QAction* actNewSupplier; // hidden
    QAction* actNewSparePart;
    QAction* actNewServiceReport;
    QAction* actNewJobSpecification;
    QAction* actSubComponentInfo; // hidden, no shortcut
    QAction* actSignOutJob;       // hidden
    QAction* actRunningHourMainList;
    QAction* actUpdateRunningHourMainList; // hidden
    QAction* actSettings;                  // hidden
    // About
    QAction* actHomepage;
    QAction* actEmailAuthor;
    QAction* actPdfManual;
    QAction* actAboutProgram;
    // Pop-up menus
    QAction* actAddMainComponent;
    QAction* actAddSubComponent;
    QAction* actEditComponent;
    QAction* actDeleteComponent;
};
