#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a command asks of the main window once its dialogs are closed: how the component
// tree changes, which tabs to refill in which order, which row to select in which list
// and where the focus goes. Commands return one; TMainForm::apply carries it out in one
// place, so no dialog reaches into the main window.
namespace ui {

enum class Tab { Specification, Jobs, History, SpareParts };

struct TreeChange {
    enum class Kind {
        Unchanged,
        Rebuild,    // read the whole tree again
        AddMain,    // a main component `number` named `name`, placed in number order
        AddSub,     // a sub component `number` named `name` under the selected node
        RenameNode, // the selected node now shows `number` and `name`
        RemoveNode  // the selected node and its branch are gone
    };
    Kind kind = Kind::Unchanged;
    QString number;
    QString name;
};

struct RowSelection {
    enum class Kind {
        Unchanged,         // leave the list as it is
        RememberedRow,     // the row that was selected when the command began
        LastRow,           // the last row (a row just added)
        Key,               // the first row whose key is `key`
        RemoveSelectedRow, // drop the row that was selected and select nothing
        None               // select nothing
    };
    Kind kind = Kind::Unchanged;
    QString key;
};

struct CommandResult {
    TreeChange tree;
    // After the tree change: select the node of this component number and show it.
    std::optional<QString> selectNumber;
    bool selectSubNumber = false; // `selectNumber` names a sub component (SubNr), else MainNr
    bool expandSelected = false;  // expand the selected node's branch
    // Tabs to refill, in this order.
    QList<Tab> refill;
    // The list the row selection and the focus apply to.
    Tab list = Tab::Jobs;
    RowSelection select;
    bool focusList = false;
};

} // namespace ui
