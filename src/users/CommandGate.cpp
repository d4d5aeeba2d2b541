/*
 * Gates marked commands by disabling them with a refusal tooltip and restoring them later, keeping
 * what they had in dynamic properties on the command itself. close saves the enabled flag and
 * tooltip once and registers the command with the single KeepClosed watcher; open restores those
 * values. gateCommands covers a window, its children and its menus' actions, and CommandGate runs
 * it on each Show of a window that belongs to its owner or has no parent.
 */
#include "users/CommandGate.h"

#include "users/CommandMark.h"
#include "users/Session.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace users {

namespace {

// What a closed command had before it was closed, kept on the command itself.
constexpr char kClosed[] = "quorvelCommandClosed";
// This is the enabled state that open restores; close sets it once, and reclose sets it whenever
// the window enables a closed command.
constexpr char kOpenEnabled[] = "quorvelOpenEnabled";
constexpr char kOpenToolTip[] = "quorvelOpenToolTip";

bool isClosed(const QObject* command) {
    return command->property(kClosed).toBool();
}

bool enabledOf(const QObject* command) {
    if (const auto* action = qobject_cast<const QAction*>(command))
        return action->isEnabled();
    // Its own flag, not the one it takes from a disabled parent.
    return !static_cast<const QWidget*>(command)->testAttribute(Qt::WA_Disabled);
}

void setEnabledOf(QObject* command, bool enabled) {
    if (auto* action = qobject_cast<QAction*>(command))
        action->setEnabled(enabled);
    else
        static_cast<QWidget*>(command)->setEnabled(enabled);
}

void setToolTipOf(QObject* command, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(command))
        action->setToolTip(text);
    else
        static_cast<QWidget*>(command)->setToolTip(text);
}

QString toolTipOf(const QObject* command) {
    if (const auto* action = qobject_cast<const QAction*>(command))
        return action->toolTip();
    return static_cast<const QWidget*>(command)->toolTip();
}

// Keeps a closed command disabled when its window enables it (a list that enables its
// buttons on a selection); what the window wanted is kept for the opening.
class KeepClosed : public QObject {
public:
    using QObject::QObject;

    static KeepClosed* instance() {
        // Created on the first call and parented to the application object, so a single watcher
        // serves every command for the life of the application.
        static KeepClosed* keeper = new KeepClosed(QCoreApplication::instance());
        return keeper;
    }

    void watch(QObject* command) {
        // The marker makes watch idempotent, so closing a command again adds no second connection
        // or filter.
        if (command->property("quorvelWatched").toBool())
            return;
        command->setProperty("quorvelWatched", true);
        if (auto* action = qobject_cast<QAction*>(command))
            connect(action, &QAction::enabledChanged, this, [action] { reclose(action); });
        else
            command->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            reclose(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    // The disable below sets off the same signal or event again, but that second run stops at the
    // enabledOf check.
    static void reclose(QObject* command) {
        if (!isClosed(command) || !enabledOf(command))
            return;
        command->setProperty(kOpenEnabled, true);
        setEnabledOf(command, false);
    }
};

void close(QObject* command, CommandGroup group) {
    // Only the first close saves state; a later close must not overwrite the saved values with the
    // disabled state and the refusal tooltip.
    if (!isClosed(command)) {
        command->setProperty(kOpenEnabled, enabledOf(command));
        command->setProperty(kOpenToolTip, toolTipOf(command));
        command->setProperty(kClosed, true);
        KeepClosed::instance()->watch(command);
    }
    setEnabledOf(command, false);
    setToolTipOf(command, refusalText(group));
}

void open(QObject* command) {
    // A command that was never closed is left alone, so its enabled state is not reset from a
    // property that was never set.
    if (!isClosed(command))
        return;
    command->setProperty(kClosed, false);
    setToolTipOf(command, command->property(kOpenToolTip).toString());
    setEnabledOf(command, command->property(kOpenEnabled).toBool());
}

void gateOne(QObject* command, const Session& session) {
    const std::optional<CommandGroup> group = markedCommand(command);
    // Unmarked objects, and objects that are neither actions nor widgets, are skipped, because the
    // helpers' casts assume one or the other.
    if (!group || !(qobject_cast<QAction*>(command) || command->isWidgetType()))
        return;
    if (session.mayUse(*group))
        open(command);
    else
        close(command, *group);
}

} // namespace

void gateCommands(QWidget* window, const Session& session) {
    QList<QObject*> commands = window->findChildren<QObject*>();
    commands << window;
    // A menu's actions may belong to another window; a refused one says why on hovering.
    QList<QMenu*> menus = window->findChildren<QMenu*>();
    if (auto* menu = qobject_cast<QMenu*>(window))
        menus << menu;
    for (QMenu* menu : std::as_const(menus)) {
        menu->setToolTipsVisible(true);
        for (QAction* action : menu->actions())
            commands << action;
    }
    for (QObject* command : std::as_const(commands))
        gateOne(command, session);
}

CommandGate::CommandGate(const Session& session, QWidget* owner)
    : QObject(owner), m_session(session), m_owner(owner) {
    qApp->installEventFilter(this);
}

bool CommandGate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* window = static_cast<QWidget*>(watched);
    // A window with no parent counts as ours; any other window must be m_owner or lie under it.
    bool ours = !window->parentWidget();
    for (QWidget* above = window; above && !ours; above = above->parentWidget())
        ours = above == m_owner;
    if (window->isWindow() && ours)
        gateCommands(window, m_session);
    return QObject::eventFilter(watched, event);
}

} // namespace users
