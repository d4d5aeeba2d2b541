#include "app/ComponentDetails.h"

#include "data/Dates.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QTime>

namespace details {

namespace {

const QString kNone = QStringLiteral("-");

QString yesNo(const QVariant& flag) {
    return flag.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Runs `text` for `number` and hands every row to `addRow`, which answers the row's cells.
template <typename AddRow>
Result<Rows> collect(const QSqlDatabase& db, const QString& text, const QString& number,
                     AddRow addRow) {
    Rows rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status = sql::exec(query, text, {number}); !status)
        return status;
    while (query.next()) {
        rows.ids << query.value(0).toString();
        rows.cells << addRow(query);
    }
    return rows;
}

} // namespace

QString storedDateText(const QVariant& stored) {
    const QString date = dates::isoToText(stored);
    const QString text = stored.toString();
    if (date.isEmpty() || text.size() <= 10)
        return date;
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid() || time == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

Result<Specification> loadSpecification(const QSqlDatabase& db, const QString& number) {
    QSqlQuery query(db);
    if (Status status = sql::exec(
            query,
            QStringLiteral("SELECT SerieNr, Fabrikat, KriftiskFSikkerhet, DivInfo"
                           " FROM Spesifikasjoner WHERE UnderKompNr = ? ORDER BY rowid LIMIT 1"),
            {number});
        !status)
        return status;
    if (!query.next())
        return Specification{};
    return Specification{query.value(0).toString(), query.value(1).toString(),
                         yesNo(query.value(2)), query.value(3).toString()};
}

Result<JobRows> loadJobs(const QSqlDatabase& db, const QString& number) {
    QList<ListedJob> jobs;
    const Result<Rows> rows = collect(
        db,
        QStringLiteral("SELECT ID, JobbType, Jobbordre, GangTForfall, IntrvGangTimer,"
                       " ForfDato, IntrvDato, AarMnd, IsDateJob, HListGTID FROM Jobber"
                       " WHERE UNDERCOMPN = ? ORDER BY ID"),
        number, [&jobs](const QSqlQuery& row) {
            jobs << listedJob(row.value(0).toLongLong(), row.value(8), row.value(3), row.value(5),
                              row.value(9).toString());
            const QString type = row.value(1).toString();
            const QString name = row.value(2).toString();
            const int dueHours = row.value(3).toInt();
            if (dueHours != 0)
                return QStringList{
                    type, name, kNone, QString::number(dueHours), row.value(4).toString().trimmed(),
                    kNone};
            return QStringList{
                type,  name,  storedDateText(row.value(5)),
                kNone, kNone, row.value(6).toString() + QLatin1Char(' ') + row.value(7).toString()};
        });
    if (!rows)
        return rows.status();
    return JobRows{*rows, jobs};
}

Result<Rows> loadHistory(const QSqlDatabase& db, const QString& number) {
    return collect(db,
                   QStringLiteral("SELECT h.ID, h.InfoHBleG, h.HvemGJ, h.DatoUFRT, h.GTUtfoert,"
                                  " j.Jobbordre, j.JobbType FROM Historikk h"
                                  " LEFT JOIN Jobber j ON j.ID = h.JobbID"
                                  " WHERE h.UNDERCOMPN = ? ORDER BY h.DatoUFRT, h.ID"),
                   number, [](const QSqlQuery& row) {
                       const QString hours = row.value(4).toString();
                       return QStringList{
                           row.value(1).toString(),      row.value(2).toString(),
                           storedDateText(row.value(3)), hours.trimmed().isEmpty() ? kNone : hours,
                           row.value(5).toString(),      row.value(6).toString()};
                   });
}

Result<Rows> loadSpareParts(const QSqlDatabase& db, const QString& number) {
    return collect(db,
                   QStringLiteral("SELECT ID, Navn, SerieNr, Type, Fabrikat, KFSikkerhet"
                                  " FROM ResDeler WHERE UnderCompN = ? ORDER BY ID"),
                   number, [](const QSqlQuery& row) {
                       return QStringList{row.value(1).toString(), row.value(2).toString(),
                                          row.value(3).toString(), row.value(4).toString(),
                                          yesNo(row.value(5))};
                   });
}

} // namespace details
