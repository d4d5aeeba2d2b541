#pragma once

#include "office/SqlText.h"

#include <QList>
#include <QStringList>
#include <optional>

// The people who read the fleet pages: a superintendent sees every vessel, a viewer only
// the vessels named for him.
namespace office {

enum class OfficeRole { Superintendent, Viewer };

std::optional<OfficeRole> roleNamed(const QString& text);

struct OfficeUser {
    int id = 0;
    QString name;
    OfficeRole role = OfficeRole::Viewer;
};

// Adds a user with the Argon2id hash of `password` and, for a viewer, the vessels he sees
// (by name, every one known), in one transaction.
Status addOfficeUser(pg::Connection& db, const QString& name, OfficeRole role,
                     const QString& password, const QStringList& vessels);

// The SQL condition on a vessel id column `column` that keeps the vessels `user` sees.
QByteArray seenVessels(SqlText& sql, const OfficeUser& user, const QByteArray& column);

} // namespace office
