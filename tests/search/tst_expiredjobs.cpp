// The expired-jobs queries against the expiry rule, the search kinds, the dialog checks
// and the history filter.
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "jobs/JobRules.h"
#include "jobs/JobStore.h"
#include "runhours/TRunningHourFinder.h"
#include "search/ExpiredJobs.h"
#include "search/ExpiredSearchCheck.h"
#include "search/HistoryFilter.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

namespace {

// The fixed day that every expectation in this file counts from; initTestCase pins the environment
// to it, so "due today" means 2026-03-15 and the default history window starts 180 days earlier.
const QDate kToday(2026, 3, 15);

// One row for the Jobber table, filled by aggregate order: name, isDateJob, forfDato,
// gangTForfall, then counter, type and department. The QVariant fields let a case store null,
// empty text, a number or odd text. The defaults (counter "0", type "Kon", department "M") let a
// case set only what it tests.
struct JobSpec {
    const char* name;
    QVariant isDateJob;
    QVariant forfDato;
    QVariant gangTForfall;
    QString counter = QStringLiteral("0");
    QString type = QStringLiteral("Kon");
    QString department = QStringLiteral("M");
};

// Stores job.counter in HListGTID, which is the column the running-hour branch seeks on. Every
// other column is fixed. The new row's ID is read back as max(ID), so this relies on each insert
// getting the greatest ID so far.
qint64 insertJob(TestDatabase& t, const JobSpec& job) {
    t.insert("Jobber",
             {"UNDERCOMPN", "CompNr", "HListGTID", "IsDateJob", "JobbType", "Jobbordre",
              "Department", "ForfDato", "AarMnd", "GangTForfall", "IntrvDato", "IntrvGangTimer"},
             {"601.2", "601", job.counter, job.isDateJob, job.type, job.name, job.department,
              job.forfDato, "Mnds", job.gangTForfall, 1, 500});
    return t.value("SELECT max(ID) FROM Jobber").toLongLong();
}

// Adds one Gangtimer reading for a counter number. The same number may be added more than once,
// and the hours may be null.
void counter(TestDatabase& t, const QString& number, const QVariant& hours) {
    t.insert("Gangtimer", {"CompNr", "Idag"}, {number, hours});
}

// Turns a query result into its job names. On an error result it records a failure with the
// result's message and returns an empty list. qFail does not stop the calling slot, so that slot's
// later comparisons then run against the empty list.
QStringList names(const Result<JobList>& rows) {
    if (!rows) {
        QTest::qFail(qPrintable(rows.message()), __FILE__, __LINE__);
        return {};
    }
    QStringList result;
    for (const Job& row : *rows)
        result << row.name;
    return result;
}

// The rule as the job windows apply it to the stored row.
bool ruleSaysExpired(TestDatabase& t, qint64 id) {
    // A load error or a missing row aborts the whole run with qFatal, because the expectation for
    // that job could not be checked.
    const Result<std::optional<Job>> job = jobs::load(t.db(), id);
    if (!job || !*job)
        qFatal("job %lld not read", id);
    // valueOr(std::nullopt) turns a failed counter look-up into "no reading", so a lookup error is
    // judged like a counter with no hours.
    return IsJobExpired(
        (*job)->due, kToday,
        TRunningHourFinder(t.db()).CounterHours((*job)->counter).valueOr(std::nullopt));
}

} // namespace

// Each slot that touches data builds its own TestDatabase, so no rows carry over from one slot to
// the next.
class TestExpiredJobs : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot.
    void initTestCase() { pinTestEnvironment(kToday); }

    // Each case is checked two ways against the same expected set: once through the rule on the
    // stored row and once through the SQL query. For example, "reading equals due hours" has due
    // hours 1000 and counter 601 reads 1000, so it is listed. "Reading one below" compares 1000
    // with 602's reading of 999, so it is not. "Greatest of two readings" compares 700 with 604's
    // larger reading of 800; the 600 reading alone would not reach it.
    void todaysQueryAgreesWithTheRule() {
        TestDatabase t;
        counter(t, "601", 1000);
        counter(t, "602", 999);
        counter(t, "603", 0);
        counter(t, "604", 600); // two rows for one counter: the greatest reading counts
        counter(t, "604", 800);
        counter(t, "605", QVariant()); // a counter without a reading
        const QVariant null;
        // The expected set pins several edge cases. A calendar job with due hours 500 is not
        // listed even though its date is past. A null IsDateJob makes the row behave as an hours
        // job. A malformed or non-text due date is never expired. Midnight tomorrow is not today.
        const JobSpec cases[] = {
            {"due today", 1, "2026-03-15", 0},
            {"due today, with a time", 1, "2026-03-15 23:30:00", 0},
            {"due yesterday", 1, "2026-03-14", 0},
            {"due tomorrow", 1, "2026-03-16", 0},
            {"due tomorrow at midnight", 1, "2026-03-16 00:00:00", 0},
            {"calendar, no due date", 1, null, 0},
            {"calendar, empty due date", 1, "", 0},
            {"calendar, due date in another format", 1, "14.03.2026", 0},
            {"calendar, due date unpadded", 1, "2026-3-1", 0},
            {"calendar, due date a number", 1, 20260301, 0},
            {"calendar, due hours empty", 1, "2026-03-01", null},
            {"calendar, IsDateJob empty", null, "2026-03-01", 0},
            {"calendar with due hours", 1, "2026-03-01", 500, "601"},
            {"reading equals due hours", 0, null, 1000, "601"},
            {"reading one below", 0, null, 1000, "602"},
            {"reading above", 0, null, 999, "601"},
            {"no counter", 0, null, 1, "0"},
            {"counter deleted", 0, null, 1, "609"},
            {"counter reads 0", 0, null, 1, "603"},
            {"counter without reading", 0, null, 1, "605"},
            {"greatest of two readings", 0, null, 700, "604"},
            {"IsDateJob empty, hours reached", null, null, 500, "601"},
            {"hours job with due hours 0", 0, null, 0, "601"},
            {"hours job with a stray due text", 0, "someday", 1000, "601"},
        };
        // Exactly these nine names must be expired. Every other case must be absent both from the
        // rule's verdict and from the query's list.
        const QSet<QString> expected = {"due today",
                                        "due today, with a time",
                                        "due yesterday",
                                        "calendar, due hours empty",
                                        "reading equals due hours",
                                        "reading above",
                                        "greatest of two readings",
                                        "IsDateJob empty, hours reached",
                                        "hours job with a stray due text"};
        // Keyed by job name, so the case names must stay unique.
        QHash<QString, qint64> ids;
        for (const JobSpec& job : cases)
            ids.insert(job.name, insertJob(t, job));

        const QStringList listed = names(RunTodaysExpiredQuery(t.db(), kToday));
        for (const JobSpec& job : cases) {
            const bool want = expected.contains(job.name);
            QVERIFY2(ruleSaysExpired(t, ids.value(job.name)) == want, job.name);
            QVERIFY2(listed.contains(job.name) == want, job.name);
        }
        // Each case is already checked by name; the size comparison also catches a job listed
        // twice.
        QCOMPARE(listed.size(), expected.size());
    }

    void todaysQueryOrdersHoursJobsFirstThenByDueValue() {
        TestDatabase t;
        // A reading of 5000 puts both hours jobs past their due hours, so only the order is under
        // test. The jobs are inserted out of order on purpose.
        counter(t, "601", 5000);
        insertJob(t, {"cal 14", 1, "2026-03-14", 0});
        insertJob(t, {"rh 900", 0, QVariant(), 900, "601"});
        insertJob(t, {"cal 01", 1, "2026-03-01", 0});
        insertJob(t, {"rh 100", 0, QVariant(), 100, "601"});
        const Result<JobList> rows = RunTodaysExpiredQuery(t.db(), kToday);
        // In SQLite ascending order NULL sorts before any text. That is why the hours jobs, which
        // have no ForfDato, come first, ordered by due hours (100 before 900). The calendar jobs
        // follow by date text.
        QCOMPARE(names(rows), QStringList({"rh 100", "rh 900", "cal 01", "cal 14"}));
        // The list shows the due date in the user's format and the due hours as stored.
        QCOMPARE(rows->at(0).dueDateText, QString());
        QCOMPARE(rows->at(0).dueHoursText, QString("100"));
        // The calendar job's stored "2026-03-01" comes back formatted as dd.MM.yyyy, while its due
        // hours keep the stored 0.
        QCOMPARE(rows->at(2).dueDateText, QString("01.03.2026"));
        QCOMPARE(rows->at(2).dueHoursText, QString("0"));
    }

    // The rows are put in order outside SQLite; the order must be the one SQLite's own
    // ORDER BY ForfDato, GangTForfall, ID gives, NULLs, times of day and ties included.
    void todaysQueryOrderMatchesSqlite() {
        // The rows cover SQLite's text ordering. "2025-12-31T23:59" sorts before any 2026 date.
        // "2026-03-01" sorts before "2026-03-01 12:00". A null GangTForfall sorts before 0. 250.5
        // sorts numerically before 300. "Rh dated" sorts among the calendar rows by its date text.
        // Equal keys fall back to ID, which is insertion order.
        TestDatabase t;
        counter(t, "601", 5000);
        counter(t, "602", 300);
        insertJob(t, {"cal noon", 1, "2026-03-01 12:00", 0});
        insertJob(t, {"cal plain", 1, "2026-03-01", 0});
        insertJob(t, {"cal null hours", 1, "2026-03-01", QVariant()});
        insertJob(t, {"cal tie", 1, "2026-03-01", 0});
        insertJob(t, {"rh dated", 0, "2026-02-01", 200, "601"});
        insertJob(t, {"rh 300", 0, QVariant(), 300, "602"});
        insertJob(t, {"rh 300 again", 0, QVariant(), 300, "601"});
        insertJob(t, {"rh 250.5", 0, QVariant(), 250.5, "601"});
        insertJob(t, {"cal 2025", 1, "2025-12-31T23:59", 0});
        QStringList expected;
        QSqlQuery query(t.db());
        // The statement is run with the day after kToday as its only parameter. ORDER BY takes
        // 1-based column positions, so 6, 7 and 1 are query.value(5), value(6) and value(0), and
        // the name is read from value(3).
        QVERIFY(sql::exec(query, TodaysExpiredStatement() + " ORDER BY 6, 7, 1", {"2026-03-16"}));
        while (query.next())
            expected << query.value(3).toString();
        // All nine rows are expected: 601 reads 5000 and 602 reads exactly 300. A shorter list
        // would mean the reference query itself dropped a case.
        QCOMPARE(expected.size(), 9);
        QCOMPARE(names(RunTodaysExpiredQuery(t.db(), kToday)), expected);
    }

    // No full scan of the job table and no look-up of a job's row: the calendar branch
    // ranges over the due-date index, the running-hour branch seeks each counter's jobs on
    // (HListGTID, GangTForfall), and both indexes hold every column the list shows.
    void todaysQueryUsesTheIndexes() {
        TestDatabase t;
        QSqlQuery plan(t.db());
        // Each EXPLAIN QUERY PLAN row carries its readable step in column 3. The steps are joined
        // so that one message shows the whole plan when a check fails.
        QVERIFY(sql::exec(plan, "EXPLAIN QUERY PLAN " + TodaysExpiredStatement(), {"2026-03-16"}));
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        const QString text = steps.join('\n');
        QVERIFY2(
            text.contains("SEARCH jobb USING COVERING INDEX ix_Jobber_ForfDato (ForfDato>? AND "
                          "ForfDato<?)"),
            qPrintable(text));
        QVERIFY2(text.contains("SEARCH jobb USING COVERING INDEX ix_Jobber_HListGTID_GangTForfall "
                               "(HListGTID=? AND GangTForfall>? AND GangTForfall<?)"),
                 qPrintable(text));
        // Both branches must appear as SEARCH steps on covering indexes. Any SCAN of the alias
        // jobb means a full pass over the table.
        QVERIFY2(!text.contains("SCAN jobb"), qPrintable(text));
    }

    // An invalid hours value means the row searches by date; otherwise the date column is ignored.
    // Expected names are listed sorted, except for TodaysExpired.
    void searchKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("hours"); // else the date
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected");
        using K = ExpiredFilterKind;
        const QDate d15(2026, 3, 15), d20(2026, 3, 20);
        QTest::newRow("all, by date") << int(K::AllJobTypes) << "" << QVariant() << d15
                                      << QStringList{"A Kla D 10.03", "E Kla M 15.03 10:00"};
        QTest::newRow("all, later date")
            << int(K::AllJobTypes) << "" << QVariant() << d20
            << QStringList{"A Kla D 10.03", "B Ser M 20.03", "E Kla M 15.03 10:00"};
        // The figure is the job's due hours, whatever its counter reads or IsDateJob says.
        QTest::newRow("all, by hours") << int(K::AllJobTypes) << "" << QVariant(500) << QDate()
                                       << QStringList{"C Ser E 400h", "F Ser D 500h"};
        QTest::newRow("certificates, hours 500")
            << int(K::CertificateJobs) << "" << QVariant(500) << QDate()
            << QStringList{"C Ser E 400h", "F Ser D 500h"};
        QTest::newRow("certificates, by date")
            << int(K::CertificateJobs) << "" << QVariant() << d20 << QStringList{"B Ser M 20.03"};
        QTest::newRow("department D, by date")
            << int(K::Department) << "D" << QVariant() << d20 << QStringList{"A Kla D 10.03"};
        QTest::newRow("department D, by hours") << int(K::Department) << "D" << QVariant(1000)
                                                << QDate() << QStringList{"F Ser D 500h"};
        // "D" exists but "d" finds nothing, so the department is compared case-sensitively; the
        // class rows below show the same for "Kla" and "kla".
        QTest::newRow("department compares exactly")
            << int(K::Department) << "d" << QVariant() << d20 << QStringList{};
        QTest::newRow("class Kla") << int(K::ClassJobs) << "Kla" << QVariant() << d15
                                   << QStringList{"A Kla D 10.03", "E Kla M 15.03 10:00"};
        QTest::newRow("typed class not a code")
            << int(K::ClassJobs) << "Xyz" << QVariant() << d20 << QStringList{};
        QTest::newRow("class compares exactly")
            << int(K::ClassJobs) << "kla" << QVariant() << d20 << QStringList{};
        // The quoted text is matched as a literal class code and finds nothing, so it cannot widen
        // the search.
        QTest::newRow("quote in the value stays a value")
            << int(K::ClassJobs) << "Kla' OR '1'='1" << QVariant() << d20 << QStringList{};
        // G, whose due text "01.03.2026" is not in the stored date form, is never found by date,
        // even with the latest bound.
        QTest::newRow("all, the last day that can be stored")
            << int(K::AllJobTypes) << "" << QVariant() << QDate(9999, 12, 31)
            << QStringList{"A Kla D 10.03", "B Ser M 20.03", "E Kla M 15.03 10:00",
                           "H Kla M 31.12.9999"};
        // The value, hours and date here would exclude rows if applied, yet the result is the same
        // as today's query in that query's order. C's 450 reading passes its 400, D's 600 is not
        // reached, and F (IsDateJob 1, no date, due hours 500) is left out.
        QTest::newRow("today's expired ignores the values")
            << int(K::TodaysExpired) << "D" << QVariant(1) << QDate(2000, 1, 1)
            << QStringList{"C Ser E 400h", "A Kla D 10.03", "E Kla M 15.03 10:00"};
    }

    void searchKinds() {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QVariant, hours);
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        TestDatabase t;
        // The one counter reads 450, which lies between C's 400 and D's 600.
        counter(t, "601", 450);
        insertJob(t, {"A Kla D 10.03", 1, "2026-03-10", 0, "0", "Kla", "D"});
        insertJob(t, {"B Ser M 20.03", 1, "2026-03-20", 0, "0", "Ser", "M"});
        insertJob(t, {"C Ser E 400h", 0, QVariant(), 400, "601", "Ser", "E"});
        insertJob(t, {"D Kon M 600h", 0, QVariant(), 600, "601", "Kon", "M"});
        insertJob(t, {"E Kla M 15.03 10:00", 1, "2026-03-15 10:00:00", 0, "0", "Kla", "M"});
        insertJob(t, {"F Ser D 500h", 1, QVariant(), 500, "601", "Ser", "D"});
        insertJob(t, {"G Kla D not a date", 1, "01.03.2026", 0, "0", "Kla", "D"});
        insertJob(t, {"H Kla M 31.12.9999", 1, "9999-12-31", 0, "0", "Kla", "M"});
        ExpiredSearch search;
        search.kind = ExpiredFilterKind(kind);
        search.filterValue = value;
        // dueHoursAtMost is set only for hours rows, while dueOnOrBefore is always assigned and
        // stays an invalid QDate on those rows.
        if (hours.isValid())
            search.dueHoursAtMost = hours.toInt();
        search.dueOnOrBefore = date;
        QStringList found = names(RunExpiredSearch(t.db(), search, kToday));
        // Only today's kind keeps its query order; the other kinds are sorted before comparing.
        if (search.kind != ExpiredFilterKind::TodaysExpired)
            found.sort(); // the search asks for no order
        QCOMPARE(found, expected);
    }

    // An empty message means the check passes, and then the last column is unused and set to 0.
    // Date text is trimmed, and must be a real day: "31.02.2026" fails with SetToday. Blank input
    // fails with Keep. Hours must be a whole number that fits in an int, otherwise Clear.
    void searchChecks_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dateShown");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("hoursText");
        QTest::addColumn<QString>("message"); // empty: passes
        QTest::addColumn<int>("fix");
        using K = ExpiredFilterKind;
        using Fix = FormProblem::Fix;
        QTest::newRow("date passes") << int(K::AllJobTypes) << true << " 20.03.2026 "
                                     << ""
                                     << "" << 0;
        QTest::newRow("not a day") << int(K::AllJobTypes) << true << "31.02.2026"
                                   << "" << kWrongExpireDateFormat << int(Fix::SetToday);
        QTest::newRow("bad date checked for every kind")
            << int(K::TodaysExpired) << true << "x"
            << "" << kWrongExpireDateFormat << int(Fix::SetToday);
        QTest::newRow("empty date") << int(K::Department) << true << "  "
                                    << "" << kEnterHoursOrDate << int(Fix::Keep);
        QTest::newRow("today's kind needs no date") << int(K::TodaysExpired) << true << ""
                                                    << ""
                                                    << "" << 0;
        QTest::newRow("hours pass") << int(K::AllJobTypes) << false << ""
                                    << " 500 "
                                    << "" << 0;
        QTest::newRow("hours empty") << int(K::AllJobTypes) << false << ""
                                     << "" << kEnterHoursOrDate << int(Fix::Keep);
        QTest::newRow("hours blanks") << int(K::ClassJobs) << false << ""
                                      << "   " << kEnterHoursOrDate << int(Fix::Keep);
        QTest::newRow("hours not a number") << int(K::AllJobTypes) << false << ""
                                            << "12a" << kWrongRunningHoursFormat << int(Fix::Clear);
        QTest::newRow("hours with a fraction")
            << int(K::AllJobTypes) << false << ""
            << "12.5" << kWrongRunningHoursFormat << int(Fix::Clear);
        QTest::newRow("hours beyond 32 bits")
            << int(K::AllJobTypes) << false << ""
            << "99999999999" << kWrongRunningHoursFormat << int(Fix::Clear);
    }

    // hoursShown is always the opposite of dateShown, so each row exercises one edit. A passing
    // hours row must yield 500. A passing date row must yield 20.03.2026. Today's kind with an
    // empty date is only checked for passing.
    void searchChecks() {
        QFETCH(int, kind);
        QFETCH(bool, dateShown);
        QFETCH(QString, dateText);
        QFETCH(QString, hoursText);
        QFETCH(QString, message);
        QFETCH(int, fix);
        ExpiredSearchForm form;
        form.kind = ExpiredFilterKind(kind);
        form.dateShown = dateShown;
        form.dateText = dateText;
        form.hoursShown = !dateShown;
        form.hoursText = hoursText;
        const auto checked = CheckExpiredSearch(form);
        if (message.isEmpty()) {
            QVERIFY(std::holds_alternative<ExpiredSearch>(checked));
            const ExpiredSearch& search = std::get<ExpiredSearch>(checked);
            if (!dateShown && form.kind != ExpiredFilterKind::TodaysExpired)
                QCOMPARE(search.dueHoursAtMost, std::optional<int>(500));
            else if (!dateText.isEmpty())
                QCOMPARE(search.dueOnOrBefore, QDate(2026, 3, 20));
            return;
        }
        QVERIFY(std::holds_alternative<FormProblem>(checked));
        const FormProblem& problem = std::get<FormProblem>(checked);
        QCOMPARE(problem.message, message);
        QCOMPARE(int(problem.fix), fix);
        // The reported field follows whichever edit is shown, for both date and hours problems.
        QCOMPARE(problem.field, QString(dateShown ? "DateEdit" : "RunningHoursEdit"));
    }

    // "All" means the filter carries no main-component range. A blank to copies from, and from "0"
    // or blank means every component even when to is set. With every field bad, the from date is
    // reported, so the fields are checked from date first. 4294967296 is 2^32, one beyond 32 bits.
    void historyFilterChecks_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("mainFrom");
        QTest::addColumn<QString>("mainTo");
        QTest::addColumn<QString>("failedField"); // empty: passes
        QTest::addColumn<QString>("range");       // "from..to", "from..", or "all"
        QTest::newRow("dates only") << "01.01.2026"
                                    << "15.03.2026"
                                    << ""
                                    << ""
                                    << ""
                                    << "all";
        QTest::newRow("one component") << "01.01.2026"
                                       << "15.03.2026"
                                       << "112"
                                       << "112"
                                       << ""
                                       << "112..112";
        QTest::newRow("blank to is from") << "01.01.2026"
                                          << "15.03.2026"
                                          << "112"
                                          << " "
                                          << ""
                                          << "112..112";
        QTest::newRow("from 0 is every component") << "01.01.2026"
                                                   << "15.03.2026"
                                                   << "0"
                                                   << "5"
                                                   << ""
                                                   << "all";
        QTest::newRow("blank from is every component") << "01.01.2026"
                                                       << "15.03.2026"
                                                       << ""
                                                       << "601"
                                                       << ""
                                                       << "all";
        QTest::newRow("bad from date first") << "32.01.2026"
                                             << "x"
                                             << "a"
                                             << "b"
                                             << "FromDateEdit"
                                             << "";
        QTest::newRow("empty to date") << "01.01.2026"
                                       << ""
                                       << ""
                                       << ""
                                       << "ToDateEdit"
                                       << "";
        QTest::newRow("sub component number") << "01.01.2026"
                                              << "15.03.2026"
                                              << "112.01"
                                              << ""
                                              << "MainCompFromEdit"
                                              << "";
        QTest::newRow("to not a number") << "01.01.2026"
                                         << "15.03.2026"
                                         << "112"
                                         << "11x"
                                         << "MainCompToEdit"
                                         << "";
        QTest::newRow("beyond 32 bits") << "01.01.2026"
                                        << "15.03.2026"
                                        << "4294967296"
                                        << ""
                                        << "MainCompFromEdit"
                                        << "";
    }

    // The expected message is derived from the field name: names ending in "DateEdit" get the date
    // message, the component edits get the component message.
    void historyFilterChecks() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, mainFrom);
        QFETCH(QString, mainTo);
        QFETCH(QString, failedField);
        QFETCH(QString, range);
        const auto checked = CheckHistoryFilter({from, to, mainFrom, mainTo});
        if (!failedField.isEmpty()) {
            QVERIFY(std::holds_alternative<FormProblem>(checked));
            const FormProblem& problem = std::get<FormProblem>(checked);
            QCOMPARE(problem.field, failedField);
            QCOMPARE(problem.message, failedField.endsWith("DateEdit") ? kWrongHistoryDateFormat
                                                                       : kWrongMainComponentFormat);
            return;
        }
        QVERIFY(std::holds_alternative<HistoryFilter>(checked));
        const HistoryFilter& filter = std::get<HistoryFilter>(checked);
        // from is compared with the date parsed from its text, while toText is kept exactly as
        // typed.
        QCOMPARE(filter.from, dates::fromText(from));
        QCOMPARE(filter.toText, to);
        QString shown = QStringLiteral("all");
        if (filter.mainComponents)
            shown = QString::number(filter.mainComponents->from) + ".." +
                    QString::number(filter.mainComponents->to);
        QCOMPARE(shown, range);
    }

    // 180 days back from 15.03.2026 is 16.09.2025: 14 days left in September, then 31, 30, 31, 31
    // and 28, then 15 in March, adds up to 180.
    void historyFilterDefaultsToTheLast180Days() {
        const HistoryFilterTexts texts = DefaultHistoryFilterTexts(kToday);
        QCOMPARE(texts.fromDate, QString("16.09.2025"));
        QCOMPARE(texts.toDate, QString("15.03.2026"));
        QVERIFY(texts.mainFrom.isEmpty() && texts.mainTo.isEmpty());
    }

    // add stores a history row whose UNDERCOMPN is the component number plus ".1", with DatoUFRT
    // as given.
    void historyFilterConditionSelectsTheRows() {
        TestDatabase t;
        const auto add = [&](const char* compNr, const char* done) {
            t.insert("Historikk", {"CompNr", "UNDERCOMPN", "DatoUFRT", "HvemGJ"},
                     {compNr, QString(compNr) + ".1", done, "x"});
        };
        add("111", "2026-03-01");
        add("112", "2026-03-15 18:00:00"); // the last day counts with its time of day
        add("113", "2026-03-10");
        add("601", "2026-03-10");
        add("112", "2026-03-16");          // after the range
        add("112", "2025-09-15");          // before the range
        add("700", "9999-12-31 10:00:00"); // the last day that can be stored
        // std::get assumes the texts pass the check; a failing condition query aborts the run.
        // Results are sorted by CompNr so the comparisons do not depend on row order.
        const auto selected = [&](const HistoryFilterTexts& texts) {
            const HistoryFilter filter = std::get<HistoryFilter>(CheckHistoryFilter(texts));
            const HistoryFilter::Condition condition = filter.condition();
            QSqlQuery query(t.db());
            if (!sql::exec(query,
                           "SELECT CompNr FROM Historikk WHERE " + condition.where +
                               " ORDER BY CompNr",
                           condition.params))
                qFatal("condition failed");
            QStringList numbers;
            while (query.next())
                numbers << query.value(0).toString();
            return numbers;
        };
        const HistoryFilterTexts defaults = DefaultHistoryFilterTexts(kToday);
        // The defaults keep 16.09.2025 to 15.03.2026. The rows from 15.09.2025, 16.03.2026 and
        // 9999 fall outside, while 112 at 18:00 on the last day is kept.
        QCOMPARE(selected(defaults), QStringList({"111", "112", "113", "601"}));
        QCOMPARE(selected({defaults.fromDate, defaults.toDate, "112", "112"}),
                 QStringList({"112"}));
        QCOMPARE(selected({defaults.fromDate, defaults.toDate, "112", ""}), QStringList({"112"}));
        // A one-day range keeps only the row stored on that exact day.
        QCOMPARE(selected({"16.03.2026", "16.03.2026", "", ""}), QStringList({"112"}));
        QCOMPARE(selected({"31.12.9999", "31.12.9999", "", ""}), QStringList({"700"}));

        // The main number taken from the component number leaves the days to the index.
        const HistoryFilter::Condition condition =
            std::get<HistoryFilter>(
                CheckHistoryFilter({defaults.fromDate, defaults.toDate, "9", "12"}))
                .condition();
        QSqlQuery plan(t.db());
        QVERIFY(sql::exec(plan,
                          "EXPLAIN QUERY PLAN SELECT * FROM Historikk WHERE " + condition.where,
                          condition.params));
        // Only the first plan step is checked for the DatoUFRT index.
        QVERIFY(plan.next());
        QVERIFY2(plan.value(3).toString().contains("USING INDEX ix_Historikk_DatoUFRT"),
                 qPrintable(plan.value(3).toString()));
    }
};

// Generates a main that runs every private slot above without a GUI application. The moc include
// is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestExpiredJobs)
#include "tst_expiredjobs.moc"
