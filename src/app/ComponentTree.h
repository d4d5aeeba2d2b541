#pragma once

#include "components/TData.h"
#include "data/Status.h"
#include "ui/CommandResult.h"

#include <QWidget>

class QFrame;
class QPoint;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataForm;

// The main window's left pane: the component tree under its caption and the Add.., Edit..
// and Delete buttons below it. It reads itself from the register, tells which component
// is selected and takes the tree changes commands answer; what a choice or a button
// starts is the window's to decide.
class ComponentTree : public QWidget {
    Q_OBJECT

public:
    explicit ComponentTree(TDataForm& data, QWidget* parent = nullptr);

    // Reads the tree anew; a read that fails leaves it empty and answers why.
    [[nodiscard]] Status BuildTree();
    // Every change but a rebuild, which is BuildTree's.
    void applyChange(const ui::TreeChange& change);
    // Until the tree is read again: one node that says so, in place of nodes that may name
    // a register that was replaced.
    void showBuilding();

    // The number at the start of the selected node's text; empty with no selection.
    QString SelectedNumber() const;
    // The selected node's data, or null when no node is selected.
    TData* selectedNode() const;
    // Selects the first node whose SubNr (subNumber) or MainNr equals `number`.
    void SelectNodeByNumber(const QString& number, bool subNumber);
    void expandCurrent();
    void expandSelectedBranch();
    void collapseSelectedBranch();
    void focusTree(Qt::FocusReason reason = Qt::OtherFocusReason);
    // Places the caption's lines beside its text; they follow the pane's width.
    void layOutCaption();

signals:
    // The user chose a node with the mouse or an arrow key.
    void componentChosen();
    // A right click in the tree, after choosing the node under it; `at` is global.
    void menuRequested(const QPoint& at);
    // The Add.. button, with where its menu goes.
    void addRequested(const QPoint& at);
    void editRequested();
    void deleteRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createCaption();
    QWidget* createButtons();
    void placeMainNode(QTreeWidgetItem* node, int number);

    TDataForm& m_data;
    QFrame* m_caption;
    QList<QFrame*> m_bevels; // Bevel10 to Bevel13
    QTreeWidget* m_view;
    QPushButton* m_add;
};
