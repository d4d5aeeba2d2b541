#pragma once

#include <QObject>

class QWidget;

namespace users {

class Session;

// Opens or closes every marked command under `window` (its actions, buttons, menus and
// the actions of its menus) for the session: a command the signed-in role may not use is
// disabled with a tooltip naming the roles that may; opened again, it gets back the state
// and tooltip it had. While closed it stays disabled even when its window enables it.
void gateCommands(QWidget* window, const Session& session);

// Gates every window of `owner` as it is shown (its dialogs, lists and context menus
// opened later, and windows without a parent), for as long as `owner` lives; the windows
// already shown are gated by gateCommands.
class CommandGate : public QObject {
public:
    CommandGate(const Session& session, QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Session& m_session;
    QWidget* m_owner;
};

} // namespace users
