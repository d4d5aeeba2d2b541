#include "app/Pictures.h"
#include "app/TMainForm.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Commands whose windows come later are present but disabled, so nothing pretends to work.
QAction* makeAction(QObject* owner, const QString& name, const QString& caption,
                    const QKeySequence& shortcut = {}, bool enabled = true) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

// Of two items with the same shortcut, the first in the menus answers it; the later one
// shows the shortcut but takes it only while its own menu has the focus.
void showShortcutOnly(QAction* action) {
    action->setShortcutContext(Qt::WidgetShortcut);
}

QToolButton* makeToolButton(QToolBar* bar, const QString& name, const QString& caption,
                            const QString& tooltip, pictures::Tool picture, QAction* command) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tooltip);
    button->setIcon(pictures::tool(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::enabledChanged, button, &QWidget::setEnabled);
    QObject::connect(button, &QToolButton::clicked, command, &QAction::trigger);
    return button;
}

} // namespace

void TMainForm::createActions() {
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

    actCreateBackup = makeAction(this, QStringLiteral("actCreateBackup"),
                                 QStringLiteral("Create backup..."), ctrl(Qt::Key_B), false);
    actRestoreBackup =
        makeAction(this, QStringLiteral("actRestoreBackup"),
                   QStringLiteral("Restore backup from file..."), ctrl(Qt::Key_R), false);
    actSendData = makeAction(this, QStringLiteral("actSendData"), QStringLiteral("Send data"),
                             ctrl(Qt::Key_W), false);
    actExit = makeAction(this, QStringLiteral("actExit"), QStringLiteral("Exit"), ctrl(Qt::Key_X));

    actComponentList = makeAction(this, QStringLiteral("actComponentList"),
                                  QStringLiteral("Component List"), ctrl(Qt::Key_L), false);
    actReports = makeAction(this, QStringLiteral("actReports"), QStringLiteral("Repports"),
                            ctrl(Qt::Key_R), false);
    actExpiredSearch = makeAction(this, QStringLiteral("actExpiredSearch"),
                                  QStringLiteral("Search - Expired jobs"), ctrl(Qt::Key_E), false);
    actSupplierList =
        makeAction(this, QStringLiteral("actSupplierList"),
                   QStringLiteral("Address list of suppliers"), ctrl(Qt::Key_A), false);
    actTodaysExpiredJobs = makeAction(this, QStringLiteral("actTodaysExpiredJobs"),
                                      QStringLiteral("View todays expired jobs"), {}, false);
    actExpandAll = makeAction(this, QStringLiteral("actExpandAll"),
                              QStringLiteral("Tree -> Expand all"), ctrl(Qt::Key_U));
    actCollapseAll = makeAction(this, QStringLiteral("actCollapseAll"),
                                QStringLiteral("Tree -> Collapse all"), ctrl(Qt::Key_D));

    actNewMainComponent = makeAction(this, QStringLiteral("actNewMainComponent"),
                                     QStringLiteral("New main component"), ctrl(Qt::Key_M));
    actNewSubComponent = makeAction(this, QStringLiteral("actNewSubComponent"),
                                    QStringLiteral("New sub component"), ctrl(Qt::Key_J));
    actNewSupplier =
        makeAction(this, QStringLiteral("actNewSupplier"),
                   QStringLiteral("New supplier in address list"), ctrl(Qt::Key_A), false);
    actNewSparePart = makeAction(this, QStringLiteral("actNewSparePart"),
                                 QStringLiteral("New spare part"), {}, false);
    actNewServiceReport = makeAction(this, QStringLiteral("actNewServiceReport"),
                                     QStringLiteral("New service report"), {}, false);
    actNewJobSpecification = makeAction(this, QStringLiteral("actNewJobSpecification"),
                                        QStringLiteral("New jobspesification"), {}, false);
    actSubComponentInfo = makeAction(this, QStringLiteral("actSubComponentInfo"),
                                     QStringLiteral("More information on subcomponent"), {}, false);
    actSignOutJob = makeAction(this, QStringLiteral("actSignOutJob"),
                               QStringLiteral("Kviter ut jobb"), {}, false);
    actRunningHourMainList = makeAction(this, QStringLiteral("actRunningHourMainList"),
                                        QStringLiteral("New element in mainlist for running hours"),
                                        ctrl(Qt::Key_H), false);
    actUpdateRunningHourMainList =
        makeAction(this, QStringLiteral("actUpdateRunningHourMainList"),
                   QStringLiteral("Update running hour mainlist"), {}, false);
    actSettings = makeAction(this, QStringLiteral("actSettings"), QStringLiteral("Instillinger.."),
                             {}, false);

    actHomepage = makeAction(this, QStringLiteral("actHomepage"), QStringLiteral("Homepage"));
    actEmailAuthor =
        makeAction(this, QStringLiteral("actEmailAuthor"), QStringLiteral("Email author"));
    actPdfManual = makeAction(this, QStringLiteral("actPdfManual"), QStringLiteral("PDF manual"));
    actAboutProgram =
        makeAction(this, QStringLiteral("actAboutProgram"), QStringLiteral("The program"));

    actAddMainComponent = makeAction(this, QStringLiteral("actAddMainComponent"),
                                     QStringLiteral("Add main component"));
    actAddSubComponent =
        makeAction(this, QStringLiteral("actAddSubComponent"), QStringLiteral("Add sub component"));
    actEditComponent =
        makeAction(this, QStringLiteral("actEditComponent"), QStringLiteral("Edit component"));
    actDeleteComponent =
        makeAction(this, QStringLiteral("actDeleteComponent"), QStringLiteral("Delete component"));

    showShortcutOnly(actReports);     // Ctrl+R restores a backup
    showShortcutOnly(actNewSupplier); // Ctrl+A opens the supplier list from "Show"

    connect(actExit, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(actExpandAll, &QAction::triggered, this, &TMainForm::reeExpandall2Click);
    connect(actCollapseAll, &QAction::triggered, this, &TMainForm::reeCollapseall1Click);
    connect(actNewMainComponent, &QAction::triggered, this, &TMainForm::Ad1Click);
    connect(actAddMainComponent, &QAction::triggered, this, &TMainForm::Ad1Click);
    connect(actNewSubComponent, &QAction::triggered, this, &TMainForm::Addsubcomponent1Click);
    connect(actAddSubComponent, &QAction::triggered, this, &TMainForm::Addsubcomponent1Click);
    connect(actEditComponent, &QAction::triggered, this, &TMainForm::SpeedButton8Click);
    connect(actDeleteComponent, &QAction::triggered, this, &TMainForm::SpeedButton9Click);
    connect(actHomepage, &QAction::triggered, this, &TMainForm::Homepage1Click);
    connect(actEmailAuthor, &QAction::triggered, this, &TMainForm::Emailauthor1Click);
    connect(actPdfManual, &QAction::triggered, this, &TMainForm::PDFmanual1Click);
    connect(actAboutProgram, &QAction::triggered, this, &TMainForm::Forfatter1Click);
}

void TMainForm::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->addActions({actCreateBackup, actRestoreBackup});
    file->addSeparator();
    file->addAction(actSendData);
    file->addSeparator();
    file->addAction(actExit);

    QMenu* show = bar->addMenu(QStringLiteral("Show"));
    show->addActions({actReports, actExpiredSearch, actSupplierList, actTodaysExpiredJobs});
    show->addSeparator();
    show->addActions({actExpandAll, actCollapseAll});

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->addActions({actNewMainComponent, actNewSubComponent});
    edit->addSeparator();
    edit->addAction(actRunningHourMainList);

    // Items the menus do not show belong to the window itself: a hidden QAction takes no
    // shortcut, while these still answer theirs as long as they are enabled.
    addActions({actComponentList, actNewSupplier, actNewSparePart, actNewServiceReport,
                actNewJobSpecification, actSubComponentInfo, actSignOutJob,
                actUpdateRunningHourMainList, actSettings});

    QMenu* about = bar->addMenu(QStringLiteral("About"));
    about->addAction(actHomepage);
    about->addSeparator();
    about->addActions({actEmailAuthor, actPdfManual});
    about->addSeparator();
    about->addAction(actAboutProgram);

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
    PopupMenu2->addActions({actExpandAll, actCollapseAll});
}

void TMainForm::createToolBar() {
    Panel1 = new QToolBar(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMovable(false);
    Panel1->setFloatable(false);
    Panel1->setFixedHeight(47);
    Panel1->setIconSize(QSize(18, 18));
    Panel1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, Panel1);

    using pictures::Tool;
    SpeedButton6 =
        makeToolButton(Panel1, QStringLiteral("SpeedButton6"), QStringLiteral("Send data"),
                       QStringLiteral("Send data to office version"), Tool::SendData, actSendData);
    SpeedButton2 =
        makeToolButton(Panel1, QStringLiteral("SpeedButton2"), QStringLiteral("Reports"),
                       QStringLiteral("View and print reports"), Tool::Reports, actReports);
    SpeedButton3 =
        makeToolButton(Panel1, QStringLiteral("SpeedButton3"), QStringLiteral("Running hour list"),
                       QStringLiteral("Edit list of components that are using running hours"),
                       Tool::RunningHours, actRunningHourMainList);
    SpeedButton1 =
        makeToolButton(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("Expired search"),
                       QStringLiteral("Search functionallity to make it easy to find expired jobs"),
                       Tool::ExpiredSearch, actExpiredSearch);
    SpeedButton4 = makeToolButton(
        Panel1, QStringLiteral("SpeedButton4"), QStringLiteral("Comp. List"),
        QStringLiteral("Show component list"), Tool::ComponentList, actComponentList);
    SpeedButton5 = makeToolButton(Panel1, QStringLiteral("SpeedButton5"), QStringLiteral("Address"),
                                  QStringLiteral("Show address list for suppliers"), Tool::Address,
                                  actSupplierList);
    for (QToolButton* button : {SpeedButton6, SpeedButton2, SpeedButton3, SpeedButton1}) {
        Panel1->addWidget(button);
    }
    // A tool bar hides a widget through the action that holds it.
    for (QToolButton* hidden : {SpeedButton4, SpeedButton5})
        Panel1->addWidget(hidden)->setVisible(false);
}
