#include "planning/JobPlans.h"

#include "data/CaseFold.h"
#include "data/DataVersion.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "planning/DueEstimate.h"
#include "planning/RateCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace planning {

namespace {

// What a counter tells its jobs: its reading and its running hours per day.
struct CounterState {
    QString number; // as its row spells it
    std::optional<int> hours;
    std::optional<double> rate;
    bool rated = false;
};

// What the plan of a job from the due-soon reads (kRowColumns) looks at; empty texts (NULL)
// read as false, 0 and no date.
Job dueFactsOf(const QString* values) {
    Job job;
    job.id = values[0].toLongLong();
    job.due = {values[7].toInt() != 0, values[6].toInt(), dates::fromIso(values[5])};
    job.counter = values[8];
    return job;
}

// Counters with their readings and rates, kept from one list to the next while the
// register stays as it was: the Jobs tab is filled again at every step through the tree,
// and reading a counter costs more than planning its jobs.
struct KnownCounters {
    sql::DataVersion version;
    QDate today;
    int rateDays = 0;
    QHash<QString, CounterState> counters;
    bool loaded = false;
};

KnownCounters& knownCounters() {
    static KnownCounters known;
    return known;
}

struct Planned {
    JobPlan plan;
    std::optional<QDate> estimate;
    std::optional<qint64> remainingHours;
};

// Plans jobs on one day: the counters by number (compared without regard to case, as job
// links are) with their readings, each counter's rate read from its log the first time a
// job asks for it.
class Planner {
public:
    Planner(const QSqlDatabase& db, const QDate& today, const PlanSettings& settings)
        : m_db(db), m_today(today), m_settings(settings), m_version(sql::dataVersion(db)) {
        const KnownCounters& known = knownCounters();
        if (m_version && known.version == *m_version && known.today == today &&
            known.rateDays == settings.rateDays) {
            m_counters = known.counters;
            m_loaded = known.loaded;
        }
    }

    ~Planner() {
        if (m_version)
            knownCounters() = {*m_version, m_today, m_settings.rateDays, m_counters, m_loaded};
    }

    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    // A counter's reading is the greatest Idag of the rows with its number; grouped here,
    // since grouping by the collation costs a call per comparison.
    Status loadCounters() {
        m_loaded = true;
        return readCounters(
            QStringLiteral("SELECT CompNr, Idag FROM Gangtimer WHERE CompNr IS NOT NULL"), {});
    }

    QList<QString> counterKeys() const { return m_counters.keys(); }

    // Nothing for a link to no counter; the counter with its rate otherwise. Without
    // loadCounters, each counter is read when a job first names it: a Jobs tab names one
    // or two.
    Result<const CounterState*> counter(const QString& link) {
        // Lists name the same counter row after row.
        if (m_lastCounter && link == m_lastLink)
            return *m_lastCounter;
        m_lastCounter.reset();
        const QString key = foldCase(link);
        auto found = m_counters.find(key);
        if (found == m_counters.end() && !m_loaded) {
            if (Status status = loadCounter(link); !status)
                return status;
            found = m_counters.find(key);
            if (found == m_counters.end()) // no counter: asked once, never rated
                found = m_counters.insert(key, CounterState{{}, std::nullopt, std::nullopt, true});
        }
        m_lastLink = link;
        if (found == m_counters.end()) {
            m_lastCounter = nullptr;
            return *m_lastCounter;
        }
        if (!found->rated) {
            if (!m_stamp) {
                const Result<QString> stamp = logStamp(m_db);
                if (!stamp)
                    return stamp.status();
                m_stamp = *stamp;
            }
            // The log spells the number as the counter row does, trimmed.
            const Result<std::optional<double>> rate =
                cachedRate(m_db, found->number.trimmed(), m_today, m_settings.rateDays, *m_stamp);
            if (!rate)
                return rate.status();
            found->rate = *rate;
            found->rated = true;
        }
        m_lastCounter = &*found;
        return *m_lastCounter;
    }

    Result<Planned> plan(const Job& facts) {
        Planned planned;
        std::optional<int> hours;
        if (jobKind(facts.due) == JobKind::RunningHours) {
            const Result<const CounterState*> found = counter(facts.counter);
            if (!found)
                return found.status();
            if (*found && (*found)->hours) {
                hours = (*found)->hours;
                planned.estimate =
                    estimatedDueDate(facts.due.dueHours, *hours, (*found)->rate, m_today);
                planned.remainingHours = qint64(facts.due.dueHours) - *hours;
            }
            planned.plan.estimated = shownEstimate(planned.estimate);
        }
        planned.plan.status = dueStatus(facts.due, hours, planned.estimate, m_today, m_settings);
        return planned;
    }

private:
    Status loadCounter(const QString& link) {
        return readCounters(QStringLiteral("SELECT CompNr, Idag FROM Gangtimer WHERE CompNr = ?"),
                            {link});
    }

    Status readCounters(const QString& text, const QVariantList& params) {
        m_lastCounter.reset(); // the counters move as they are added to
        return sql::forEachTextRow(m_db, text, params, 2, [this](const QString* values) {
            CounterState& state = m_counters[foldCase(values[0])];
            if (state.number.isNull())
                state.number = values[0];
            bool ok = false;
            const int hours = values[1].toInt(&ok);
            if (ok && (!state.hours || hours > *state.hours))
                state.hours = hours;
        });
    }

    // Estimates share few days and lists are filled again and again: each day is
    // formatted once while the date format stays.
    QString shownEstimate(const std::optional<QDate>& estimate) {
        static QString format;
        static QHash<qint64, QString> texts;
        if (!m_formatChecked) {
            m_formatChecked = true;
            if (const QString now = dates::format(); now != format) {
                format = now;
                texts.clear();
            }
        }
        QString& text = texts[estimate ? estimate->toJulianDay() : 0];
        if (text.isNull())
            text = estimateText(estimate);
        return text;
    }

    QSqlDatabase m_db;
    QDate m_today;
    PlanSettings m_settings;
    std::optional<sql::DataVersion> m_version;
    QHash<QString, CounterState> m_counters;
    bool m_loaded = false;
    std::optional<QString> m_stamp;
    bool m_formatChecked = false;
    QString m_lastLink;
    std::optional<const CounterState*> m_lastCounter; // the counter of m_lastLink
};

// The columns of a listed job, then the link to its counter (%1).
const QString kRowColumns = QStringLiteral(
    "jobb.ID, jobb.UNDERCOMPN, jobb.JobbType, jobb.Jobbordre, jobb.Department, jobb.ForfDato,"
    " jobb.GangTForfall, jobb.IsDateJob, %1");

// A day as ISO text for a bound, the largest stored day when it lies beyond.
QString dayBound(const QDate& today, qint64 days) {
    const QDate day = today.addDays(days);
    return dates::storable(day) ? dates::toIso(day) : QStringLiteral("9999-12-31~");
}

} // namespace

Result<QList<JobPlan>> planJobs(const QSqlDatabase& db, const JobList& jobs, const QDate& today,
                                const PlanSettings& settings) {
    QList<JobPlan> plans;
    if (jobs.isEmpty())
        return plans;
    plans.reserve(jobs.size());
    Planner planner(db, today, settings);
    for (const Job& job : jobs) {
        const Result<Planned> planned = planner.plan(job);
        if (!planned)
            return planned.status();
        plans.append(planned->plan);
    }
    return plans;
}

Result<QList<PlannedJob>> jobsDueSoon(const QSqlDatabase& db, const QDate& today,
                                      const PlanSettings& settings) {
    Planner planner(db, today, settings);
    if (Status status = planner.loadCounters(); !status)
        return status;

    struct Candidate {
        PlannedJob job;
        QDate sortDay;
        qint64 remaining;
    };
    QList<Candidate> candidates;
    QHash<QString, QString> shownDates;
    Status rowStatus = Status::success();
    auto takeRow = [&](const QString* values) {
        if (!rowStatus)
            return;
        Job job = dueFactsOf(values);
        const Result<Planned> planned = planner.plan(job);
        if (!planned) {
            rowStatus = planned.status();
            return;
        }
        if (planned->plan.status == DueStatus::NotDue)
            return;
        // Due dates repeat; each is formatted once.
        QString shownDate;
        if (!values[5].isNull()) {
            QString& shown = shownDates[values[5]];
            if (shown.isNull())
                shown = dates::isoToText(values[5]);
            shownDate = shown;
        }
        job.component = values[1];
        job.type = values[2];
        job.name = values[3];
        job.department = values[4];
        job.dueDateText = shownDate;
        job.dueHoursText = values[6];
        Candidate candidate;
        candidate.job.row = std::move(job);
        candidate.job.plan = planned->plan;
        candidate.remaining = planned->remainingHours.value_or(0);
        if (jobKind(candidate.job.row.due) == JobKind::Calendar)
            candidate.sortDay = candidate.job.row.due.dueDate;
        else if (planned->estimate)
            candidate.sortDay = *planned->estimate;
        else if (planned->plan.status == DueStatus::Overdue)
            candidate.sortDay = today;
        candidates.append(std::move(candidate));
    };

    // Calendar jobs due up to DueSoonDays ahead, on the ForfDato index; the same date
    // tests as the expired-jobs query. They need no counter, so the link is not read.
    if (Status status = sql::forEachTextRow(
            db,
            QStringLiteral("SELECT %1 FROM Jobber AS jobb WHERE jobb.ForfDato >= '0000'"
                           " AND jobb.ForfDato < ?"
                           " AND jobb.ForfDato GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
                           " AND jobb.IsDateJob <> 0 AND coalesce(jobb.GangTForfall, 0) = 0")
                .arg(kRowColumns.arg(QStringLiteral("NULL"))),
            {dayBound(today, qint64(settings.dueSoonDays) + 1)}, 9, takeRow);
        !status)
        return status;
    if (!rowStatus)
        return rowStatus;

    // Running-hour jobs of each counter up to the hours it runs in DueSoonDays (or
    // DueSoonHours, whichever is more), on the (HListGTID, GangTForfall) index; the status
    // decides which of them are due soon.
    for (const QString& key : planner.counterKeys()) {
        const Result<const CounterState*> counter = planner.counter(key);
        if (!counter)
            return counter.status();
        if (!(*counter)->hours)
            continue;
        double ahead = settings.dueSoonHours;
        if ((*counter)->rate)
            ahead = std::max(ahead, std::ceil(*(*counter)->rate * (settings.dueSoonDays + 1.0)));
        const double bound =
            std::min(double(*(*counter)->hours) + ahead, double(std::numeric_limits<int>::max()));
        if (Status status = sql::forEachTextRow(
                db,
                QStringLiteral("SELECT %1 FROM Jobber AS jobb WHERE jobb.HListGTID = ?"
                               " AND jobb.GangTForfall > 0 AND jobb.GangTForfall <= ?"
                               " AND coalesce(jobb.IsDateJob, 0) = 0")
                    .arg(kRowColumns.arg(QStringLiteral("jobb.HListGTID"))),
                {(*counter)->number, qint64(bound)}, 9, takeRow);
            !status)
            return status;
        if (!rowStatus)
            return rowStatus;
    }

    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.sortDay.isValid() != b.sortDay.isValid())
                             return a.sortDay.isValid();
                         if (a.sortDay != b.sortDay)
                             return a.sortDay < b.sortDay;
                         if (a.remaining != b.remaining)
                             return a.remaining < b.remaining;
                         return a.job.row.id < b.job.row.id;
                     });
    QList<PlannedJob> jobs;
    jobs.reserve(candidates.size());
    for (Candidate& candidate : candidates)
        jobs.append(std::move(candidate.job));
    return jobs;
}

} // namespace planning
