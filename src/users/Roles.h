#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Who may do what once a register has users. Without users every command is open.
namespace users {

enum class Role { ChiefEngineer, Engineer, Viewer };

// The groups of commands a role is allowed or refused as a whole.
enum class CommandGroup {
    Look,    // look, search, print, back up, send data
    Record,  // sign out jobs, enter readings
    Edit,    // add and edit jobs, spare parts, suppliers, specifications, components
    Manage,  // delete components, jobs, history; restore a backup; users
    Approve, // postpone a job, sign history
};

// The role's name as shown and as stored: "chief engineer", "engineer", "viewer".
QString roleName(Role role);
std::optional<Role> roleFromName(const QString& name);

// Whether `role` may use the commands of `group`.
bool mayUse(Role role, CommandGroup group);

// The roles that may use `group`, most powerful first, for the tooltip of a refused command.
QStringList rolesThatMay(CommandGroup group);
// "Only a chief engineer may use this command." / "... a chief engineer or an engineer ..."
QString refusalText(CommandGroup group);

} // namespace users
