#include "changelog/ChangeLogCommands.h"

#include "changelog/TChangeLogFrm.h"

namespace changelog {

ui::CommandResult showChangeLog(QWidget* parent, TDataForm& data) {
    // A closed one is hidden until the event loop frees it.
    for (TChangeLogFrm* open :
         parent->findChildren<TChangeLogFrm*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!open->isVisible())
            continue;
        if (open->isMinimized())
            open->showNormal();
        open->raise();
        open->activateWindow();
        return {};
    }
    // Modeless and freeing itself on close.
    auto* window = new TChangeLogFrm(data, parent);
    window->show();
    window->ShowClick();
    return {};
}

} // namespace changelog
