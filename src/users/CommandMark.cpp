/*
 * Stores the group as an int in a dynamic property; an object without the property reads as
 * unmarked, and a stored int is cast straight back to CommandGroup.
 */
#include "users/CommandMark.h"

#include <QObject>
#include <QVariant>

namespace users {

namespace {
constexpr char kProperty[] = "quorvelCommandGroup";
}

void markCommand(QObject* command, CommandGroup group) {
    command->setProperty(kProperty, static_cast<int>(group));
}

std::optional<CommandGroup> markedCommand(const QObject* command) {
    const QVariant value = command->property(kProperty);
    if (!value.isValid())
        return std::nullopt;
    return static_cast<CommandGroup>(value.toInt());
}

} // namespace users
