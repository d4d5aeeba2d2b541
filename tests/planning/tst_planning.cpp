// The rate of running hours, estimated due dates, due status and the plan settings.
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "data/PlanSettings.h"
#include "data/Settings.h"
#include "planning/DueEstimate.h"
#include "planning/DueStatus.h"
#include "runhours/RunningRate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using planning::DueStatus;
using runhours::Reading;

namespace {

// The same date as kPlanToday; initTestCase pins the test environment to it.
const QDate kToday(2026, 3, 15);

// "-30:1000 -20:1100 0:1300": readings by days from today, in the order entered.
QList<Reading> logOf(const QString& text) {
    // Each entry is "offset:hours". For example "-20:1100" becomes a reading on 2026-02-23 of 1100
    // hours, and entries keep the order written.
    QList<Reading> log;
    for (const QString& entry : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(':');
        log.append({kToday.addDays(parts.at(0).toInt()), parts.at(1).toLongLong()});
    }
    return log;
}

} // namespace

class TestPlanning : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kToday); }

    // Worked rows: "steady" is 1000 to 1300 over 30 days, which is 10 a day. "reading going down"
    // restarts at day -5, then 100 to 150 over 5 days is 10. "counter reset" is 0 to 240 over 10
    // days, 24. "the last of two restarts" counts from day -10, 50 to 60 over 10 days, 1. "mistake
    // corrected" keeps the day's last reading, 1100, so 100 over 10 days is 10. "window edge"
    // includes day -90, 900 over 90 days is 10; at day -91 only one reading is left.
    void rate_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<int>("rateDays");
        // A negative expected value means runningRate must return no rate at all, not a rate of
        // zero.
        QTest::addColumn<double>("expected"); // -1: no rate
        // 9999 stands for no restart and is compared against an invalid QDate below.
        QTest::addColumn<int>("restartedOn"); // days from today; 9999: no restart
        const int none = 9999;
        QTest::newRow("no readings") << "" << 90 << -1.0 << none;
        QTest::newRow("one reading") << "0:1000" << 90 << -1.0 << none;
        QTest::newRow("steady") << "-30:1000 -20:1100 -10:1200 0:1300" << 90 << 10.0 << none;
        QTest::newRow("stopped engine") << "-20:500 -10:500 0:500" << 90 << 0.0 << none;
        QTest::newRow("reading going down restarts")
            << "-20:1000 -10:1200 -5:100 0:150" << 90 << 10.0 << -5;
        QTest::newRow("counter reset to 0") << "-30:5000 -20:5200 -10:0 0:240" << 90 << 24.0 << -10;
        QTest::newRow("lower last reading leaves one") << "-10:1000 0:50" << 90 << -1.0 << 0;
        QTest::newRow("the last of two restarts counts")
            << "-30:900 -20:100 -10:50 0:60" << 90 << 1.0 << -10;
        QTest::newRow("readings before the window")
            << "-200:0 -100:1000 -10:1900 0:2000" << 90 << 10.0 << none;
        QTest::newRow("a restart before the window is forgotten")
            << "-100:1000 -95:10 -10:100 0:200" << 90 << 10.0 << none;
        QTest::newRow("longer window") << "-100:0 0:1000" << 120 << 10.0 << none;
        QTest::newRow("mistake corrected the same day")
            << "-10:1000 0:20000 0:1100" << 90 << 10.0 << none;
        QTest::newRow("window edge counts") << "-90:100 0:1000" << 90 << 10.0 << none;
        QTest::newRow("just outside the window") << "-91:100 0:1000" << 90 << -1.0 << none;
    }
    void rate() {
        QFETCH(QString, log);
        QFETCH(int, rateDays);
        QFETCH(double, expected);
        QFETCH(int, restartedOn);
        // The rate is computed only from the readings logOf built, with kToday as today and
        // rateDays as the window length.
        const runhours::RunningRate rate = runhours::runningRate(logOf(log), kToday, rateDays);
        if (expected < 0) {
            QVERIFY(!rate.hoursPerDay);
        } else {
            QVERIFY(rate.hoursPerDay);
            QCOMPARE(*rate.hoursPerDay, expected);
        }
        // When a restart is expected, it is given as the date of the reading the log restarted
        // from.
        QCOMPARE(rate.restartedOn, restartedOn == 9999 ? QDate() : kToday.addDays(restartedOn));
    }

    // Hundreds of readings on one day: no division by zero, one rate with another day.
    void manyReadingsOnOneDay() {
        QList<Reading> log;
        for (int i = 0; i < 500; ++i)
            log.append({kToday, 1000 + i});
        // All readings fall on one day, so there is no span of days to divide by, and no rate is
        // returned.
        QVERIFY(!runhours::runningRate(log, kToday, 90).hoursPerDay);
        log.prepend({kToday.addDays(-10), 999});
        // One reading 10 days earlier gives a span: (1499 - 999) / 10 = 50.
        const std::optional<double> rate = runhours::runningRate(log, kToday, 90).hoursPerDay;
        QVERIFY(rate);
        QCOMPARE(*rate, 50.0); // the day's last reading, 1499
    }

    // Worked rows: "steady" has 300 hours to go at 10 a day, 30 days from 15.03, so 14.04.2026.
    // "half a day" is 20 / 8 = 2.5 days, rounded up to 3, so 18.03. "just under half" is 19 / 8 =
    // 2.375 days, rounded to 2, so 17.03. "hours passed" is -50 / 10 = -5 days, so 10.03. "beyond
    // any date" would need 2e15 days.
    void estimate_data() {
        QTest::addColumn<qint64>("dueHours");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<double>("rate"); // -1: none
        QTest::addColumn<QString>("text");
        QTest::newRow("no rate") << qint64(2000) << qint64(1000) << -1.0 << "no rate";
        QTest::newRow("stopped engine") << qint64(2000) << qint64(1000) << 0.0 << "no rate";
        QTest::newRow("steady") << qint64(1300) << qint64(1000) << 10.0 << "\u2248 14.04.2026";
        QTest::newRow("half a day rounds up")
            << qint64(1020) << qint64(1000) << 8.0 << "\u2248 18.03.2026";
        QTest::newRow("just under half rounds down")
            << qint64(1019) << qint64(1000) << 8.0 << "\u2248 17.03.2026";
        QTest::newRow("due now") << qint64(1000) << qint64(1000) << 10.0 << "\u2248 15.03.2026";
        QTest::newRow("hours passed") << qint64(950) << qint64(1000) << 10.0 << "\u2248 10.03.2026";
        QTest::newRow("beyond any date") << qint64(2000000000) << qint64(0) << 1e-6 << "no rate";
    }
    void estimate() {
        QFETCH(qint64, dueHours);
        QFETCH(qint64, current);
        QFETCH(double, rate);
        QFETCH(QString, text);
        // A negative rate in the data row means no rate is passed to the estimate at all.
        const std::optional<double> r = rate < 0 ? std::nullopt : std::optional<double>(rate);
        QCOMPARE(planning::estimateText(planning::estimatedDueDate(dueHours, current, r, kToday)),
                 text);
    }

    // With PlanSettings() the rows place the boundaries at 14 days and 50 hours. A due date today
    // already counts as overdue, and a counter equal to the due hours counts as reached.
    void status_data() {
        QTest::addColumn<bool>("isDateJob");
        QTest::addColumn<int>("dueHours");
        QTest::addColumn<int>("dueInDays");      // calendar jobs; 9999: no date
        QTest::addColumn<int>("counter");        // -1: no counter
        QTest::addColumn<int>("estimateInDays"); // 9999: no estimate
        QTest::addColumn<int>("status");
        const int none = 9999;
        const int notDue = int(DueStatus::NotDue), soon = int(DueStatus::DueSoon),
                  overdue = int(DueStatus::Overdue);
        QTest::newRow("date: yesterday") << true << 0 << -1 << -1 << none << overdue;
        QTest::newRow("date: today") << true << 0 << 0 << -1 << none << overdue;
        QTest::newRow("date: tomorrow") << true << 0 << 1 << -1 << none << soon;
        QTest::newRow("date: 14th day") << true << 0 << 14 << -1 << none << soon;
        QTest::newRow("date: 15th day") << true << 0 << 15 << -1 << none << notDue;
        QTest::newRow("date: none") << true << 0 << none << -1 << none << notDue;
        QTest::newRow("hours: reached") << false << 1000 << none << 1000 << none << overdue;
        QTest::newRow("hours: 50 to go") << false << 1050 << none << 1000 << none << soon;
        QTest::newRow("hours: 51 to go") << false << 1051 << none << 1000 << none << notDue;
        QTest::newRow("hours: estimate 14th day") << false << 1500 << none << 1000 << 14 << soon;
        QTest::newRow("hours: estimate 15th day") << false << 1500 << none << 1000 << 15 << notDue;
        QTest::newRow("hours: no counter") << false << 10 << none << -1 << none << notDue;
        // Neither kind under the expiry rule: never due.
        QTest::newRow("date job with due hours") << true << 10 << -5 << 1000 << none << notDue;
    }
    void status() {
        QFETCH(bool, isDateJob);
        QFETCH(int, dueHours);
        QFETCH(int, dueInDays);
        QFETCH(int, counter);
        QFETCH(int, estimateInDays);
        QFETCH(int, status);
        JobDueState job;
        job.isDateJob = isDateJob;
        job.dueHours = dueHours;
        // 9999 leaves the job without a due date.
        if (dueInDays != 9999)
            job.dueDate = kToday.addDays(dueInDays);
        // -1 means the job has no counter reading.
        const std::optional<int> hours = counter < 0 ? std::nullopt : std::optional<int>(counter);
        const std::optional<QDate> estimate =
            estimateInDays == 9999 ? std::nullopt
                                   : std::optional<QDate>(kToday.addDays(estimateInDays));
        QCOMPARE(int(planning::dueStatus(job, hours, estimate, kToday, planning::PlanSettings())),
                 status);
    }

    // Other limits from the settings move the boundaries with them.
    void statusFollowsSettings() {
        // With 7 days, a date 8 days away is not due and one 7 days away is due soon. With 10
        // hours, 1011 - 1000 = 11 hours to go is not due, and 1011 - 1001 = 10 is due soon.
        planning::PlanSettings settings;
        settings.dueSoonDays = 7;
        settings.dueSoonHours = 10;
        JobDueState date{true, 0, kToday.addDays(8)};
        QCOMPARE(planning::dueStatus(date, std::nullopt, std::nullopt, kToday, settings),
                 DueStatus::NotDue);
        date.dueDate = kToday.addDays(7);
        QCOMPARE(planning::dueStatus(date, std::nullopt, std::nullopt, kToday, settings),
                 DueStatus::DueSoon);
        const JobDueState hours{false, 1011, {}};
        QCOMPARE(planning::dueStatus(hours, 1000, std::nullopt, kToday, settings),
                 DueStatus::NotDue);
        QCOMPARE(planning::dueStatus(hours, 1001, std::nullopt, kToday, settings),
                 DueStatus::DueSoon);
    }

    // Any value that is not a positive whole number within int range is ignored and keeps its
    // default: "abc", 0, -5, 12.5, an empty value and 99999999999 all are. "blanks around" shows
    // that spaces around a number are accepted. In "empty and too large", ignored lists RateDays
    // before DueSoonDays although the file has them the other way round, so its order is not the
    // file's order.
    void settings_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QList<int>>(
            "values"); // rateDays, dueSoonDays, dueSoonHours, maxPostponeDays, maxPostponeHours
        QTest::addColumn<QStringList>("ignored");
        QTest::newRow("absent") << "" << QList<int>{90, 14, 50, 90, 500} << QStringList();
        QTest::newRow("set") << "RateDays=30\nDueSoonDays=21\nDueSoonHours=100\n"
                             << QList<int>{30, 21, 100, 90, 500} << QStringList();
        QTest::newRow("blanks around") << "RateDays= 60 \n"
                                       << QList<int>{60, 14, 50, 90, 500} << QStringList();
        QTest::newRow("bad") << "RateDays=abc\nDueSoonDays=0\nDueSoonHours=-5\n"
                             << QList<int>{90, 14, 50, 90, 500}
                             << QStringList{"RateDays", "DueSoonDays", "DueSoonHours"};
        QTest::newRow("one bad") << "RateDays=30\nDueSoonHours=12.5\n"
                                 << QList<int>{30, 14, 50, 90, 500} << QStringList{"DueSoonHours"};
        QTest::newRow("postpone limits")
            << "MaxPostponeDays=30\nMaxPostponeHours=abc\n"
            << QList<int>{90, 14, 50, 30, 500} << QStringList{"MaxPostponeHours"};
        QTest::newRow("empty and too large")
            << "DueSoonDays=\nRateDays=99999999999\n"
            << QList<int>{90, 14, 50, 90, 500} << QStringList{"RateDays", "DueSoonDays"};
    }
    void settings() {
        QFETCH(QString, ini);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, ignored);
        QTemporaryDir dir;
        QFile file(dir.filePath("Quorvel.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fixed [General] header with VesselName comes first, so every key in the data row
        // falls inside that group.
        file.write("[General]\nVesselName=MV Test\n" + ini.toUtf8());
        file.close();
        const planning::SettingsRead read = Settings(dir.path()).planSettings();
        QCOMPARE((QList<int>{read.settings.rateDays, read.settings.dueSoonDays,
                             read.settings.dueSoonHours, read.settings.maxPostponeDays,
                             read.settings.maxPostponeHours}),
                 values);
        QCOMPARE(read.ignored, ignored);
        // The notice names each ignored key, and it is empty only when nothing was ignored.
        for (const QString& name : ignored)
            QVERIFY(read.notice().contains(name));
        QCOMPARE(read.notice().isEmpty(), ignored.isEmpty());
    }
};

QTEST_MAIN(TestPlanning)
#include "tst_planning.moc"
