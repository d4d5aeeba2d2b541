/*
 * Builds the main window's left pane: a caption, the tree view and a button row, stacked top to
 * bottom. BuildTree fills the view through ComponentTreeBuilder, while applyChange edits single
 * nodes without reading the register again. An event filter on the view, its viewport and the
 * caption turns arrow-key releases, left releases and right presses into componentChosen and
 * menuRequested, and caption resizes into layOutCaption. Selection queries go through
 * selectedItem, so a node that is only current, not selected, counts as none.
 */
#include "app/ComponentTree.h"

#include "app/ComponentNode.h"
#include "app/ComponentTreeBuilder.h"
#include "app/Pictures.h"
#include "app/ReadFailure.h"
#include "components/ComponentInput.h"
#include "data/ComponentNumber.h"
#include "data/TDataForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// A 3-pixel raised line; its place is set by layOutCaption, not by a layout.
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

// Recurses through every descendant, so each node of the branch ends in the same state, not just
// the top one.
void setExpandedBelow(QTreeWidgetItem* item, bool expanded) {
    item->setExpanded(expanded);
    for (int i = 0; i < item->childCount(); ++i)
        setExpandedBelow(item->child(i), expanded);
}

// The tree gives its first node the current mark when it takes the focus, without
// selecting it; only a selected node counts.
QTreeWidgetItem* selectedItem(const QTreeWidget* tree) {
    QTreeWidgetItem* item = tree->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

} // namespace

ComponentTree::ComponentTree(TDataForm& data, QWidget* parent) : QWidget(parent), m_data(data) {
    setObjectName(QStringLiteral("Panel2"));

    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("TreeView1"));
    m_view->setHeaderHidden(true);
    m_view->setColumnCount(1);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAllColumnsShowFocus(true);
    m_view->setIndentation(19);
    m_view->setFrameShape(QFrame::NoFrame);
    // The tree takes the focus only by a click or an explicit setFocus, not by Tab.
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setUniformRowHeights(true);
    // The selection stays visible while another control has the focus.
    QPalette treeColours = m_view->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        treeColours.setColor(QPalette::Inactive, role, treeColours.color(QPalette::Active, role));
    m_view->setPalette(treeColours);
    // The view receives the key events and its viewport the mouse events, so both must be
    // filtered; eventFilter tells them apart by `watched`.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The caption and button panel have fixed heights, so the tree takes all spare height.
    layout->addWidget(createCaption());
    layout->addWidget(m_view);
    layout->addWidget(createButtons());
}

QWidget* ComponentTree::createCaption() {
    m_caption = new QFrame(this);
    m_caption->setObjectName(QStringLiteral("Panel5"));
    m_caption->setFixedHeight(19);
    m_caption->setAutoFillBackground(true);
    QPalette header = m_caption->palette();
    header.setColor(QPalette::Window, QColor(244, 240, 234));
    m_caption->setPalette(header);
    auto* caption = new QLabel(QStringLiteral("Components"), m_caption);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    auto* captionLayout = new QHBoxLayout(m_caption);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    captionLayout->addWidget(caption);
    // Four bevels in name order; layOutCaption reaches them by index 0 to 3, so their count and
    // order must stay.
    for (int bevel = 10; bevel <= 13; ++bevel)
        m_bevels << makeBevel(QStringLiteral("Bevel%1").arg(bevel), m_caption);
    // The caption's Resize event is what repositions the bevels as the pane's width changes.
    m_caption->installEventFilter(this);
    return m_caption;
}

QWidget* ComponentTree::createButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setFixedHeight(32);
    m_add = makeFlatButton(QStringLiteral("SpeedButton7"), QStringLiteral("Add.."), panel);
    auto* edit = makeFlatButton(QStringLiteral("SpeedButton8"), QStringLiteral("Edit.."), panel);
    auto* remove = makeFlatButton(QStringLiteral("SpeedButton9"), QStringLiteral("Delete"), panel);
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addWidget(m_add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch();
    // The point is 10 px left of and 40 px above the button's top-left corner, in global
    // coordinates.
    connect(m_add, &QPushButton::clicked, this,
            [this] { emit addRequested(m_add->mapToGlobal(QPoint(-10, -40))); });
    connect(edit, &QPushButton::clicked, this, &ComponentTree::editRequested);
    connect(remove, &QPushButton::clicked, this, &ComponentTree::deleteRequested);
    return panel;
}

void ComponentTree::layOutCaption() {
    // For a 400 px caption, half is 200: the left lines run from x 2 with width 145 (to 147), the
    // right ones from x 250 with width 144 (to 394), leaving the centre free for the text; y 6 and
    // 10 make a double line on each side.
    const int half = m_caption->width() / 2;
    m_bevels[0]->setGeometry(2, 6, half - 55, 3);
    m_bevels[1]->setGeometry(2, 10, half - 55, 3);
    m_bevels[2]->setGeometry(half + 50, 6, half - 56, 3);
    m_bevels[3]->setGeometry(half + 50, 10, half - 56, 3);
}

Status ComponentTree::BuildTree() {
    // A new builder is made from m_data.db() on every call, so a replaced database is read the
    // next time.
    const Status built =
        ComponentTreeBuilder(m_data.db(), pictures::mainComponent(), pictures::subComponent())
            .fill(m_view);
    // A success passes through unchanged; a failure is wrapped by readFailure with "The
    // components" as its subject.
    return built ? built : readFailure(QStringLiteral("The components"), built);
}

void ComponentTree::showBuilding() {
    // Updates stay off while clearing and adding; repaint then paints at once instead of
    // scheduling it, so the placeholder shows straight away.
    m_view->setUpdatesEnabled(false);
    m_view->clear();
    // A plain item, not a ComponentNode, so nodeData and selectedNode give null for it.
    m_view->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Building tree..")}));
    m_view->setUpdatesEnabled(true);
    m_view->repaint();
}

QString ComponentTree::SelectedNumber() const {
    const QTreeWidgetItem* item = selectedItem(m_view);
    // The number comes from the displayed text through numberOfText, not from TData, so it
    // reflects a renamed node's current text.
    return item ? component::numberOfText(item->text(0)) : QString();
}

TData* ComponentTree::selectedNode() const {
    return nodeData(selectedItem(m_view));
}

void ComponentTree::SelectNodeByNumber(const QString& number, bool subNumber) {
    // Visits every node depth first, collapsed branches included, and stops at the first exact
    // match; with no match the selection stays as it was.
    for (QTreeWidgetItemIterator it(m_view); *it; ++it) {
        const TData* data = nodeData(*it);
        if (data && (subNumber ? data->SubNr : data->MainNr) == number) {
            // In single-selection mode this also selects the node, so selectedItem then returns
            // it.
            m_view->setCurrentItem(*it);
            m_view->scrollToItem(*it);
            m_view->setFocus();
            return;
        }
    }
}

void ComponentTree::expandCurrent() {
    // Uses the current item, so unlike the branch methods it also expands a node that is current
    // but not selected.
    if (QTreeWidgetItem* item = m_view->currentItem())
        item->setExpanded(true);
}

void ComponentTree::expandSelectedBranch() {
    if (QTreeWidgetItem* item = selectedItem(m_view))
        m_view->expandRecursively(m_view->indexFromItem(item));
}

void ComponentTree::collapseSelectedBranch() {
    // Collapses every node below as well, so a later single expand shows the branch closed.
    if (QTreeWidgetItem* item = selectedItem(m_view))
        setExpandedBelow(item, false);
}

void ComponentTree::focusTree(Qt::FocusReason reason) {
    m_view->setFocus(reason);
}

void ComponentTree::placeMainNode(QTreeWidgetItem* node, int number) {
    // Inserts before the first main node whose numeric value is greater, keeping the top level in
    // number order; nodes with isSub() true are skipped. With 100, 300 and 600 at the top, 450
    // goes in at index 2; an equal value goes after its twin.
    for (int index = 0; index < m_view->topLevelItemCount(); ++index) {
        const TData* data = nodeData(m_view->topLevelItem(index));
        if (data && !data->isSub() && component::NumberValue(data->MainNr) > number) {
            m_view->insertTopLevelItem(index, node);
            return;
        }
    }
    m_view->addTopLevelItem(node);
}

void ComponentTree::applyChange(const ui::TreeChange& change) {
    using Kind = ui::TreeChange::Kind;
    // Both are taken before the change; data is non-null only when the current item is selected,
    // and each branch that uses `selected` first checks data, so `selected` is then that node.
    QTreeWidgetItem* selected = m_view->currentItem();
    TData* data = selectedNode();
    switch (change.kind) {
    case Kind::Unchanged:
    // Rebuild belongs to BuildTree; here it changes nothing.
    case Kind::Rebuild:
        break;
    case Kind::AddMain:
        // Filled the way the builder fills main nodes: the number first and last, no sub number.
        placeMainNode(new ComponentNode({change.number, QString(), change.name, change.number},
                                        editedNodeText(change.number, change.name),
                                        pictures::mainComponent()),
                      component::NumberValue(change.number));
        break;
    case Kind::AddSub:
        // The new child goes at the end of the parent's children, not in number order, and takes
        // the parent's MainNr.
        if (!data)
            break;
        selected->addChild(new ComponentNode(
            {data->MainNr, change.number, change.name, change.number},
            editedNodeText(change.number, change.name), pictures::subComponent()));
        // Expands the parent and everything below so the new child is visible.
        m_view->expandRecursively(m_view->indexFromItem(selected));
        break;
    case Kind::RenameNode:
        if (!data)
            break;
        // Only the text and NodeName change; the numbers kept in TData stay as they were.
        selected->setText(0, editedNodeText(change.number, change.name));
        data->NodeName = change.name;
        break;
    case Kind::RemoveNode:
        // Deleting the item takes it and its whole subtree out of the view; with no selected node
        // nothing is removed.
        if (data)
            delete selected;
        break;
    }
}

bool ComponentTree::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_caption)
            layOutCaption();
        break;
    case QEvent::KeyRelease:
        if (watched == m_view) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // On release the view has already handled the press and moved its current item, so
            // componentChosen sees the new node.
            if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right ||
                key == Qt::Key_Down)
                emit componentChosen();
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_view->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The node under the pointer is made current first, so menu handlers act on it; a
            // click on empty space still asks for the menu with the earlier selection.
            if (mouse->button() == Qt::RightButton) {
                const QPoint position = mouse->position().toPoint();
                if (QTreeWidgetItem* item = m_view->itemAt(position)) {
                    m_view->setCurrentItem(item);
                    emit componentChosen();
                }
                emit menuRequested(m_view->viewport()->mapToGlobal(position));
                // Consumed, so the view does not handle the right press itself.
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        // The view selects on the press, so by the release the chosen node is current; releasing
        // over empty space also emits.
        if (watched == m_view->viewport() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit componentChosen();
        break;
    default:
        break;
    }
    // Every event but the consumed right press goes on to its target.
    return QWidget::eventFilter(watched, event);
}
