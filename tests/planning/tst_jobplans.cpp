// Plans read from a register: the estimates and statuses of listed jobs, and the list of
// jobs due soon in its order.
#include "PlanRegister.h"
#include "TestEnvironment.h"
#include "jobs/JobStore.h"
#include "planning/JobPlans.h"
#include "runhours/CounterStore.h"

#include <QTest>

using planning::DueStatus;

namespace {

// The plans of stored jobs, their facts read as a list reads them.
Result<QHash<qint64, planning::JobPlan>> plansOf(const QSqlDatabase& db, const QList<qint64>& ids,
                                                 const QDate& today) {
    JobList listed;
    for (qint64 id : ids) {
        const Result<std::optional<Job>> job = jobs::load(db, id);
        if (!job || !*job)
            qFatal("job %lld not read", id);
        listed << **job;
    }
    const Result<QList<planning::JobPlan>> plans =
        planning::planJobs(db, listed, today, planning::PlanSettings());
    if (!plans)
        return plans.status();
    if (plans->size() != ids.size())
        qFatal("%lld plans for %lld jobs", qint64(plans->size()), qint64(ids.size()));
    QHash<qint64, planning::JobPlan> byId;
    for (qsizetype i = 0; i < ids.size(); ++i)
        byId.insert(ids[i], plans->at(i));
    return byId;
}

} // namespace

class TestJobPlans : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kPlanToday); }

    void plansOfListedJobs() {
        PlanRegister reg;
        const Result<QHash<qint64, planning::JobPlan>> plans =
            plansOf(reg.t.db(), reg.ids.values(), kPlanToday);
        QVERIFY(plans);
        QCOMPARE(plans->size(), reg.ids.size());
        const QList<std::tuple<const char*, DueStatus, QString>> expected = {
            {"date overdue", DueStatus::Overdue, ""},
            {"date 14th day", DueStatus::DueSoon, ""},
            {"date 15th day", DueStatus::NotDue, ""},
            {"hours reached", DueStatus::Overdue, "\u2248 15.03.2026"},
            {"hours in 14 days", DueStatus::DueSoon, "\u2248 29.03.2026"},
            {"hours in 16 days", DueStatus::NotDue, "\u2248 31.03.2026"},
            {"hours 40 to go, no rate", DueStatus::DueSoon, "no rate"},
            {"hours 51 to go, no rate", DueStatus::NotDue, "no rate"},
            {"no counter", DueStatus::NotDue, "no rate"},
            {"neither kind", DueStatus::NotDue, ""},
            // 0 to 100 in 10 days: 10 a day, 20 hours to go.
            {"link in other case", DueStatus::DueSoon, "\u2248 17.03.2026"},
        };
        for (const auto& [name, status, estimated] : expected) {
            const planning::JobPlan plan = plans->value(reg.ids.value(name));
            QVERIFY2(plan.status == status, name);
            QCOMPARE(plan.estimated, estimated);
        }
    }

    void dueSoonListInDateOrder() {
        PlanRegister reg;
        const Result<QList<planning::PlannedJob>> due =
            planning::jobsDueSoon(reg.t.db(), kPlanToday, planning::PlanSettings());
        QVERIFY(due);
        QStringList names;
        for (const planning::PlannedJob& job : *due)
            names << job.row.name;
        // Overdue and due soon only; by due or estimated date, the same day by hours still
        // to run, the job due by hours alone last.
        QCOMPARE(names, (QStringList{"A", "D", "K", "B", "E", "G"}));
        const planning::PlannedJob& first = due->first();
        QCOMPARE(first.row.dueDateText, QString("10.03.2026"));
        QCOMPARE(first.row.dueHoursText, QString("0"));
        QCOMPARE(first.row.component, QString("601.1"));
        QVERIFY(first.plan.status == DueStatus::Overdue);
    }

    // Rates are kept between lists only while the log stays as it was: a new reading, or a
    // reading marked as a mistake or unmarked, moves the estimate at once.
    void newReadingMovesTheEstimate() {
        PlanRegister reg;
        const qint64 job = reg.ids.value("hours in 14 days");
        QCOMPARE(plansOf(reg.t.db(), {job}, kPlanToday)->value(job).estimated,
                 QString("\u2248 29.03.2026"));
        const QString counter =
            reg.t.value("SELECT Id FROM Gangtimer WHERE CompNr = '601'").toString();
        QVERIFY(counters::updateReading(reg.t.db(), counter, 1400)); // 400 in 30 days
        const planning::JobPlan plan = plansOf(reg.t.db(), {job}, kPlanToday)->value(job);
        QCOMPARE(plan.estimated, QString("\u2248 18.03.2026"));
        QVERIFY(plan.status == DueStatus::DueSoon);
        // Marked, the reading leaves the rate (10 a day again), while the counter reads on.
        const qint64 logged = reg.t.value("SELECT max(Id) FROM GangtimerLogg").toLongLong();
        QVERIFY(counters::markMistake(reg.t.db(), logged, true));
        QCOMPARE(plansOf(reg.t.db(), {job}, kPlanToday)->value(job).estimated,
                 QString("\u2248 19.03.2026"));
        QVERIFY(counters::markMistake(reg.t.db(), logged, false));
        QCOMPARE(plansOf(reg.t.db(), {job}, kPlanToday)->value(job).estimated,
                 QString("\u2248 18.03.2026"));
        // Another day is another rate: the window moves with today.
        QCOMPARE(plansOf(reg.t.db(), {job}, kPlanToday.addDays(91))->value(job).estimated,
                 QString("no rate"));
    }

    // Wider limits take in more jobs; an empty register lists none.
    void dueSoonFollowsSettings() {
        PlanRegister reg;
        planning::PlanSettings wide;
        wide.dueSoonDays = 16;
        wide.dueSoonHours = 51;
        const Result<QList<planning::PlannedJob>> due =
            planning::jobsDueSoon(reg.t.db(), kPlanToday, wide);
        QVERIFY(due);
        QCOMPARE(due->size(), 9);
        TestDatabase empty;
        QCOMPARE(planning::jobsDueSoon(empty.db(), kPlanToday, planning::PlanSettings())->size(),
                 0);
    }
};

QTEST_MAIN(TestJobPlans)
#include "tst_jobplans.moc"
