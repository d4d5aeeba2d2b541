/*
 * Answers role questions from one constant permission table. permissionOf finds the row of a
 * command group, and mayUse reads the column for the role. rolesThatMay and refusalText walk
 * kRoles in order, chief engineer first, to list who passes. Role names are also the stored text,
 * so roleFromName is the exact inverse of roleName.
 */
#include "users/Roles.h"

#include <array>

namespace users {

namespace {

struct Permission {
    CommandGroup group;
    bool chiefEngineer;
    bool engineer;
    bool viewer;
};

// The one table of who may do what.
constexpr std::array<Permission, 5> kPermissions = {{
    {CommandGroup::Look, true, true, true},
    {CommandGroup::Record, true, true, false},
    {CommandGroup::Edit, true, true, false},
    {CommandGroup::Manage, true, false, false},
    {CommandGroup::Approve, true, false, false},
}};

// The order here sets the order of the names in rolesThatMay and refusalText.
constexpr std::array<Role, 3> kRoles = {Role::ChiefEngineer, Role::Engineer, Role::Viewer};

const Permission& permissionOf(CommandGroup group) {
    for (const Permission& permission : kPermissions) {
        if (permission.group == group)
            return permission;
    }
    // Each of the five groups has a row in kPermissions, so the loop returns for every value of
    // the enum.
    Q_UNREACHABLE();
}

QString withArticle(Role role) {
    // Only "engineer" takes "an" here, since it alone begins with a vowel.
    return (role == Role::Engineer ? QStringLiteral("an ") : QStringLiteral("a ")) + roleName(role);
}

} // namespace

QString roleName(Role role) {
    switch (role) {
    case Role::ChiefEngineer:
        return QStringLiteral("chief engineer");
    case Role::Engineer:
        return QStringLiteral("engineer");
    case Role::Viewer:
        return QStringLiteral("viewer");
    }
    return {};
}

// The match is exact and case-sensitive, so "Engineer" with a capital gives nothing.
std::optional<Role> roleFromName(const QString& name) {
    for (Role role : kRoles) {
        if (roleName(role) == name)
            return role;
    }
    return std::nullopt;
}

bool mayUse(Role role, CommandGroup group) {
    const Permission& permission = permissionOf(group);
    switch (role) {
    case Role::ChiefEngineer:
        return permission.chiefEngineer;
    case Role::Engineer:
        return permission.engineer;
    case Role::Viewer:
        return permission.viewer;
    }
    return false;
}

QStringList rolesThatMay(CommandGroup group) {
    QStringList names;
    for (Role role : kRoles) {
        if (mayUse(role, group))
            names << roleName(role);
    }
    return names;
}

QString refusalText(CommandGroup group) {
    QStringList allowed;
    for (Role role : kRoles) {
        if (mayUse(role, group))
            allowed << withArticle(role);
    }
    // For Record the allowed list is "a chief engineer" and "an engineer", which gives "Only a
    // chief engineer or an engineer may use this command."
    return QStringLiteral("Only %1 may use this command.")
        .arg(allowed.join(QStringLiteral(" or ")));
}

} // namespace users
