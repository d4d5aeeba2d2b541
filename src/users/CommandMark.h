#pragma once

#include "users/Roles.h"

#include <optional>

class QObject;

// Which group of commands an action or a button belongs to, kept on the object itself so
// that the window that owns it can open or close it for the signed-in role without a list
// of its own.
namespace users {

void markCommand(QObject* command, CommandGroup group);
// The group `command` was marked with; none for an object that runs no guarded command.
std::optional<CommandGroup> markedCommand(const QObject* command);

} // namespace users
