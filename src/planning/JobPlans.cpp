#include "planning/JobPlans.h"

#include "data/CaseFold.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "planning/ReadingLog.h"
#include "planning/RunningRate.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace planning {

namespace {

// What a counter tells its jobs: its reading and its running hours per day.
struct CounterState {
    QString number;
    std::optional<int> hours;
    std::optional<double> rate;
};

// The counters by number (compared without regard to case, as job links are), each
// with its reading; a counter's rate is read from its log the first time it is asked.
class Counters {
public:
    Counters(const QSqlDatabase& db, const QDate& today, const PlanSettings& settings)
        : m_db(db), m_today(today), m_settings(settings) {}

    Status load() {
        return sql::forEachTextRow(m_db,
                                   QStringLiteral("SELECT CompNr, max(Idag) FROM Gangtimer"
                                                  " WHERE CompNr IS NOT NULL GROUP BY CompNr"),
                                   2, [this](const QString* values) {
                                       CounterState state{values[0], std::nullopt, std::nullopt};
                                       bool ok = false;
                                       const int hours = values[1].toInt(&ok);
                                       if (ok)
                                           state.hours = hours;
                                       m_states.insert(foldCase(values[0]), state);
                                   });
    }

    QList<QString> keys() const { return m_states.keys(); }

    // Nothing for a link to no counter; the counter with its rate otherwise.
    Result<const CounterState*> of(const QString& link) {
        auto found = m_states.find(foldCase(link));
        if (found == m_states.end())
            return static_cast<const CounterState*>(nullptr);
        if (!m_rated.contains(found.key())) {
            const Result<QList<Reading>> log =
                readingsSince(m_db, found->number, m_today.addDays(-m_settings.rateDays));
            if (!log)
                return log.status();
            found->rate = hoursPerDay(*log, m_today, m_settings.rateDays);
            m_rated.insert(found.key());
        }
        return static_cast<const CounterState*>(&*found);
    }

private:
    QSqlDatabase m_db;
    QDate m_today;
    PlanSettings m_settings;
    QHash<QString, CounterState> m_states;
    QSet<QString> m_rated;
};

// The stored facts of one job that its plan needs.
struct JobFacts {
    JobDueState due;
    QString link; // HListGTID
};

JobFacts factsOf(const QString& isDateJob, const QString& dueHours, const QString& dueDate,
                 const QString& link) {
    JobFacts facts;
    facts.due.isDateJob = isDateJob.toInt() != 0; // empty reads as false
    facts.due.dueHours = dueHours.toInt();
    facts.due.dueDate = dates::fromIso(dueDate);
    facts.link = link;
    return facts;
}

struct Planned {
    JobPlan plan;
    std::optional<QDate> estimate;
    std::optional<qint64> remainingHours;
};

Result<Planned> plan(Counters& counters, const JobFacts& facts, const QDate& today,
                     const PlanSettings& settings) {
    Planned planned;
    std::optional<int> hours;
    if (isHourJob(facts.due)) {
        const Result<const CounterState*> counter = counters.of(facts.link);
        if (!counter)
            return counter.status();
        if (*counter) {
            hours = (*counter)->hours;
            if (hours) {
                planned.estimate =
                    estimatedDueDate(facts.due.dueHours, *hours, (*counter)->rate, today);
                planned.remainingHours = qint64(facts.due.dueHours) - *hours;
            }
        }
        planned.plan.estimated = estimateText(planned.estimate);
    }
    planned.plan.status = dueStatus(facts.due, hours, planned.estimate, today, settings);
    return planned;
}

const QString kRowColumns = QStringLiteral(
    "jobb.ID, jobb.UNDERCOMPN, jobb.JobbType, jobb.Jobbordre, jobb.Department, jobb.ForfDato,"
    " jobb.GangTForfall, jobb.IsDateJob, jobb.HListGTID");

// A day as ISO text for a bound, the largest stored day when it lies beyond.
QString dayBound(const QDate& today, qint64 days) {
    const QDate day = today.addDays(days);
    return dates::storable(day) ? dates::toIso(day) : QStringLiteral("9999-12-31~");
}

} // namespace

Result<QHash<qint64, JobPlan>> planJobs(const QSqlDatabase& db, const QList<qint64>& ids,
                                        const QDate& today, const PlanSettings& settings) {
    QHash<qint64, JobPlan> plans;
    if (ids.isEmpty())
        return plans;
    Counters counters(db, today, settings);
    if (Status status = counters.load(); !status)
        return status;
    // The ids travel as one bound JSON array, whatever their number.
    QStringList idTexts;
    idTexts.reserve(ids.size());
    for (qint64 id : ids)
        idTexts << QString::number(id);
    QList<std::pair<qint64, JobFacts>> jobs;
    if (Status status = sql::forEachTextRow(
            db,
            QStringLiteral("SELECT ID, IsDateJob, GangTForfall, ForfDato, HListGTID FROM Jobber"
                           " WHERE ID IN (SELECT value FROM json_each(?))"),
            {QLatin1Char('[') + idTexts.join(QLatin1Char(',')) + QLatin1Char(']')}, 5,
            [&jobs](const QString* values) {
                jobs.append(
                    {values[0].toLongLong(), factsOf(values[1], values[2], values[3], values[4])});
            });
        !status)
        return status;
    for (const auto& [id, facts] : jobs) {
        const Result<Planned> planned = plan(counters, facts, today, settings);
        if (!planned)
            return planned.status();
        plans.insert(id, planned->plan);
    }
    return plans;
}

Result<QList<PlannedJob>> jobsDueSoon(const QSqlDatabase& db, const QDate& today,
                                      const PlanSettings& settings) {
    Counters counters(db, today, settings);
    if (Status status = counters.load(); !status)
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
        const JobFacts facts = factsOf(values[7], values[6], values[5], values[8]);
        const Result<Planned> planned = plan(counters, facts, today, settings);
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
        Candidate candidate;
        candidate.job.row = {values[0].toLongLong(),
                             values[1],
                             values[2],
                             values[3],
                             values[4],
                             shownDate,
                             values[6]};
        candidate.job.plan = planned->plan;
        candidate.remaining = planned->remainingHours.value_or(0);
        if (isDateJob(facts.due))
            candidate.sortDay = facts.due.dueDate;
        else if (planned->estimate)
            candidate.sortDay = *planned->estimate;
        else if (planned->plan.status == DueStatus::Overdue)
            candidate.sortDay = today;
        candidates.append(std::move(candidate));
    };

    // Calendar jobs due up to DueSoonDays ahead, on the ForfDato index; the same date
    // tests as the expired-jobs query.
    if (Status status = sql::forEachTextRow(
            db,
            QStringLiteral("SELECT %1 FROM Jobber AS jobb WHERE jobb.ForfDato >= '0000'"
                           " AND jobb.ForfDato < ?"
                           " AND jobb.ForfDato GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
                           " AND jobb.IsDateJob <> 0 AND coalesce(jobb.GangTForfall, 0) = 0")
                .arg(kRowColumns),
            {dayBound(today, qint64(settings.dueSoonDays) + 1)}, 9, takeRow);
        !status)
        return status;
    if (!rowStatus)
        return rowStatus;

    // Running-hour jobs of each counter up to the hours it runs in DueSoonDays (or
    // DueSoonHours, whichever is more), on the (HListGTID, GangTForfall) index; the status
    // decides which of them are due soon.
    for (const QString& key : counters.keys()) {
        const Result<const CounterState*> counter = counters.of(key);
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
                    .arg(kRowColumns),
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
