#pragma once

#include "data/Settings.h"
#include "data/Status.h"

#include <QMainWindow>
#include <QStringList>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataForm;
struct TData;
namespace ui {
struct CommandResult;
enum class Tab;
} // namespace ui

// The main window: the component tree on the left, the four detail tabs of the selected
// component on the right, and every command of the program in its menus, tool bar and
// buttons. Commands whose windows are not built yet are present and disabled.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(TDataForm& data, const Settings& settings, QWidget* parent = nullptr);

    QString VesselName;

    // Database keys of the rows of the three tab lists, in row order, read from the rows.
    QStringList JobIds() const;
    QStringList HistoryIds() const;
    QStringList SparePartIds() const;

    // Carries out what a command answered: the tree change, the node to select, the tabs
    // to refill in order, the row to select and the focus. Every command ends here.
    void apply(const ui::CommandResult& result);

    void BuildTree();
    // The number at the start of the selected node's text; empty with no selection.
    QString SelectedNumber() const;
    // Selects the first node whose SubNr (subNumber) or MainNr equals `number`; the tabs
    // are left as they are.
    void SelectNodeByNumber(const QString& number, bool subNumber);

    // Fills the four tabs; a tab whose read failed is left empty and the failure is shown.
    void ShowSelectedComponent();
    // Each fills its tab and answers why it could not, leaving the tab empty then.
    Status ShowSpecification();
    Status ShowJobs();
    Status ShowHistory();
    Status ShowSpareParts();

    // A sentence for the first status panel (what start-up did), after any said before:
    // start-up may have more than one thing to tell.
    void showNotice(const QString& text);

    // Tool bar.
    QToolBar* Panel1;
    QToolButton* SpeedButton6; // Send data
    QToolButton* SpeedButton2; // Reports
    QToolButton* SpeedButton3; // Running hour list
    QToolButton* SpeedButton1; // Expired search
    QToolButton* SpeedButton4; // Comp. List (hidden)
    QToolButton* SpeedButton5; // Address (hidden)

    // Left pane.
    QSplitter* Splitter1;
    QWidget* Panel2;
    QFrame* Panel5;
    QFrame* Bevel10;
    QFrame* Bevel11;
    QFrame* Bevel12;
    QFrame* Bevel13;
    QTreeWidget* TreeView1;
    QWidget* Panel3;
    QPushButton* SpeedButton7; // Add..
    QPushButton* SpeedButton8; // Edit..
    QPushButton* SpeedButton9; // Delete

    // Right pane.
    QTabWidget* PageControl1;
    QLabel* SpecSerial;
    QLabel* SpecMake;
    QLabel* SpecCriticalForSafety;
    QTextEdit* RichEdit1;
    QPushButton* btnEditSpecification;
    QTreeWidget* ListView1;
    QPushButton* btnAddJob;
    QPushButton* btnEditJob;
    QPushButton* btnDeleteJob;
    QPushButton* btnSignOut;
    QTreeWidget* ListView2;
    QPushButton* btnHistoryMoreInfo;
    QPushButton* btnHistoryEdit;
    QPushButton* btnHistoryDelete;
    QPushButton* btnAddServiceReport;
    QTreeWidget* ListView3;
    QPushButton* btnAddSparePart;
    QPushButton* btnEditSparePart;
    QPushButton* btnDeleteSparePart;
    QPushButton* btnSparePartMoreInfo;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;

    QMenu* PopupMenu1; // "Add.." under the tree
    QMenu* PopupMenu2; // right click in the tree

    // File
    QAction* actCreateBackup;
    QAction* actRestoreBackup;
    QAction* actSendData;
    QAction* actExit;
    // Show
    QAction* actComponentList; // hidden, answers Ctrl+L
    QAction* actReports;
    QAction* actExpiredSearch;
    QAction* actSupplierList;
    QAction* actTodaysExpiredJobs;
    QAction* actJobsDueSoon;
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

public slots:
    void TreeView1Click();
    void Splitter1Moved();
    void SpeedButton7Click(); // opens PopupMenu1
    void SpeedButton8Click(); // edit component
    void SpeedButton9Click(); // delete component
    void Ad1Click();          // add main component
    void Addsubcomponent1Click();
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
    void Nyttelementihovedlisteforgangtimer1Click(); // running-hour main list
    void SpeedButton4Click();                        // component list (Ctrl+L)
    void Nyttkomponent1Click();                      // sub-component editor (hidden item)
    void SpeedButton1Click();                        // expired-jobs search
    void SpeedButton3Click();                        // today's expired jobs
    void ViewJobsDueSoonClick();                     // jobs due soon (Ctrl+Shift+E)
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    QWidget* createLeftPane();
    QWidget* createRightPane();
    QWidget* createSpecificationTab();
    QWidget* createJobsTab();
    QWidget* createHistoryTab();
    QWidget* createSparePartsTab();
    void TreeView1MouseDown(const QPoint& position);
    void watchHover(QWidget* widget, const QString& text);
    void placeMainNode(QTreeWidgetItem* node, int number);
    void applyTreeChange(const ui::CommandResult& result);
    QTreeWidget* listOf(ui::Tab tab) const;
    Status refill(ui::Tab tab);
    // One error box for the reads among `reads` that failed; nothing when all succeeded.
    void reportFailedReads(const QList<Status>& reads);
    void connectJobCommands();
    // Applies the answer of the sub-component editor, keeping the shown component.
    void applyComponentEdits(ui::CommandResult result);
    void connectHistoryCommands();
    void connectSparePartCommands();
    std::optional<QString> selectedComponent() const;
    // The selected tree node's data, or null when no node is selected.
    TData* selectedNode() const;

    TDataForm& m_data;
    Settings m_settings;
    QHash<QObject*, QString> m_hoverTexts;
    bool m_shownOnce = false;
};
