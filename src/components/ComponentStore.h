/*
 * Declares the single-row component store. Existence checks answer a Result<bool>, so a failed
 * read is told apart from "no". Inserts and renames answer only a Status.
 */
#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Reads and writes of single component rows. Callers decide what the user sees.
namespace component {

Result<bool> MainComponentExists(const QSqlDatabase& db, int number);
Result<bool> SubComponentExists(const QSqlDatabase& db, const QString& number);

Status InsertMainComponent(const QSqlDatabase& db, int number, const QString& name);
Status InsertSubComponent(const QSqlDatabase& db, const QString& mainNr, const QString& number,
                          const QString& name, const QString& parentKey);

Status RenameMainComponent(const QSqlDatabase& db, const QString& number, const QString& name);
Status RenameSubComponent(const QSqlDatabase& db, const QString& number, const QString& name);

} // namespace component
