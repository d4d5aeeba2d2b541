/*
 * Tests the job rule functions from JobRules.h with Qt Test's data-driven pattern: each _data slot
 * declares named columns and rows, and the matching slot fetches one row per run and compares the
 * function's result with the expected column. The tests cover the captions and long texts of
 * codes, main component numbers and the certificate test, calendar due dates, first due hours,
 * expiry of date and hours jobs, and how a job advances after it is performed. Each test that
 * needs a current day passes in 15 March 2026, so the expected dates do not depend on when the
 * tests run. Results shaped as optional or variant are turned into one plain value before
 * QCOMPARE.
 */
#include "jobs/JobRules.h"

#include <QTest>

// Qt Test pairs each slot X_data with the slot X by name and runs the private slots in declaration
// order, once per data row.
class TestJobRules : public QObject {
    Q_OBJECT

private slots:
    void codeTexts_data();
    void codeTexts();
    void mainCompNrOf_data();
    void mainCompNrOf();
    void dueDateFromToday_data();
    void dueDateFromToday();
    void firstDueHoursStaysInRange();
    void isJobExpired_data();
    void isJobExpired();
    void advanceJob_data();
    void advanceJob();
};

// A code is either a job type or a department. The function that knows it gives the caption and
// "code (caption)", and the other gives the supplied placeholder "-" and the bare code.
void TestJobRules::codeTexts_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typeCaption");
    QTest::addColumn<QString>("typeLong");
    QTest::addColumn<QString>("departmentCaption");
    QTest::addColumn<QString>("departmentLong");
    QTest::newRow("Kla") << "Kla"
                         << "Clasrelated jobs"
                         << "Kla (Clasrelated jobs)"
                         << "-"
                         << "Kla";
    QTest::newRow("Ser") << "Ser"
                         << "Renewall certificate"
                         << "Ser (Renewall certificate)"
                         << "-"
                         << "Ser";
    QTest::newRow("Bes") << "Bes"
                         << "Visual inspection"
                         << "Bes (Visual inspection)"
                         << "-"
                         << "Bes";
    QTest::newRow("Kon") << "Kon"
                         << "Controll/Maintenance"
                         << "Kon (Controll/Maintenance)"
                         << "-"
                         << "Kon";
    QTest::newRow("D") << "D"
                       << "-"
                       << "D"
                       << "Deck"
                       << "D (Deck)";
    QTest::newRow("M") << "M"
                       << "-"
                       << "M"
                       << "Machine"
                       << "M (Machine)";
    QTest::newRow("E") << "E"
                       << "-"
                       << "E"
                       << "Electric"
                       << "E (Electric)";
    // Matching is case-sensitive, so "kla" is neither a type nor a department and is returned
    // unchanged.
    QTest::newRow("case matters") << "kla"
                                  << "-"
                                  << "kla"
                                  << "-"
                                  << "kla";
    // For a code of only blanks, the type long text reports no selection, while the department
    // long text returns the blanks unchanged.
    QTest::newRow("three blanks") << "   "
                                  << "-"
                                  << "(No job type selected)"
                                  << "-"
                                  << "   ";
    QTest::newRow("empty") << ""
                           << "-"
                           << "(No job type selected)"
                           << "-"
                           << "(No department selected)";
}

// Every row checks all four functions on the same code, so adding a code means filling in both its
// type and its department columns.
void TestJobRules::codeTexts() {
    QFETCH(QString, code);
    QFETCH(QString, typeCaption);
    QFETCH(QString, typeLong);
    QFETCH(QString, departmentCaption);
    QFETCH(QString, departmentLong);
    QCOMPARE(JobTypeCaption(code, "-"), typeCaption);
    QCOMPARE(JobTypeLongText(code), typeLong);
    QCOMPARE(DepartmentCaption(code, "-"), departmentCaption);
    QCOMPARE(DepartmentLongText(code), departmentLong);
}

// The main number is the text before the first dot. The certificate flag depends only on the
// leading characters of the raw text.
void TestJobRules::mainCompNrOf_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("main");
    QTest::addColumn<bool>("certificate");
    QTest::newRow("two digits") << "12"
                                << "12" << false;
    QTest::newRow("sub of two digits") << "12.3"
                                       << "12" << false;
    QTest::newRow("one digit") << "9.1"
                               << "9" << false;
    // MainCompNrOf drops the leading blank. The certificate test still sees " 11" as the first
    // three characters, so the flag is false.
    QTest::newRow("blank before 112.01") << " 112.01"
                                         << "112" << false;
    QTest::newRow("certificate sub") << "112.01"
                                     << "112" << true;
    QTest::newRow("certificate main") << "112"
                                      << "112" << true;
    // A certificate is any number whose first three characters are 112, also where its main
    // number is longer.
    QTest::newRow("1120 counts as 112") << "1120"
                                        << "1120" << true;
    QTest::newRow("1120.1 counts as 112") << "1120.1"
                                          << "1120" << true;
    QTest::newRow("1121") << "1121"
                          << "1121" << true;
    QTest::newRow("11200.3") << "11200.3"
                             << "11200" << true;
    QTest::newRow("11") << "11"
                        << "11" << false;
    QTest::newRow("113.1") << "113.1"
                           << "113" << false;
    QTest::newRow("111.2") << "111.2"
                           << "111" << false;
    // The first three characters are "11.", not "112".
    QTest::newRow("11.2 begins with 11.") << "11.2"
                                          << "11" << false;
    // The leading zero stays in the main number and shifts "112" out of the first three
    // characters.
    QTest::newRow("0112") << "0112"
                          << "0112" << false;
    QTest::newRow("four digits") << "6010.2"
                                 << "6010" << false;
}

void TestJobRules::mainCompNrOf() {
    QFETCH(QString, number);
    QFETCH(QString, main);
    QFETCH(bool, certificate);
    QCOMPARE(MainCompNrOf(number), main);
    QCOMPARE(IsCertificateComponent(number), certificate);
}

// Units are the exact strings "Days", "Mnds" and "Years". Any other unit, or a result outside the
// storable range, gives no date.
void TestJobRules::dueDateFromToday_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QDate>("due"); // null: no date
    // Adding months clamps to the last day of the target month, so 31 January gives 28 February in
    // 2025 and 29 February in the leap year 2024.
    QTest::newRow("31 Jan + 1 month") << QDate(2025, 1, 31) << 1 << "Mnds" << QDate(2025, 2, 28);
    QTest::newRow("leap year") << QDate(2024, 1, 31) << 1 << "Mnds" << QDate(2024, 2, 29);
    QTest::newRow("31 Mar + 1 month") << QDate(2026, 3, 31) << 1 << "Mnds" << QDate(2026, 4, 30);
    // A negative count moves backwards with the same clamping: 31 March minus one month gives 28
    // February.
    QTest::newRow("back one month") << QDate(2026, 3, 31) << -1 << "Mnds" << QDate(2026, 2, 28);
    QTest::newRow("over the year") << QDate(2026, 11, 15) << 3 << "Mnds" << QDate(2027, 2, 15);
    // A year added to 29 February lands on 28 February of the next, non-leap year.
    QTest::newRow("29 Feb + 1 year") << QDate(2024, 2, 29) << 1 << "Years" << QDate(2025, 2, 28);
    QTest::newRow("2 years") << QDate(2026, 3, 15) << 2 << "Years" << QDate(2028, 3, 15);
    QTest::newRow("0 days is today") << QDate(2026, 3, 15) << 0 << "Days" << QDate(2026, 3, 15);
    QTest::newRow("back 10 days") << QDate(2026, 3, 5) << -10 << "Days" << QDate(2026, 2, 23);
    QTest::newRow("lower case unit") << QDate(2026, 3, 15) << 1 << "mnds" << QDate();
    QTest::newRow("blank unit") << QDate(2026, 3, 15) << 1 << "" << QDate();
    // Two billion years must give no date instead of wrapping around.
    QTest::newRow("years beyond range") << QDate(2026, 3, 15) << 2000000000 << "Years" << QDate();
    // The count is 7973 * 12 + 9 = 95685 months, which is 7973 years and 9 months. March 2026 plus
    // that is December 9999, the last year that still gives a date.
    QTest::newRow("last storable day")
        << QDate(2026, 3, 15) << 7973 * 12 + 9 << "Mnds" << QDate(9999, 12, 15);
    // 2026 + 8000 = 10026, which is past 9999, so there is no date.
    QTest::newRow("past the year 9999") << QDate(2026, 3, 15) << 8000 << "Years" << QDate();
    QTest::newRow("days past 9999") << QDate(9999, 12, 31) << 1 << "Days" << QDate();
}

void TestJobRules::dueDateFromToday() {
    QFETCH(QDate, today);
    QFETCH(int, count);
    QFETCH(QString, unit);
    QFETCH(QDate, due);
    // value_or turns a missing date into a null QDate, so it compares equal to the null value in
    // the due column.
    const std::optional<QDate> result = DueDateFromToday(count, unit, today);
    QCOMPARE(result.value_or(QDate()), due);
}

// FirstDueHours adds its two numbers: 500 + 1200 = 1700. Negative values are allowed. INT_MAX + 1
// would overflow, so it gives no value.
void TestJobRules::firstDueHoursStaysInRange() {
    QCOMPARE(FirstDueHours(500, 1200), std::optional<int>(1700));
    QCOMPARE(FirstDueHours(-100, 50), std::optional<int>(-50));
    QVERIFY(!FirstDueHours(2147483647, 1).has_value());
}

void TestJobRules::isJobExpired_data() {
    QTest::addColumn<bool>("isDateJob");
    QTest::addColumn<int>("dueHours");
    QTest::addColumn<QDate>("dueDate");
    QTest::addColumn<int>("reading"); // -1: no counter
    QTest::addColumn<bool>("expired");
    const QDate today(2026, 3, 15);
    // A date job counts as expired on its due day itself, not only after it.
    QTest::newRow("due today") << true << 0 << today << -1 << true;
    QTest::newRow("due yesterday") << true << 0 << today.addDays(-1) << -1 << true;
    QTest::newRow("due tomorrow") << true << 0 << today.addDays(1) << -1 << false;
    // A date job without a due date never expires.
    QTest::newRow("no due date") << true << 0 << QDate() << -1 << false;
    // An hours job expires once the reading reaches the due hours, so equality counts.
    QTest::newRow("hours reached exactly") << false << 4000 << QDate() << 4000 << true;
    QTest::newRow("hours below") << false << 4000 << QDate() << 3999 << false;
    // Without a counter reading, an hours job cannot expire.
    QTest::newRow("no counter") << false << 4000 << QDate() << -1 << false;
    // A date job that also carries due hours is not expired, although its date is five days past
    // and the reading of 1000 exceeds 250.
    QTest::newRow("neither kind") << true << 250 << today.addDays(-5) << 1000 << false;
    // An hours job with zero due hours is not expired, even with a due date of today.
    QTest::newRow("hours job without due hours") << false << 0 << today << 1000 << false;
}

void TestJobRules::isJobExpired() {
    QFETCH(bool, isDateJob);
    QFETCH(int, dueHours);
    QFETCH(QDate, dueDate);
    QFETCH(int, reading);
    QFETCH(bool, expired);
    // Turns the -1 marker in the reading column into an empty optional.
    const std::optional<int> hours = reading < 0 ? std::nullopt : std::optional<int>(reading);
    // The brace list fills the job fields in the order isDateJob, dueHours, dueDate.
    QCOMPARE(IsJobExpired({isDateJob, dueHours, dueDate}, QDate(2026, 3, 15), hours), expired);
}

void TestJobRules::advanceJob_data() {
    QTest::addColumn<bool>("hoursEnabled");
    QTest::addColumn<QString>("performed");
    QTest::addColumn<QString>("intervalHours");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("unit");
    // "hours N", "date ISO", "unchanged", or the problem: "not a number", "hours too large",
    // "date too late"
    QTest::addColumn<QString>("expected");
    // On the hours path, the new due hours are performed plus interval: 10250 + 500 = 10750.
    QTest::newRow("hours from performed") << true << "10250"
                                          << "500"
                                          << ""
                                          << "Mnds"
                                          << "hours 10750";
    // Blanks around both numbers are trimmed first, so 3950 + 500 = 4450.
    QTest::newRow("hours trimmed") << true << " 3950 "
                                   << " 500"
                                   << ""
                                   << "Mnds"
                                   << "hours 4450";
    // With hours disabled, the new due date is the fixed today plus the count in the unit: 15
    // March plus one month is 15 April 2026.
    QTest::newRow("calendar from today") << false << ""
                                         << "0"
                                         << "1"
                                         << "Mnds"
                                         << "date 2026-04-15";
    QTest::newRow("unit trimmed") << false << ""
                                  << "0"
                                  << "2"
                                  << " Years "
                                  << "date 2028-03-15";
    // An empty count reads as 0, so the due date is today.
    QTest::newRow("empty count reads 0") << false << ""
                                         << "0"
                                         << ""
                                         << "Days"
                                         << "date 2026-03-15";
    // An unknown unit leaves the job unchanged instead of reporting a problem.
    QTest::newRow("lower case unit keeps date") << false << ""
                                                << "0"
                                                << "1"
                                                << "mnds"
                                                << "unchanged";
    // Hours are enabled, but the performed hours are blank, so the calendar path is taken: 15
    // March plus six months is 15 September 2026.
    QTest::newRow("blank performed takes calendar path") << true << "  "
                                                         << "500"
                                                         << "6"
                                                         << "Mnds"
                                                         << "date 2026-09-15";
    QTest::newRow("count not a number") << false << ""
                                        << "0"
                                        << "six"
                                        << "Mnds"
                                        << "not a number";
    QTest::newRow("interval not a number") << true << "100"
                                           << "x"
                                           << ""
                                           << "Mnds"
                                           << "not a number";
    // 2147483000 + 1000 = 2147484000, which exceeds the int maximum of 2147483647.
    QTest::newRow("hours past the whole numbers") << true << "2147483000"
                                                  << "1000"
                                                  << ""
                                                  << "Mnds"
                                                  << "hours too large";
    // 2026 + 8000 years is past 9999, so the result is a problem, not a date.
    QTest::newRow("date past the year 9999") << false << ""
                                             << "0"
                                             << "8000"
                                             << "Years"
                                             << "date too late";
}

void TestJobRules::advanceJob() {
    QFETCH(bool, hoursEnabled);
    QFETCH(QString, performed);
    QFETCH(QString, intervalHours);
    QFETCH(QString, count);
    QFETCH(QString, unit);
    QFETCH(QString, expected);
    // The brace list fills the input fields in the order hoursEnabled, performed, intervalHours,
    // count, unit.
    const std::variant<JobAdvance, AdvanceProblem> result =
        AdvanceJob({hoursEnabled, performed, intervalHours, count, unit}, QDate(2026, 3, 15));
    QString got;
    // Both alternatives of the variant are mapped to one string, so a single QCOMPARE covers
    // problems and advances alike. A new enumerator that no case handles leaves got empty, and the
    // comparison fails.
    if (const AdvanceProblem* problem = std::get_if<AdvanceProblem>(&result)) {
        switch (*problem) {
        case AdvanceProblem::NotANumber:
            got = QStringLiteral("not a number");
            break;
        case AdvanceProblem::HoursTooLarge:
            got = QStringLiteral("hours too large");
            break;
        case AdvanceProblem::DateTooLate:
            got = QStringLiteral("date too late");
            break;
        }
    } else {
        const JobAdvance* advance = &std::get<JobAdvance>(result);
        switch (advance->kind) {
        case JobAdvance::Kind::DueHours:
            got = QStringLiteral("hours %1").arg(advance->dueHours);
            break;
        case JobAdvance::Kind::DueDate:
            got = QStringLiteral("date ") + advance->dueDate.toString(Qt::ISODate);
            break;
        case JobAdvance::Kind::Unchanged:
            got = QStringLiteral("unchanged");
            break;
        }
    }
    QCOMPARE(got, expected);
}

// QTEST_MAIN supplies main() to run the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestJobRules)
#include "tst_jobrules.moc"
