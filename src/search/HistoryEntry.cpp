/*
 * Reads one history row together with its job for the detail window, deletes history rows, and
 * turns the loaded details into the texts the window shows.
 */
#include "search/HistoryEntry.h"

#include "data/Dates.h"
#include "data/Sql.h"

#include <QSqlQuery>

HistoryDetailTexts historyDetailTexts(const HistoryDetails& details) {
    const QString dash = QStringLiteral("-");
    HistoryDetailTexts texts;
    texts.jobName = details.jobbordre;
    // A next expiry that is blank or only spaces shows "-" with the field disabled, so an empty
    // forfDato gives "-" and false.
    texts.nextExpiration = details.forfDato.trimmed().isEmpty() ? dash : details.forfDato;
    texts.nextExpirationEnabled = texts.nextExpiration != dash;
    texts.department = details.department;
    texts.jobType = details.jobbType;
    texts.runningHoursCompleted = details.gtUtfoert.trimmed().isEmpty() ? dash : details.gtUtfoert;
    return texts;
}

namespace history {

Result<std::optional<HistoryDetails>> loadDetails(const QSqlDatabase& db, qint64 id) {
    QSqlQuery query(db);
    if (Status status =
            sql::exec(query,
                      QStringLiteral(
                          "SELECT h.ID, h.UNDERCOMPN, h.HvemGJ, h.DatoUFRT, h.GTUtfoert,"
                          " h.InfoHBleG, h.JobbID, j.ID, j.Jobbordre, j.ForfDato, j.Department,"
                          " j.JobbType FROM Historikk AS h LEFT JOIN Jobber AS j ON j.ID = h.JobbID"
                          " WHERE h.ID = ?"),
                      {id});
        !status)
        return status;
    // A missing row is not an error: it gives an empty optional, which showHistoryEntry treats as
    // deleted since the list was filled.
    if (!query.next())
        return std::optional<HistoryDetails>();
    HistoryDetails details;
    details.id = query.value(0).toLongLong();
    details.underCompN = query.value(1).toString();
    details.hvemGJ = query.value(2).toString();
    details.datoUFRT = dates::isoToText(query.value(3));
    details.gtUtfoert = query.value(4).toString();
    details.infoHBleG = query.value(5).toString();
    details.jobbId = query.value(6).toLongLong();
    // The LEFT JOIN leaves j.ID NULL once the job is gone, so jobExists is false and the job's
    // text columns read as empty strings. jobbId still holds the history row's own JobbID.
    details.jobExists = !query.value(7).isNull();
    details.jobbordre = query.value(8).toString();
    details.forfDato = dates::isoToText(query.value(9));
    details.department = query.value(10).toString();
    details.jobbType = query.value(11).toString();
    return std::optional<HistoryDetails>(std::move(details));
}

Status remove(const QSqlDatabase& db, qint64 id) {
    // No check for signed entries is made here; deleteHistoryEntry checks that before calling.
    return sql::run(db, QStringLiteral("DELETE FROM Historikk WHERE ID = ?"), {id});
}

} // namespace history
