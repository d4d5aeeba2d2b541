#pragma once

#include "components/TData.h"
#include "ui/CommandResult.h"

#include <QString>

class QWidget;
class TDataForm;

// The tree's component commands: each opens its dialog, asks, writes through the
// components core and answers how the tree changed and which component to show. Database failures
// are not shown, as users of the earlier program knew them; the answer changes the tree only when
// the database changed, so the tree never shows what is not stored.
namespace components {

inline const QString kMainExists =
    QStringLiteral("The component you are trying to add, allready exists. The existing "
                   "component will now be highlighted in the component list.");
inline const QString kSubExists =
    QStringLiteral("The sub component you are trying to add, allready exists. The existing "
                   "component will now be highlighted in the component list.");
inline const QString kConfirmDelete =
    QStringLiteral("Are you sure you want to delete this component and loose all data "
                   "related to the component?");

ui::CommandResult addMain(QWidget* parent, TDataForm& data);
// `selected`: the selected node's data, the parent of the new component.
ui::CommandResult addSub(QWidget* parent, TDataForm& data, const TData& selected);
ui::CommandResult rename(QWidget* parent, TDataForm& data, const TData& selected);
ui::CommandResult remove(QWidget* parent, TDataForm& data, const TData& selected);

} // namespace components
