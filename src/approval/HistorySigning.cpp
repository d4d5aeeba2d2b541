/*
 * Reads, stores and formats the chief engineer's signatures on history entries. An entry counts as
 * signed exactly when a HistorikkSignatur row points at it, so every query here tests for such a
 * row. signEntries checks the user's right and password, then inserts one signature row per chosen
 * ID inside one transaction. signaturesOf and initialsOf turn the stored rows into the short text
 * of the Signed column.
 */
#include "approval/HistorySigning.h"

#include "data/Dates.h"
#include "data/Sql.h"
#include "users/CommandCheck.h"
#include "users/UserStore.h"

#include <QSqlQuery>

namespace approval {

// The LEFT JOIN keeps entries whose job row is gone; their job name reads as empty text. Entries
// with equal dates are ordered by ID, so the list order stays the same between reads.
Result<QList<UnsignedEntry>> unsignedEntries(const QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status = sql::exec(
            query, QStringLiteral("SELECT h.ID, h.UNDERCOMPN, j.Jobbordre, h.DatoUFRT, h.InfoHBleG"
                                  " FROM Historikk h LEFT JOIN Jobber j ON j.ID = h.JobbID"
                                  " WHERE NOT EXISTS (SELECT 1 FROM HistorikkSignatur s"
                                  " WHERE s.HistorikkID = h.ID) ORDER BY h.DatoUFRT, h.ID"));
        !status)
        return status;
    QList<UnsignedEntry> entries;
    while (query.next())
        entries << UnsignedEntry{query.value(0).toLongLong(), query.value(1).toString(),
                                 query.value(2).toString(), dates::isoToText(query.value(3)),
                                 query.value(4).toString()};
    return entries;
}

Status signEntries(QSqlDatabase db, const QList<qint64>& ids, const QString& userName,
                   const QString& password, const QDateTime& at) {
    // The refusals come in a fixed order: the command right, then an empty selection, then the
    // password. A user without the right is refused before any password is tried.
    if (Status allowed = users::commandAllowed(db, userName, users::CommandGroup::Approve);
        !allowed)
        return allowed;
    if (ids.isEmpty())
        return Status::failure(QStringLiteral("Please select the history entries to sign."));
    // A failed Result is a database error; a Result holding an empty optional is a wrong password.
    const Result<std::optional<users::User>> user = users::checkPassword(db, userName, password);
    if (!user)
        return user.status();
    if (!*user)
        return Status::failure(QStringLiteral("The password is wrong; nothing was signed."));
    // Each entry is checked again inside the transaction, because the dialog's list may be stale.
    // The first failing entry returns from the lambda, so sql::inTransaction gets a failure for
    // the whole batch. An ID listed twice fails its second check, since the first insert has
    // already signed it.
    return sql::inTransaction(db, [&]() -> Status {
        for (const qint64 id : ids) {
            const Result<bool> open =
                sql::exists(db,
                            QStringLiteral("SELECT count(*) FROM Historikk h WHERE h.ID = ? AND"
                                           " NOT EXISTS (SELECT 1 FROM HistorikkSignatur s"
                                           " WHERE s.HistorikkID = h.ID)"),
                            {id});
            if (!open.ok())
                return open.status();
            if (!*open)
                return Status::failure(QStringLiteral(
                    "An entry was deleted or signed meanwhile; nothing was signed."));
            // The signer's name comes from the user record that checkPassword returned, not from
            // the typed name. JobbID is copied from the history row itself.
            if (Status status = sql::run(db,
                                         QStringLiteral("INSERT INTO HistorikkSignatur"
                                                        " (HistorikkID, JobbID, Hvem, Tidspunkt)"
                                                        " SELECT ID, JobbID, ?, ? FROM Historikk"
                                                        " WHERE ID = ?"),
                                         {(*user)->name, dates::toIsoStamp(at), id});
                !status)
                return status;
        }
        return Status::success();
    });
}

QString initialsOf(const QString& name) {
    QString initials;
    // Skipping empty parts keeps part.at(0) valid: "Kari  nordmann " gives "KN", and an empty name
    // gives empty text.
    for (const QString& part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        initials += part.at(0).toUpper();
    return initials;
}

Result<QHash<qint64, QString>> signaturesOf(const QSqlDatabase& db, const QString& number) {
    QHash<qint64, QString> texts;
    if (Status status = sql::forEachRow(
            db,
            QStringLiteral("SELECT s.HistorikkID, s.Hvem, s.Tidspunkt FROM HistorikkSignatur s"
                           " JOIN Historikk h ON h.ID = s.HistorikkID WHERE h.UNDERCOMPN = ?"),
            {number},
            [&texts](const sql::RowReader& row) {
                // The text is the initials, a space and the date in the user's format. If an entry
                // had two signature rows, the one read last would replace the other.
                texts.insert(row.integer(0), initialsOf(row.text(1)) + QLatin1Char(' ') +
                                                 dates::isoToText(row.text(2)));
            });
        !status)
        return status;
    return texts;
}

} // namespace approval
