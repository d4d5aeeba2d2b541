// Plans read from a register: the estimates and statuses of listed jobs, and the list of
// jobs due soon in its order.
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "planning/JobPlans.h"

#include <QTest>

using planning::DueStatus;

namespace {

const QDate kToday(2026, 3, 15);

QString day(int fromToday) {
    return dates::toIso(kToday.addDays(fromToday));
}

// Counter 601 runs 10 hours a day (1000 a month ago, 1300 today); 602 has one reading, so
// no rate; 603's jobs are linked in other letter case. One job of each kind and standing.
struct Register {
    TestDatabase t;
    QHash<QString, qint64> ids;

    Register() {
        RegisterBuilder r(t);
        r.counter("601", 1300);
        r.counter("602", 500);
        r.counter("60A", 100);
        for (const auto& [nr, hours, when] : {std::tuple{"601", 1000, -30},
                                              {"601", 1300, 0},
                                              {"602", 500, -3},
                                              {"60a", 0, -10},
                                              {"60A", 100, 0}})
            t.insert("GangtimerLogg", {"CompNr", "Idag", "Dato"}, {nr, hours, day(when)});
        ids["date overdue"] = r.calendarJob("601.1", "A", day(-5), 1, "Mnds");
        ids["date 14th day"] = r.calendarJob("601.1", "B", day(14), 1, "Mnds");
        ids["date 15th day"] = r.calendarJob("601.1", "C", day(15), 1, "Mnds");
        ids["hours reached"] = r.hourJob("601.1", "601", "D", 1300, 500);
        ids["hours in 14 days"] = r.hourJob("601.1", "601", "E", 1440, 500);
        ids["hours in 16 days"] = r.hourJob("601.1", "601", "F", 1460, 500);
        ids["hours 40 to go, no rate"] = r.hourJob("602.1", "602", "G", 540, 500);
        ids["hours 51 to go, no rate"] = r.hourJob("602.1", "602", "H", 551, 500);
        ids["no counter"] = r.hourJob("602.1", "0", "I", 10, 500);
        ids["neither kind"] = r.hourJob("601.1", "601", "J", 1200, 500, {{"IsDateJob", 1}});
        ids["link in other case"] = r.hourJob("60A.1", "60a", "K", 120, 50);
    }
};

} // namespace

class TestJobPlans : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kToday); }

    void plansOfListedJobs() {
        Register reg;
        const Result<QHash<qint64, planning::JobPlan>> plans =
            planning::planJobs(reg.t.db(), reg.ids.values() << 9999, kToday);
        QVERIFY(plans);
        QCOMPARE(plans->size(), reg.ids.size()); // a job that is not there has no plan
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
        Register reg;
        const Result<QList<planning::PlannedJob>> due = planning::jobsDueSoon(reg.t.db(), kToday);
        QVERIFY(due);
        QStringList names;
        for (const planning::PlannedJob& job : *due)
            names << job.row.jobbordre;
        // Overdue and due soon only; by due or estimated date, the same day by hours still
        // to run, the job due by hours alone last.
        QCOMPARE(names, (QStringList{"A", "D", "K", "B", "E", "G"}));
        const planning::PlannedJob& first = due->first();
        QCOMPARE(first.row.forfDato, QString("10.03.2026"));
        QCOMPARE(first.row.gangTForfall, QString("0"));
        QCOMPARE(first.row.underCompN, QString("601.1"));
        QVERIFY(first.plan.status == DueStatus::Overdue);
    }

    // Wider limits take in more jobs; an empty register lists none.
    void dueSoonFollowsSettings() {
        Register reg;
        planning::PlanSettings wide;
        wide.dueSoonDays = 16;
        wide.dueSoonHours = 51;
        const Result<QList<planning::PlannedJob>> due =
            planning::jobsDueSoon(reg.t.db(), kToday, wide);
        QVERIFY(due);
        QCOMPARE(due->size(), 9);
        TestDatabase empty;
        QCOMPARE(planning::jobsDueSoon(empty.db(), kToday)->size(), 0);
    }
};

QTEST_MAIN(TestJobPlans)
#include "tst_jobplans.moc"
