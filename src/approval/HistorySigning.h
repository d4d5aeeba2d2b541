#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The chief engineer's signature on history entries (HistorikkSignatur). A signed entry is
// never changed; a correction is a new entry that names it (history::recordCorrection).
namespace approval {

struct UnsignedEntry {
    qint64 id = 0;
    QString component;   // UNDERCOMPN
    QString jobName;     // empty once the job is gone
    QString date;        // DatoUFRT in the user's format
    QString description; // InfoHBleG
};

// Every entry without a signature, oldest first.
Result<QList<UnsignedEntry>> unsignedEntries(const QSqlDatabase& db);

// Signs `ids` as `userName` at `at`, after checking that he is a chief engineer and that
// `password` is his. A wrong password, an entry deleted or signed meanwhile, or no entry at
// all signs nothing.
Status signEntries(QSqlDatabase db, const QList<qint64>& ids, const QString& userName,
                   const QString& password, const QDateTime& at);

// "KN": the first letter of each part of a name, as the Signed column shows who signed.
QString initialsOf(const QString& name);
// The Signed column's text for each signed entry of component `number`: initials and date.
Result<QHash<qint64, QString>> signaturesOf(const QSqlDatabase& db, const QString& number);

} // namespace approval
