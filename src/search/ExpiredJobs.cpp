#include "search/ExpiredJobs.h"

#include "data/Dates.h"
#include "data/Sql.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

const QString kColumns = QStringLiteral("jobb.ID, jobb.UNDERCOMPN, jobb.JobbType, jobb.Jobbordre,"
                                        " jobb.Department, jobb.ForfDato, jobb.GangTForfall,"
                                        " jobb.IsDateJob, jobb.HListGTID, %1");

// A due date "on or before day d" is any stored text below the end of d, so a due date
// that carries a time of day counts by its day, as the expiry rule does. The bounds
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

// A stored due date as the list shows it, and its place among the dates of the read.
struct DueDate {
    QString shown;
    QDate day;
    bool dateShaped = false;
    std::uint32_t rank = 0; // from 1, in the order of the stored texts
};

// The due dates of one read, each distinct stored text converted once: expired jobs
// share few due dates. Kept in the order of their stored text compared byte by byte, as
// SQLite compares them.
class DueDates {
public:
    DueDates() = default;
    DueDates(const DueDates&) = delete; // m_last points into its own map
    DueDates& operator=(const DueDates&) = delete;

    DueDate* of(QByteArrayView stored) {
        const std::string_view key(stored.data(), std::size_t(stored.size()));
        // Rows read by the due-date index come with their due dates together.
        if (m_last != m_dates.end() && m_last->first == key)
            return &m_last->second;
        m_last = m_dates.find(key);
        if (m_last == m_dates.end()) {
            const QString iso = QString::fromUtf8(stored);
            m_last =
                m_dates
                    .emplace(std::string(key), DueDate{dates::isoToText(iso), dates::fromIso(iso),
                                                       hasDateShape(stored)})
                    .first;
        }
        return &m_last->second;
    }

    // Numbers the dates in their order from 1, for a quick comparison of rows.
    void rank() {
        std::uint32_t place = 1;
        for (auto& [stored, date] : m_dates)
            date.rank = place++;
    }

private:
    std::map<std::string, DueDate, std::less<>> m_dates;
    std::map<std::string, DueDate, std::less<>>::iterator m_last = m_dates.end();
};

// The texts of one read that repeat from row to row (job types, departments, component
// and counter numbers, due hours), each distinct one made once and shared: fewer texts to
// make now and to free when the list is filled again. Asked five times a row, so an open
// table with a cheap hash rather than a map of nodes.
class SharedTexts {
public:
    SharedTexts() : m_slots(64) {}

    QString of(QByteArrayView stored) {
        if (stored.isNull()) // NULL, as RowReader::text reads it
            return QString();
        const std::string_view key(stored.data(), std::size_t(stored.size()));
        const std::size_t hash = hashOf(key);
        Slot* slot = find(key, hash);
        if (!slot->used) {
            if (2 * (m_used + 1) > m_slots.size()) {
                grow();
                slot = find(key, hash);
            }
            *slot = Slot{true, hash, std::string(key), QString::fromUtf8(stored)};
            ++m_used;
        }
        return slot->text;
    }

    // An INTEGER as SQLite writes it, without asking SQLite to convert it.
    QString ofInteger(qint64 stored) {
        char digits[24];
        const char* end = std::to_chars(std::begin(digits), std::end(digits), stored).ptr;
        return of(QByteArrayView(digits, end - digits));
    }

private:
    struct Slot {
        bool used = false;
        std::size_t hash = 0;
        std::string stored;
        QString text;
    };

    // The first and last eight bytes and the length: the texts are short, and two that
    // differ only in between still compare unequal, only after a longer probe.
    static std::size_t hashOf(std::string_view key) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (key.size() >= 8) {
            std::memcpy(&head, key.data(), 8);
            std::memcpy(&tail, key.data() + key.size() - 8, 8);
        } else {
            for (const char c : key)
                head = head << 8 | std::uint8_t(c);
        }
        const std::uint64_t mixed = (head ^ std::rotl(tail, 29) ^ key.size()) * 0x9E3779B97F4A7C15u;
        return std::size_t(mixed ^ (mixed >> 32));
    }

    Slot* find(std::string_view key, std::size_t hash) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
            Slot& slot = m_slots[index];
            if (!slot.used || (slot.hash == hash && slot.stored == key))
                return &slot;
        }
    }

    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (Slot& slot : old) {
            if (slot.used)
                *find(slot.stored, slot.hash) = std::move(slot);
        }
    }

    std::vector<Slot> m_slots; // a power of two, at most half used
    std::size_t m_used = 0;
};

// A number as an unsigned integer in the same order, never 0, which stands for NULL
// (SQLite stores no NaN). Zero of either sign compares equal, as in SQLite.
std::uint64_t orderOf(double number) {
    const auto bits = std::bit_cast<std::uint64_t>(number == 0 ? 0.0 : number);
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}

// What a row's place in the due order comes from, kept beside the rows as read.
struct DueKey {
    const DueDate* dueDate = nullptr; // none for NULL
    std::uint64_t dueHours = 0;       // orderOf the due hours; 0 for NULL
};

// What ORDER BY ForfDato, GangTForfall, ID compares, as integers that sort quickly.
struct DueOrder {
    std::uint32_t date;  // the due date's rank; 0 for none, as SQLite puts NULL first
    std::uint64_t hours; // as DueKey::dueHours
    qint64 id;
    std::size_t index;

    bool operator<(const DueOrder& other) const {
        return std::tie(date, hours, id) < std::tie(other.date, other.hours, other.id);
    }
};

// Read straight from SQLite: a QVariant per value would cost more than filling the
// results window with the rows.
Status readRows(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                DueDates& dueDates, JobList& rows, std::vector<DueKey>& keys) {
    SharedTexts shared;
    return sql::forEachRow(db, text, params, [&](const sql::RowReader& value) {
        const QByteArrayView storedDate = value.utf8(5); // a null view for NULL
        const DueDate* dueDate = storedDate.isNull() ? nullptr : dueDates.of(storedDate);
        if (!(dueDate && dueDate->dateShaped) && value.integer(9) != 0)
            return;
        DueKey key;
        Job& row = rows.emplace_back();
        row.id = value.integer(0);
        row.component = shared.of(value.utf8(1));
        row.type = shared.of(value.utf8(2));
        row.name = value.text(3);
        row.department = shared.of(value.utf8(4));
        if (dueDate) {
            key.dueDate = dueDate;
            row.dueDateText = dueDate->shown;
            row.due.dueDate = dueDate->day;
        }
        if (value.isInteger(6)) {
            const qint64 hours = value.integer(6);
            key.dueHours = orderOf(double(hours));
            row.dueHoursText = shared.ofInteger(hours);
            row.due.dueHours = int(hours);
        } else if (!value.isNull(6)) {
            key.dueHours = orderOf(value.number(6));
            row.dueHoursText = shared.of(value.utf8(6));
            row.due.dueHours = int(value.integer(6));
        }
        row.due.isDateJob = value.integer(7) != 0;
        row.counter = shared.of(value.utf8(8));
        keys.push_back(key);
    });
}

enum class RowOrder { AsRead, ByDue };

Result<JobList> readRows(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                         RowOrder order) {
    DueDates dueDates;
    JobList read;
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
            {key.dueDate ? key.dueDate->rank : 0, key.dueHours, read[qsizetype(index)].id, index});
    }
    std::sort(sorted.begin(), sorted.end());
    // Put in order in place, one cycle of the permutation at a time: a second list of
    // jobs costs more to allocate and free than reading them.
    Job* jobs = read.data();
    std::vector<bool> placed(sorted.size());
    for (std::size_t start = 0; start < sorted.size(); ++start) {
        if (placed[start])
            continue;
        Job held = std::move(jobs[start]);
        for (std::size_t position = start;;) {
            const std::size_t source = sorted[position].index;
            placed[position] = true;
            if (source == start) {
                jobs[position] = std::move(held);
                break;
            }
            jobs[position] = std::move(jobs[source]);
            position = source;
        }
    }
    return read;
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

Result<JobList> RunTodaysExpiredQuery(const QSqlDatabase& db, const QDate& today) {
    return readRows(db, TodaysExpiredStatement(), {dates::isoDayEnd(today)}, RowOrder::ByDue);
}

Result<JobList> RunExpiredSearch(const QSqlDatabase& db, const ExpiredSearch& search,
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
        params << dates::isoDayEnd(search.dueOnOrBefore);
    }
    return readRows(db,
                    QStringLiteral("SELECT %1 FROM Jobber AS jobb WHERE %2 ORDER BY jobb.ID")
                        .arg(kColumns.arg(search.dueHoursAtMost ? kByHours : kByDate),
                             conditions.join(QStringLiteral(" AND "))),
                    params, RowOrder::AsRead);
}
