#include "app/TMainForm.h"

#include "app/Pictures.h"
#include "data/PlanSettings.h"
#include "data/TDataForm.h"
#include "ui/DialogRules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QFrame* makeBevel(const QString& name, QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    bevel->setFixedHeight(3);
    return bevel;
}

QPushButton* makeFlatButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFlat(true);
    return button;
}

} // namespace

TMainForm::TMainForm(TDataForm& data, const Settings& settings, QWidget* parent)
    : QMainWindow(parent), m_data(data), m_settings(settings) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Quorvel - v4.0"));
    resize(1000, 700);

    createActions();
    createMenus();
    createToolBar();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(createLeftPane());
    Splitter1->addWidget(createRightPane());
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({294, 700});
    setCentralWidget(Splitter1);
    connect(Splitter1, &QSplitter::splitterMoved, this, &TMainForm::Splitter1Moved);
    connectJobCommands();
    connectHistoryCommands();
    connectSparePartCommands();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(250);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setFixedWidth(50);
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2);
    setStatusBar(StatusBar1);

    // Moving over the window's or the tool bar's background clears the hover text.
    setMouseTracking(true);
    watchHover(this, QStringLiteral(" "));
    watchHover(Panel1, QStringLiteral(" "));
    watchHover(SpeedButton2, QStringLiteral("Print and view reports."));
    watchHover(SpeedButton1, QStringLiteral("Search for expired jobs."));
    watchHover(SpeedButton4, QStringLiteral("Component list view."));
    watchHover(SpeedButton5, QStringLiteral("Show supplier adress list."));

    // The limits of this run's plans; a setting that is no positive whole number is named.
    const planning::SettingsRead plan = planning::readSettings(m_settings.iniPath());
    planning::useSettings(plan.settings);
    showNotice(plan.notice());

    ui::applyWindowRules(this);
    BuildTree();
}

QWidget* TMainForm::createLeftPane() {
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    Panel5 = new QFrame(Panel2);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(19);
    Panel5->setAutoFillBackground(true);
    QPalette header = Panel5->palette();
    header.setColor(QPalette::Window, QColor(244, 240, 234));
    Panel5->setPalette(header);
    auto* caption = new QLabel(QStringLiteral("Components"), Panel5);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    auto* captionLayout = new QHBoxLayout(Panel5);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    captionLayout->addWidget(caption);
    Bevel10 = makeBevel(QStringLiteral("Bevel10"), Panel5);
    Bevel11 = makeBevel(QStringLiteral("Bevel11"), Panel5);
    Bevel12 = makeBevel(QStringLiteral("Bevel12"), Panel5);
    Bevel13 = makeBevel(QStringLiteral("Bevel13"), Panel5);
    Panel5->installEventFilter(this);

    TreeView1 = new QTreeWidget(Panel2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setAllColumnsShowFocus(true);
    TreeView1->setIndentation(19);
    TreeView1->setFrameShape(QFrame::NoFrame);
    TreeView1->setFocusPolicy(Qt::ClickFocus);
    TreeView1->setUniformRowHeights(true);
    // The selection stays visible while another control has the focus.
    QPalette treeColours = TreeView1->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        treeColours.setColor(QPalette::Inactive, role, treeColours.color(QPalette::Active, role));
    TreeView1->setPalette(treeColours);
    TreeView1->installEventFilter(this);
    TreeView1->viewport()->installEventFilter(this);

    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(32);
    SpeedButton7 = makeFlatButton(QStringLiteral("SpeedButton7"), QStringLiteral("Add.."), Panel3);
    SpeedButton8 = makeFlatButton(QStringLiteral("SpeedButton8"), QStringLiteral("Edit.."), Panel3);
    SpeedButton9 = makeFlatButton(QStringLiteral("SpeedButton9"), QStringLiteral("Delete"), Panel3);
    auto* buttons = new QHBoxLayout(Panel3);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addWidget(SpeedButton7);
    buttons->addWidget(SpeedButton8);
    buttons->addWidget(SpeedButton9);
    buttons->addStretch();
    connect(SpeedButton7, &QPushButton::clicked, this, &TMainForm::SpeedButton7Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &TMainForm::SpeedButton8Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &TMainForm::SpeedButton9Click);

    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel5);
    layout->addWidget(TreeView1);
    layout->addWidget(Panel3);
    return Panel2;
}

void TMainForm::Splitter1Moved() {
    const int half = Panel5->width() / 2;
    Bevel10->setGeometry(2, 6, half - 55, 3);
    Bevel11->setGeometry(2, 10, half - 55, 3);
    Bevel12->setGeometry(half + 50, 6, half - 56, 3);
    Bevel13->setGeometry(half + 50, 10, half - 56, 3);
}

void TMainForm::showNotice(const QString& text) {
    if (text.isEmpty())
        return;
    const QString shown = StatusPanel1->text();
    StatusPanel1->setText(shown.isEmpty() ? text : shown + QStringLiteral("  ") + text);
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
    TreeView1->setFocus();
    TreeView1Click();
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
            StatusPanel1->setText(hover.value());
            // An enabled button passes an unpressed move on to the tool bar, whose own
            // text would replace the button's.
            if (qobject_cast<QToolButton*>(watched) && event->type() == QEvent::MouseMove)
                return true;
        }
        break;
    case QEvent::Resize:
        if (watched == Panel5)
            Splitter1Moved();
        break;
    case QEvent::KeyRelease:
        if (watched == TreeView1) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right ||
                key == Qt::Key_Down)
                ShowSelectedComponent();
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == TreeView1->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                TreeView1MouseDown(mouse->position().toPoint());
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == TreeView1->viewport() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            TreeView1Click();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
