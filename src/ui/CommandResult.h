#pragma once

#include <QFlags>
#include <QString>
#include <optional>

// What a command answers once its dialogs are closed: how the component tree changed,
// which component to show, what of which component changed, and which row of the rows it
// acted on to select. Commands say what changed, never where it is shown; TMainForm::apply
// maps the answer to its tree and tabs in one place, so no dialog reaches into the window.
namespace ui {

// What a command can change about a component besides its place in the tree.
enum class Data { Specification = 0x1, Jobs = 0x2, History = 0x4, SpareParts = 0x8 };
Q_DECLARE_FLAGS(DataSet, Data)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet)
// All of it: after a command that may have changed anything.
inline const DataSet kAllData = Data::Specification | Data::Jobs | Data::History | Data::SpareParts;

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
    // What changed and is to be read again, of `component`; without a component, of any
    // component (a search across components, a restore), so the shown one is read again.
    DataSet changed;
    std::optional<QString> component;
    // The rows the command acted on, to which the row selection and the focus apply.
    std::optional<Data> rows;
    RowSelection select;
    bool focusList = false; // the focus goes to those rows
};

} // namespace ui
