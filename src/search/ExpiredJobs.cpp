#include "search/ExpiredJobs.h"

#include "data/Dates.h"
#include "data/Sql.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const QString kColumns = QStringLiteral("jobb.ID, jobb.UNDERCOMPN, jobb.JobbType, jobb.Jobbordre,"
                                        " jobb.Department, jobb.ForfDato, jobb.GangTForfall,"
                                        " jobb.IsDateJob, jobb.HListGTID, %1");

// A due date "on or before day d" is any stored text before the start of d + 1, so a due
// date that carries a time of day counts by its day, as the expiry rule does. The bounds
// keep the comparison on the ForfDato index and leave out numbers and blobs. A text that
// is no date the rule never counts as due: the rows of this condition say so in their
// last column, and the read leaves out those whose due date has no date's shape, once
// per distinct text rather than with a pattern match per row.
const QString kDueByDate = QStringLiteral("jobb.ForfDato >= '0000' AND jobb.ForfDato < ?");
const QString kByDate = QStringLiteral("1");
const QString kByHours = QStringLiteral("0");

// What the pattern [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]* matches.
bool hasDateShape(QByteArrayView stored) {
    if (stored.size() < 10)
        return false;
    for (qsizetype i = 0; i < 10; ++i) {
        const char c = stored[i];
        const bool dash = i == 4 || i == 7;
        if (dash ? c != '-' : (c < '0' || c > '9'))
            return false;
    }
    return true;
}

// Empty due hours read as 0, as everywhere a job's kind is told by its due hours.
const QString kNoDueHours = QStringLiteral("coalesce(jobb.GangTForfall, 0) = 0");

QString startOfNextDay(const QDate& day) {
    return dates::toIso(day.addDays(1));
}

// A stored due date as the list shows it, and its place among the dates of the read.
struct DueDate {
    QString shown;
    QDate day;
    bool dateShaped = false;
    int rank = 0;
};

// The due dates of one read, each distinct stored text converted once: expired jobs
// share few due dates. Kept in the order of their stored text compared byte by byte, as
// SQLite compares them.
class DueDates {
public:
    DueDate* of(QByteArrayView stored) {
        const std::string_view key(stored.data(), std::size_t(stored.size()));
        if (const auto found = m_dates.find(key); found != m_dates.end())
            return &found->second;
        const QString iso = QString::fromUtf8(stored);
        return &m_dates
                    .emplace(std::string(key), DueDate{dates::isoToText(iso), dates::fromIso(iso),
                                                       hasDateShape(stored)})
                    .first->second;
    }

    // Numbers the dates in their order, for a quick comparison of rows.
    void rank() {
        int place = 0;
        for (auto& [stored, date] : m_dates)
            date.rank = place++;
    }

private:
    std::map<std::string, DueDate, std::less<>> m_dates;
};

// The texts of one read that repeat from row to row (job types, departments, component
// and counter numbers, due hours), each distinct one made once and shared: fewer texts to
// make now and to free when the list is filled again.
class SharedTexts {
public:
    QString of(const sql::RowReader& value, int column) {
        const QByteArrayView stored = value.utf8(column);
        if (stored.isNull()) // NULL, as RowReader::text reads it
            return QString();
        const std::string_view key(stored.data(), std::size_t(stored.size()));
        if (const auto found = m_texts.find(key); found != m_texts.end())
            return found->second;
        return m_texts.emplace(std::string(key), QString::fromUtf8(stored)).first->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// What a row's place in the due order comes from, kept beside the rows as read.
struct DueKey {
    const DueDate* dueDate = nullptr; // none for NULL
    std::optional<double> dueHours;   // none for NULL
};

// What ORDER BY ForfDato, GangTForfall, ID compares, small enough to sort quickly.
struct DueOrder {
    int dateRank; // -1 for no due date: SQLite puts NULL first
    std::optional<double> dueHours;
    qint64 id;
    std::size_t index;

    bool operator<(const DueOrder& other) const {
        if (dateRank != other.dateRank)
            return dateRank < other.dateRank;
        if (dueHours != other.dueHours)
            return dueHours < other.dueHours; // an empty optional sorts first, as NULL does
        return id < other.id;
    }
};

// Read straight from SQLite: a QVariant per value would cost more than filling the
// results window with the rows.
Status readRows(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                DueDates& dueDates, ExpiredJobRows& rows, std::vector<DueKey>& keys) {
    SharedTexts shared;
    return sql::forEachRow(db, text, params, [&](const sql::RowReader& value) {
        const DueDate* dueDate = value.isNull(5) ? nullptr : dueDates.of(value.utf8(5));
        if (value.integer(9) != 0 && !(dueDate && dueDate->dateShaped))
            return;
        DueKey key;
        ExpiredJobRow& row = rows.emplace_back();
        row.id = value.integer(0);
        row.underCompN = shared.of(value, 1);
        row.jobbType = shared.of(value, 2);
        row.jobbordre = value.text(3);
        row.department = shared.of(value, 4);
        if (dueDate) {
            key.dueDate = dueDate;
            row.forfDato = dueDate->shown;
            row.dueDate = dueDate->day;
        }
        if (!value.isNull(6))
            key.dueHours = value.number(6);
        row.gangTForfall = shared.of(value, 6);
        row.dueHours = int(value.integer(6));
        row.isDateJob = value.integer(7) != 0;
        row.hListGTID = shared.of(value, 8);
        keys.push_back(key);
    });
}

enum class RowOrder { AsRead, ByDue };

Result<ExpiredJobRows> readRows(const QSqlDatabase& db, const QString& text,
                                const QVariantList& params, RowOrder order) {
    DueDates dueDates;
    ExpiredJobRows read;
    std::vector<DueKey> keys;
    if (Status status = readRows(db, text, params, dueDates, read, keys); !status)
        return status;
    if (order == RowOrder::AsRead)
        return read;
    // Sorted here rather than by SQLite, whose sorter costs more than reading the rows.
    dueDates.rank();
    std::vector<DueOrder> sorted;
    sorted.reserve(keys.size());
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const DueKey& key = keys[index];
        sorted.push_back(
            {key.dueDate ? key.dueDate->rank : -1, key.dueHours, read[qsizetype(index)].id, index});
    }
    std::sort(sorted.begin(), sorted.end());
    ExpiredJobRows rows;
    rows.reserve(read.size());
    for (const DueOrder& each : sorted)
        rows.append(std::move(read[qsizetype(each.index)]));
    return rows;
}

} // namespace

QString TodaysExpiredStatement() {
    // The running-hour branch starts from the counters (a handful) and seeks each one's
    // jobs up to its reading on the (HListGTID, GangTForfall) index; CROSS JOIN keeps
    // that order. A NULL IsDateJob reads as false.
    return QStringLiteral("SELECT %1 FROM Jobber AS jobb"
                          " WHERE %3 AND jobb.IsDateJob <> 0 AND %4"
                          " UNION ALL"
                          " SELECT %2 FROM (SELECT CompNr, max(Idag) AS Hours FROM Gangtimer"
                          " GROUP BY CompNr) AS counter"
                          " CROSS JOIN Jobber AS jobb ON jobb.HListGTID = counter.CompNr"
                          " WHERE jobb.GangTForfall > 0 AND jobb.GangTForfall <= counter.Hours"
                          " AND coalesce(jobb.IsDateJob, 0) = 0")
        .arg(kColumns.arg(kByDate), kColumns.arg(kByHours), kDueByDate, kNoDueHours);
}

Result<ExpiredJobRows> RunTodaysExpiredQuery(const QSqlDatabase& db, const QDate& today) {
    return readRows(db, TodaysExpiredStatement(), {startOfNextDay(today)}, RowOrder::ByDue);
}

Result<ExpiredJobRows> RunExpiredSearch(const QSqlDatabase& db, const ExpiredSearch& search,
                                        const QDate& today) {
    if (search.kind == ExpiredFilterKind::TodaysExpired)
        return RunTodaysExpiredQuery(db, today);
    QStringList conditions;
    QVariantList params;
    // Codes compare exactly, whatever collation the columns carry.
    switch (search.kind) {
    case ExpiredFilterKind::Department:
        conditions << QStringLiteral("jobb.Department = ? COLLATE BINARY");
        params << search.filterValue;
        break;
    case ExpiredFilterKind::ClassJobs:
        conditions << QStringLiteral("jobb.JobbType = ? COLLATE BINARY");
        params << search.filterValue;
        break;
    case ExpiredFilterKind::CertificateJobs:
        conditions << QStringLiteral("jobb.JobbType = 'Ser' COLLATE BINARY");
        break;
    default:
        break;
    }
    // The figure is compared with the job's own due hours, not with a counter; the search
    // does not look at IsDateJob.
    if (search.dueHoursAtMost) {
        conditions << QStringLiteral("jobb.GangTForfall > 0 AND jobb.GangTForfall <= ?");
        params << *search.dueHoursAtMost;
    } else {
        conditions << kDueByDate << kNoDueHours;
        params << startOfNextDay(search.dueOnOrBefore);
    }
    return readRows(db,
                    QStringLiteral("SELECT %1 FROM Jobber AS jobb WHERE %2 ORDER BY jobb.ID")
                        .arg(kColumns.arg(search.dueHoursAtMost ? kByHours : kByDate),
                             conditions.join(QStringLiteral(" AND "))),
                    params, RowOrder::AsRead);
}
