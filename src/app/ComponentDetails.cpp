#include "app/ComponentDetails.h"

#include "components/SpecificationStore.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "search/ComponentHistory.h"
#include "spares/SparePartStore.h"

#include <QSqlQuery>
#include <QTime>

namespace details {

namespace {

const QString kNone = QStringLiteral("-");

QString yesNo(bool flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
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
    const Result<std::optional<StoredSpecification>> read = specifications::first(db, number);
    if (!read)
        return read.status();
    if (!*read)
        return Specification{};
    const SpecificationEntry& entry = (*read)->entry;
    return Specification{entry.serieNr, entry.fabrikat, yesNo(entry.critical), entry.divInfo};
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
    const Result<QList<history::ComponentEntry>> read = history::ofComponent(db, number);
    if (!read)
        return read.status();
    Rows rows;
    for (const history::ComponentEntry& entry : *read) {
        rows.ids << QString::number(entry.id);
        rows.cells << QStringList{entry.description,
                                  entry.doneBy,
                                  storedDateText(entry.doneOn),
                                  entry.hoursDone.trimmed().isEmpty() ? kNone : entry.hoursDone,
                                  entry.jobName,
                                  entry.jobType};
    }
    return rows;
}

Result<Rows> loadSpareParts(const QSqlDatabase& db, const QString& number) {
    const Result<QList<SparePart>> read = spareparts::ofComponent(db, number);
    if (!read)
        return read.status();
    Rows rows;
    for (const SparePart& part : *read) {
        rows.ids << QString::number(part.id);
        rows.cells << QStringList{part.entry.navn, part.entry.serieNr, part.entry.type,
                                  part.entry.fabrikat, yesNo(part.entry.critical)};
    }
    return rows;
}

} // namespace details
