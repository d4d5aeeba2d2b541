/*
 * Reads and writes around signed history. The two existence checks look for HistorikkSignatur rows
 * by entry or by job through sql::exists. recordCorrection copies the job and component of a
 * signed entry into a new Historikk row and links the two in HistorikkRettelse. correctedEntry
 * reads that link back.
 */
#include "jobs/SignedHistory.h"

#include "data/ComponentNumber.h"
#include "data/Dates.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace history {

Result<bool> isSigned(const QSqlDatabase& db, qint64 historyId) {
    return sql::exists(
        db, QStringLiteral("SELECT count(*) FROM HistorikkSignatur WHERE HistorikkID = ?"),
        {historyId});
}

Result<bool> jobHasSignedEntries(const QSqlDatabase& db, qint64 jobId) {
    return sql::exists(
        db, QStringLiteral("SELECT count(*) FROM HistorikkSignatur WHERE JobbID = ?"), {jobId});
}

Result<qint64> recordCorrection(QSqlDatabase db, qint64 corrects, const HistoryEntry& entry) {
    // The new ID is kept outside the lambda and returned only after the transaction reports
    // success.
    qint64 written = 0;
    const Status status = sql::inTransaction(db, [&]() -> Status {
        QSqlQuery original(db);
        // The join with HistorikkSignatur makes an unsigned or missing entry return no row, which
        // is refused below.
        if (Status read = sql::exec(original,
                                    QStringLiteral("SELECT h.JobbID, h.UNDERCOMPN FROM Historikk h"
                                                   " JOIN HistorikkSignatur s ON s.HistorikkID ="
                                                   " h.ID WHERE h.ID = ?"),
                                    {corrects});
            !read)
            return read;
        if (!original.next())
            return Status::failure(
                QStringLiteral("Only a signed history entry is corrected by a new entry."));
        const QVariant jobId = original.value(0);
        const QString component = original.value(1).toString();
        // Releases the read before the inserts run on the same connection.
        original.finish();
        QSqlQuery insert(db);
        if (Status added = sql::exec(
                insert,
                QStringLiteral(
                    "INSERT INTO Historikk (JobbID, UNDERCOMPN, CompNr, InfoHBleG, HvemGJ,"
                    " DatoUFRT, GTUtfoert) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {jobId, component, component::MainCompNrOf(component), entry.infoHBleG,
                 entry.hvemGJ, dates::toIso(entry.datoUFRT), entry.gtUtfoert});
            !added)
            return added;
        // The insert's last ID becomes both the HistorikkID of the link row and the answer of the
        // whole call.
        written = insert.lastInsertId().toLongLong();
        return sql::run(db,
                        QStringLiteral("INSERT INTO HistorikkRettelse (HistorikkID, RetterID)"
                                       " VALUES (?, ?)"),
                        {written, corrects});
    });
    if (!status)
        return status;
    return written;
}

Result<std::optional<qint64>> correctedEntry(const QSqlDatabase& db, qint64 historyId) {
    const Result<QVariant> value = sql::scalar(
        db, QStringLiteral("SELECT RetterID FROM HistorikkRettelse WHERE HistorikkID = ?"),
        {historyId});
    if (!value.ok())
        return value.status();
    // An invalid value is read as the entry correcting no other entry.
    return value->isValid() ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
}

} // namespace history
