/*
 * Tests for postponing jobs, signing history entries, and the rules that protect signed entries.
 * Helpers in the anonymous namespace build a register with one calendar job and one running-hour
 * job on 601.1, two users and unsigned history. postponeJob runs checkPostponement and store the
 * way the dialog does. The tests read Jobber, Utsettelser, Endringslogg and HistorikkSignatur
 * directly, and drive the dialogs through onNextModal and MessageBoxRecorder. kToday is pinned
 * before any case, so the date limits and messages below are fixed.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "ToolProcess.h"
#include "approval/ApprovalCommands.h"
#include "approval/HistorySigning.h"
#include "approval/PostponedReport.h"
#include "approval/TSignHistoryFrm.h"
#include "data/ApprovalTables.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "data/SqliteHandle.h"
#include "jobs/JobCommands.h"
#include "jobs/JobStore.h"
#include "jobs/SignedHistory.h"
#include "postpone/PostponeCommands.h"
#include "postpone/PostponeRules.h"
#include "postpone/PostponeStore.h"
#include "postpone/PostponedJobs.h"
#include "search/HistoryEntry.h"
#include "search/SearchCommands.h"
#include "ui/KeyedList.h"
#include "users/CommandCheck.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <sqlite3.h>

using postpone::DueNow;
using postpone::Postponement;

namespace {

// Every "today" used by the checks. 14.03.2026 is therefore already in the past.
const QDate kToday(2026, 3, 15);
// Passed to every store. It is stored as "2026-03-15 09:30:00" and listed as "15.03.2026 09:30".
const QDateTime kAt(kToday, QTime(9, 30));
// The chief engineer. His signature shows as the initials "KN".
const char kChief[] = "Kari Nordmann";
const char kChiefPassword[] = "chief-secret";
// The engineer, whose role is refused the approval commands.
const char kEngineer[] = "Ola";

// A calendar job due 01.04.2026 on 601.1 and a running-hour job due at 1000 hours on a
// counter reading 900.
struct Jobs {
    // The ids of the jobs that addJobs creates, 0 until they are set.
    qint64 calendar = 0;
    qint64 hours = 0;
};

Jobs addJobs(TestDatabase& t) {
    RegisterBuilder r(t);
    r.main(601, "Main engine").sub("601.1", "601", "Fuel pump");
    // The counter on 601 reads 900, which is below the hour job's due value of 1000.
    r.counter("601", 900);
    // The calendar job is due 2026-04-01 with a 3-month interval. The running-hour job is due at
    // 1000 hours with a 500-hour interval.
    return {r.calendarJob("601.1", "Skift filter", "2026-04-01", 3, "Mnds"),
            r.hourJob("601.1", "601", "Overhaul", 1000, 500)};
}

// The outer Result fails when the read fails, and the inner optional is empty when there is no
// such job. Either case stops the whole run with qFatal, since the callers need a due value.
DueNow dueOf(TestDatabase& t, qint64 id) {
    const Result<std::optional<DueNow>> due = postpone::readDue(t.db(), id);
    if (!due || !*due)
        qFatal("the job cannot be read");
    return **due;
}

// Checks and stores as the dialog does; the problem's message, or empty when stored.
QString postponeJob(TestDatabase& t, qint64 id, const QString& typed, const QString& reason,
                    const QString& user = {}) {
    // checkPostponement returns either a FormProblem or a Postponement. The problem's message is
    // returned without touching the database.
    const auto checked = postpone::checkPostponement(dueOf(t, id), typed, reason, kToday, {});
    if (const auto* problem = std::get_if<FormProblem>(&checked))
        return problem->message;
    const Status stored = postpone::store(t.db(), std::get<Postponement>(checked), user, kAt);
    return stored ? QString() : stored.message();
}

int postponementRows(TestDatabase& t) {
    // Each successful postponement adds one row to Utsettelser.
    return t.value("SELECT count(*) FROM Utsettelser").toInt();
}

void addUsers(TestDatabase& t) {
    // The chief engineer's password is kChiefPassword, which the signing tests use.
    QVERIFY(users::addUser(t.db(), kChief, users::Role::ChiefEngineer, kChiefPassword).ok());
    QVERIFY(users::addUser(t.db(), kEngineer, users::Role::Engineer, "engineer-secret").ok());
}

// The users, the jobs and an unsigned history entry of each job, older first.
std::pair<qint64, qint64> addUnsignedHistory(TestDatabase& t) {
    addUsers(t);
    const Jobs made = addJobs(t);
    RegisterBuilder r(t);
    // The calendar job's entry, dated 2026-01-10, comes first and the hour job's entry second.
    // That is the order unsignedEntries lists them in.
    return {r.history("601.1", {{"JobbID", made.calendar},
                                {"DatoUFRT", "2026-01-10"},
                                {"InfoHBleG", "Filter changed"}}),
            r.history(
                "601.1",
                {{"JobbID", made.hours}, {"DatoUFRT", "2026-02-10"}, {"InfoHBleG", "Overhauled"}})};
}

// Writes a signature row directly, with no password, copying the entry's JobbID from Historikk and
// using kAt as its time.
void sign(TestDatabase& t, qint64 historyId) {
    t.insert("HistorikkSignatur", {"HistorikkID", "JobbID", "Hvem", "Tidspunkt"},
             {historyId, t.value("SELECT JobbID FROM Historikk WHERE ID = ?", {historyId}), kChief,
              "2026-03-15 09:30:00"});
}

} // namespace

class TestApproval : public QObject {
    Q_OBJECT

private slots:
    // Pins kToday, so every row's date checks are relative to 15.03.2026.
    void initTestCase() { pinTestEnvironment(kToday); }

    // typed is the text entered as the new due value. message is the expected problem, empty when
    // the postponement is stored. dueAfter is the column's value afterwards, unchanged when the
    // postponement is refused.
    void postponements_data() {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");  // empty: stored
        QTest::addColumn<QString>("dueAfter"); // ForfDato or GangTForfall as stored afterwards

        // Due 01.04.2026 plus 90 days gives 30.06.2026: 29 days to the end of April, plus 31 in
        // May and 30 in June. That date is allowed and 01.07.2026 is not.
        QTest::newRow("date within the limit") << true << "15.04.2026"
                                               << "At sea"
                                               << ""
                                               << "2026-04-15";
        QTest::newRow("date at the limit") << true << "30.06.2026"
                                           << "Part not arrived"
                                           << ""
                                           << "2026-06-30";
        QTest::newRow("date past the limit")
            << true << "01.07.2026"
            << "At sea"
            << "A job can be postponed at most 90 days past its due date (MaxPostponeDays): no "
               "later than 30.06.2026."
            << "2026-04-01";
        // The new date must be strictly later than the current due date, so both an earlier date
        // and the same date are refused.
        QTest::newRow("date backwards")
            << true << "20.03.2026"
            << "At sea"
            << "The new due date must be after the current due date 01.04.2026."
            << "2026-04-01";
        QTest::newRow("date the same") << true << "01.04.2026"
                                       << "At sea"
                                       << "The new due date must be after the current due date "
                                          "01.04.2026."
                                       << "2026-04-01";
        // 14.03.2026 is also before the due date, yet the before-today message is the one shown.
        QTest::newRow("date before today") << true << "14.03.2026"
                                           << "At sea"
                                           << "The new due date cannot be before today."
                                           << "2026-04-01";
        // April has 30 days, so "31.04.2026" does not parse. The message quotes the text as typed.
        QTest::newRow("no date") << true << "31.04.2026"
                                 << "At sea"
                                 << "\"31.04.2026\" is not a date. Please type the new due date "
                                    "as dd.MM.yyyy."
                                 << "2026-04-01";
        // A reason made only of spaces counts as blank.
        QTest::newRow("blank reason") << true << "15.04.2026"
                                      << "   "
                                      << "Please give the reason why the job is postponed."
                                      << "2026-04-01";
        QTest::newRow("hours within the limit") << false << "1200"
                                                << "Yard stay"
                                                << ""
                                                << "1200";
        // Due at 1000 hours with a limit of 500 more gives 1500, which is allowed, while 1501 is
        // refused.
        QTest::newRow("hours at the limit") << false << "1500"
                                            << "Yard stay"
                                            << ""
                                            << "1500";
        QTest::newRow("hours past the limit")
            << false << "1501"
            << "Yard stay"
            << "A job can be postponed at most 500 running hours past its due hours "
               "(MaxPostponeHours): no more than 1500."
            << "1000";
        // 950 is above the reading of 900 but not above the current 1000, so the backwards message
        // applies.
        QTest::newRow("hours backwards")
            << false << "950"
            << "Yard stay"
            << "The new due hours must be above the current due hours 1000."
            << "1000";
        // 850 is below both the due value and the reading, and the reading's message is the one
        // given.
        QTest::newRow("hours below the reading")
            << false << "850"
            << "Yard stay"
            << "The new due hours cannot be below the counter's reading of 900 hours."
            << "1000";
        QTest::newRow("hours no number") << false << "12x"
                                         << "Yard stay"
                                         << "Please type the new due hours as a whole number."
                                         << "1000";
        QTest::newRow("hours blank reason") << false << "1100"
                                            << ""
                                            << "Please give the reason why the job is postponed."
                                            << "1000";
    }
    // Each row postpones one of the two fresh jobs as the chief engineer, then reads back the due
    // column, the Utsettelser row and the journal.
    void postponements() {
        QFETCH(bool, calendar);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QString, dueAfter);
        TestDatabase t;
        const Jobs made = addJobs(t);
        const qint64 id = calendar ? made.calendar : made.hours;
        QCOMPARE(postponeJob(t, id, typed, reason, kChief), message);
        const char* column = calendar ? "ForfDato" : "GangTForfall";
        QCOMPARE(t.value(QStringLiteral("SELECT %1 FROM Jobber WHERE ID = ?").arg(column), {id})
                     .toString(),
                 dueAfter);
        // A refused postponement leaves no row, and a stored one leaves exactly one.
        QCOMPARE(postponementRows(t), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            // The reason is stored trimmed, with the user and kAt beside it.
            QCOMPARE(t.value("SELECT Grunn || '|' || Hvem || '|' || Tidspunkt FROM Utsettelser")
                         .toString(),
                     reason.trimmed() + "|" + kChief + "|2026-03-15 09:30:00");
            // The job's change and the postponement are journaled in one transaction.
            QCOMPARE(t.value("SELECT count(*) FROM Endringslogg WHERE TableName IN ('Jobber',"
                             " 'Utsettelser') AND TxId = (SELECT max(TxId) FROM Endringslogg)")
                         .toInt(),
                     2);
        }
    }

    // A failure of the second write leaves the job's due date as it was.
    void storeIsWhole() {
        TestDatabase t;
        const Jobs made = addJobs(t);
        // The trigger aborts every insert into Utsettelser with the text "disk full", and the
        // store's message begins with that text.
        QVERIFY(sql::run(t.db(), "CREATE TRIGGER refuse BEFORE INSERT ON Utsettelser BEGIN"
                                 " SELECT RAISE(ABORT, 'disk full'); END")
                    .ok());
        // Counted before the attempt, so any journal row left by the failed store would show up
        // below.
        const int journalBefore = t.value("SELECT count(*) FROM Endringslogg").toInt();
        QVERIFY(postponeJob(t, made.calendar, "15.04.2026", "At sea").startsWith("disk full"));
        QCOMPARE(t.value("SELECT ForfDato FROM Jobber WHERE ID = ?", {made.calendar}).toString(),
                 QString("2026-04-01"));
        QCOMPARE(postponementRows(t), 0);
        QCOMPARE(t.value("SELECT count(*) FROM Endringslogg").toInt(), journalBefore);
    }

    // The job moved on between the dialog's check and its store.
    void jobMovedOn_data() {
        // Each statement is bound to the job's id and runs between the check and the store.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << "DELETE FROM Jobber WHERE ID = ?"
                                 << "The job was deleted while the dialog was open; nothing was "
                                    "postponed.";
        QTest::newRow("signed out") << "UPDATE Jobber SET ForfDato = '2026-07-01' WHERE ID = ?"
                                    << "The job was signed out or changed while the dialog was "
                                       "open; nothing was postponed.";
    }
    void jobMovedOn() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        TestDatabase t;
        const Jobs made = addJobs(t);
        const auto checked = postpone::checkPostponement(dueOf(t, made.calendar), "15.04.2026",
                                                         "At sea", kToday, {});
        QVERIFY(sql::run(t.db(), meanwhile, {made.calendar}).ok());
        // The Postponement still holds the due value from before the change. store must notice the
        // difference and return the row's message.
        const Status stored = postpone::store(t.db(), std::get<Postponement>(checked), {}, kAt);
        QCOMPARE(stored.message(), message);
        QCOMPARE(postponementRows(t), 0);
    }

    // Jobs whose last postponement still holds, by component number; a job signed out since
    // (its due value moved on) leaves the list.
    void postponedList() {
        TestDatabase t;
        RegisterBuilder r(t);
        r.main(601, "Main engine").sub("601.1", "601", "Fuel pump").sub("601.2", "601", "Cooler");
        r.main(300, "Boiler");
        // Four jobs, all due 2026-04-01: cooler and pump stay postponed, boiler is postponed and
        // then moved on, and never is never postponed.
        const qint64 cooler = r.calendarJob("601.2", "Clean cooler", "2026-04-01", 1, "Years");
        const qint64 pump = r.calendarJob("601.1", "Skift filter", "2026-04-01", 3, "Mnds");
        const qint64 boiler = r.calendarJob("300", "Inspect", "2026-04-01", 1, "Years");
        const qint64 never = r.calendarJob("300", "Sweep", "2026-04-01", 1, "Years");
        QCOMPARE(postponeJob(t, cooler, "10.04.2026", "At sea", kChief), QString());
        QCOMPARE(postponeJob(t, pump, "05.04.2026", "No filter", kChief), QString());
        QCOMPARE(postponeJob(t, pump, "20.04.2026", "Still no filter", kChief), QString());
        QCOMPARE(postponeJob(t, boiler, "10.04.2026", "Yard", kChief), QString());
        // Changing ForfDato after the postponement stands in for signing the job out, so the
        // boiler drops off the list.
        QVERIFY(sql::run(t.db(), "UPDATE Jobber SET ForfDato = '2027-04-10' WHERE ID = ?", {boiler})
                    .ok());

        const Result<QList<postpone::PostponedJob>> listed = postpone::postponedJobs(t.db());
        QVERIFY(listed.ok());
        QStringList rows;
        for (const postpone::PostponedJob& job : *listed)
            rows << QStringList{job.component, job.jobName, job.dueBefore,
                                job.dueNow,    job.reason,  QString::number(job.times),
                                job.who,       job.when}
                        .join('|');
        // The list is ordered by component number, so 601.1 comes before 601.2 although the cooler
        // was postponed first. For the pump, dueBefore is the value before its last postponement
        // (05.04.2026) and times counts both postponements.
        QCOMPARE(rows, (QStringList{"601.1|Skift filter|05.04.2026|20.04.2026|Still no "
                                    "filter|2|Kari Nordmann|15.03.2026 09:30",
                                    "601.2|Clean cooler|01.04.2026|10.04.2026|At sea|1|Kari "
                                    "Nordmann|15.03.2026 09:30"}));
        const Result<QSet<qint64>> ids = postpone::postponedJobIds(t.db());
        QVERIFY(ids.ok());
        QCOMPARE(*ids, (QSet<qint64>{cooler, pump}));
        QVERIFY(!ids->contains(never));

        // With two jobs still postponed, the report has content: no empty message and a single
        // page.
        const ReportOutcome report = approval::buildPostponedReport(t.db(), "15.03.2026");
        QVERIFY(report.status.ok());
        QVERIFY(report.emptyMessage.isEmpty());
        QCOMPARE(report.document.pages.size(), 1);
    }

    // The lists read their marks every time they are filled: the read starts from the few
    // postponements, never from the jobs, even when the register was analysed before any
    // job was postponed (SQLite then takes the postponements for a large table).
    void postponedReadLeavesOtherJobsUnread() {
        TestDatabase t;
        const Jobs made = addJobs(t);
        // A recursive CTE adds 20000 more jobs on 601.1, all due 2026-05-01 and none of them
        // postponed.
        QVERIFY(sql::run(t.db(),
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < 20000) INSERT INTO Jobber (UNDERCOMPN, CompNr, HListGTID,"
                         " IsDateJob, Jobbordre, ForfDato, GangTForfall) SELECT '601.1', '601',"
                         " '0', 1, 'Job ' || i, '2026-05-01', 0 FROM n")
                    .ok());
        // ANALYZE runs while Utsettelser is still empty, and the one postponement is stored
        // afterwards.
        QVERIFY(sql::run(t.db(), "ANALYZE").ok());
        QCOMPARE(postponeJob(t, made.calendar, "15.04.2026", "At sea"), QString());

        // SQLite's virtual machine steps, counted in hundreds; a walk over the jobs takes
        // hundreds of thousands.
        int hundreds = 0;
        // SQLite calls the handler every 100 virtual machine instructions, and returning 0 lets
        // the statement go on. The handler is removed again before the checks.
        sqlite3_progress_handler(
            sql::connectionOf(t.db()), 100,
            [](void* count) {
                ++*static_cast<int*>(count);
                return 0;
            },
            &hundreds);
        const Result<QSet<qint64>> ids = postpone::postponedJobIds(t.db());
        const Result<QList<postpone::PostponedJob>> listed = postpone::postponedJobs(t.db());
        sqlite3_progress_handler(sql::connectionOf(t.db()), 0, nullptr, nullptr);
        QVERIFY(ids.ok());
        QCOMPARE(*ids, QSet<qint64>{made.calendar});
        QVERIFY(listed.ok());
        QCOMPARE(listed->size(), 1);
        // Fewer than 10 calls means both reads together took under about a thousand steps.
        QVERIFY2(hundreds < 10, qPrintable(QString::number(hundreds)));
    }

    void postponedReportTool() {
        TestDatabase t;
        const Jobs made = addJobs(t);
        QTemporaryDir out;
        const QString pdf = out.filePath("postponed.pdf");
        // The tool reads the test's data folder and writes its PDF into a temporary folder.
        const QStringList args = {"--data-dir", t.folder(), "postponed", "--pdf", pdf};
        const QString tool = QStringLiteral(QUORVEL_REPORT_TOOL);
        QCOMPARE(runTool(tool, args).code, 3); // nothing postponed
        QCOMPARE(postponeJob(t, made.hours, "1100", "Yard stay"), QString());
        const ToolRun done = runTool(tool, args);
        QCOMPARE(done.code, 0);
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Only the first five bytes are read, which is enough to check the PDF header.
        QVERIFY(written.read(5).startsWith("%PDF"));
        QCOMPARE(runTool(tool, args + QStringList{"--from", "01.01.2026"}).code, 2);
    }

    // The dialog, of a fixed size, shows a problem on its field and stays open; once right, it
    // stores.
    void postponeDialog() {
        TestDatabase t;
        const Jobs made = addJobs(t);
        MessageBoxRecorder boxes;
        QStringList shown;
        bool fixedSize = false;
        // The handler runs while the dialog is open. Its first OK has a date but no reason, so the
        // dialog must still be visible (recorded as "1") and show one box. The second OK, with a
        // reason, stores the postponement.
        onNextModal([&shown, &fixedSize](QWidget* dialog) {
            // A window manager gives a window it may resize a frame to drag.
            fixedSize = dialog->minimumSize() == dialog->maximumSize();
            child<QLineEdit>(dialog, "NewDueEdit")->setText("15.04.2026");
            child<QPushButton>(dialog, "OKBtn")->click(); // no reason yet
            shown << QString::number(dialog->isVisible());
            child<QLineEdit>(dialog, "ReasonEdit")->setText("At sea");
            child<QPushButton>(dialog, "OKBtn")->click();
        });
        // There is no parent window. The result's flags tell the caller which data changed, here
        // the jobs.
        const ui::CommandResult result = postpone::postponeJob(nullptr, t.data(), made.calendar);
        QCOMPARE(shown, QStringList{"1"});
        QVERIFY(fixedSize);
        QCOMPARE(boxes.single().text, QString("Please give the reason why the job is postponed."));
        QVERIFY(result.changed.testFlag(ui::Data::Jobs));
        QCOMPARE(t.value("SELECT ForfDato FROM Jobber WHERE ID = ?", {made.calendar}).toString(),
                 QString("2026-04-15"));
        QCOMPARE(postponementRows(t), 1);
    }

    // With no users at all, everyone may approve, even with an empty name. Names match with case
    // ignored. An engineer, nobody signed in, and a name not among the users are all refused.
    void roleChecks_data() {
        QTest::addColumn<bool>("withUsers");
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("no users") << false << "" << true;
        QTest::newRow("chief engineer") << true << kChief << true;
        QTest::newRow("chief engineer, other case") << true << "KARI NORDMANN" << true;
        QTest::newRow("engineer") << true << kEngineer << false;
        QTest::newRow("nobody signed in") << true << "" << false;
        QTest::newRow("removed user") << true << "Per" << false;
    }
    void roleChecks() {
        QFETCH(bool, withUsers);
        QFETCH(QString, signedIn);
        QFETCH(bool, allowed);
        TestDatabase t;
        if (withUsers)
            addUsers(t);
        // Checks the role alone, without any command being run.
        const Status status = users::commandAllowed(t.db(), signedIn, users::CommandGroup::Approve);
        QCOMPARE(status.ok(), allowed);
        if (!allowed)
            QCOMPARE(status.message(), QString("Only a chief engineer may use this command."));

        // The command refuses by itself, whatever state its button is in.
        const Jobs made = addJobs(t);
        // The same name is then set as the signed-in user, and the commands are called directly.
        t.data().setUserName(signedIn);
        if (!allowed) {
            MessageBoxRecorder boxes;
            QVERIFY(!postpone::postponeJob(nullptr, t.data(), made.calendar)
                         .changed.testFlag(ui::Data::Jobs));
            QCOMPARE(boxes.single().text, QString("Only a chief engineer may use this command."));
            // Even with the chief's password, signing fails when the signer given is not the chief
            // engineer.
            QVERIFY(!approval::signEntries(t.db(), {}, signedIn, kChiefPassword, kAt).ok());
        }
    }

    void signing() {
        TestDatabase t;
        const auto [first, second] = addUnsignedHistory(t);
        // Returns {-1} when the read fails, so a failed read cannot match an expected list.
        // valueOr({}) lets the loop run in either case.
        auto unsignedIds = [&t] {
            const Result<QList<approval::UnsignedEntry>> entries =
                approval::unsignedEntries(t.db());
            QList<qint64> ids;
            for (const approval::UnsignedEntry& entry : entries.valueOr({}))
                ids << entry.id;
            return entries ? ids : QList<qint64>{-1};
        };
        QCOMPARE(unsignedIds(), (QList<qint64>{first, second}));

        // A wrong password and an engineer signing with his own password both fail, and both
        // entries stay unsigned.
        const Status wrong = approval::signEntries(t.db(), {first}, kChief, "not-his", kAt);
        QCOMPARE(wrong.message(), QString("The password is wrong; nothing was signed."));
        QVERIFY(!approval::signEntries(t.db(), {first}, kEngineer, "engineer-secret", kAt).ok());
        QCOMPARE(unsignedIds(), (QList<qint64>{first, second}));

        QVERIFY(approval::signEntries(t.db(), {first}, kChief, kChiefPassword, kAt).ok());
        QCOMPARE(unsignedIds(), (QList<qint64>{second}));
        const Result<QHash<qint64, QString>> column = approval::signaturesOf(t.db(), "601.1");
        QVERIFY(column.ok());
        // The signature column maps an entry id to initials and date, here "KN" for Kari Nordmann
        // and kAt's date.
        QCOMPARE(*column, (QHash<qint64, QString>{{first, "KN 15.03.2026"}}));
        // Signing writes one journal row for HistorikkSignatur.
        QCOMPARE(t.value("SELECT count(*) FROM Endringslogg WHERE TableName = 'HistorikkSignatur'")
                     .toInt(),
                 1);
        // Signing an entry signed meanwhile signs nothing of the selection.
        QVERIFY(!approval::signEntries(t.db(), {second, first}, kChief, kChiefPassword, kAt).ok());
        QCOMPARE(unsignedIds(), (QList<qint64>{second}));
    }

    // The window itself: an engineer is refused before it opens; the chief engineer ticks
    // one entry, a wrong password signs nothing and keeps the window, his own signs it.
    void signHistoryWindow() {
        TestDatabase t;
        const auto [first, second] = addUnsignedHistory(t);
        {
            t.data().setUserName(kEngineer);
            MessageBoxRecorder boxes;
            bool opened = false;
            // If signHistory opened a modal window, this zero-delay timer would fire inside its
            // loop and close it. processEvents runs the timer otherwise, and then finds no modal,
            // so opened stays false.
            QTimer::singleShot(0, [&opened] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = true;
                    modal->close();
                }
            });
            QVERIFY(!approval::signHistory(nullptr, t.data()).changed.testFlag(ui::Data::History));
            QCoreApplication::processEvents();
            QVERIFY(!opened);
            QCOMPARE(boxes.single().text, QString("Only a chief engineer may use this command."));
        }
        t.data().setUserName(kChief);
        MessageBoxRecorder boxes;
        QStringList listed;
        bool openAfterWrong = false;
        // Entry 1 (the second one) is ticked. The wrong password must leave the dialog visible,
        // and the right one signs only the ticked entry.
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TSignHistoryFrm*>(modal);
            QVERIFY(dialog);
            listed = ui::keys(dialog->EntriesList);
            dialog->EntriesList->topLevelItem(1)->setCheckState(0, Qt::Checked);
            dialog->PasswordEdit->setText("not-his");
            dialog->SignBtn->click();
            openAfterWrong = dialog->isVisible();
            dialog->PasswordEdit->setText(kChiefPassword);
            dialog->SignBtn->click();
        });
        QVERIFY(approval::signHistory(nullptr, t.data()).changed.testFlag(ui::Data::History));
        QCOMPARE(listed, (QStringList{QString::number(first), QString::number(second)}));
        QVERIFY(openAfterWrong);
        QCOMPARE(boxes.single().text, QString("The password is wrong; nothing was signed."));
        // group_concat yields a single "id name" pair, so only the second entry was signed.
        QCOMPARE(t.value("SELECT group_concat(HistorikkID || ' ' || Hvem) FROM HistorikkSignatur")
                     .toString(),
                 QString("%1 %2").arg(second).arg(kChief));
    }

    // A signed entry, its signature and its job are kept, whoever asks.
    void deleteRefusals() {
        TestDatabase t;
        const Jobs made = addJobs(t);
        RegisterBuilder r(t);
        const qint64 kept = r.history("601.1", {{"JobbID", made.calendar}});
        const qint64 loose = r.history("601.1", {{"JobbID", made.hours}});
        sign(t, kept);

        // The signed entry is refused by history::remove. The direct UPDATE and DELETE below also
        // fail at the SQL level, so the database refuses too, not only these functions.
        QVERIFY(history::remove(t.db(), kept).message().contains(schema::kSignedEntryKept));
        QVERIFY(
            !sql::run(t.db(), "UPDATE Historikk SET InfoHBleG = 'x' WHERE ID = ?", {kept}).ok());
        QVERIFY(!sql::run(t.db(), "DELETE FROM HistorikkSignatur").ok());
        // The calendar job is refused too, because a signed entry refers to it.
        QVERIFY(jobs::remove(t.db(), made.calendar).message().contains(schema::kSignedJobKept));
        QCOMPARE(t.value("SELECT count(*) FROM Historikk").toInt(), 2);

        {
            MessageBoxRecorder boxes;
            // The user commands show the same texts in a box.
            search::deleteHistoryEntry(nullptr, t.data(), kept);
            QCOMPARE(boxes.single().text, QString(schema::kSignedEntryKept));
            boxes.clear();
            jobs::deleteJob(nullptr, t.data(), made.calendar);
            QCOMPARE(boxes.single().text, QString(schema::kSignedJobKept));
        }
        QCOMPARE(t.value("SELECT count(*) FROM Jobber WHERE ID = ?", {made.calendar}).toInt(), 1);
        // Unsigned history and its job go as before.
        QVERIFY(history::remove(t.db(), loose).ok());
        QVERIFY(jobs::remove(t.db(), made.hours).ok());
    }

    void correctionLinked() {
        TestDatabase t;
        const Jobs made = addJobs(t);
        RegisterBuilder r(t);
        const qint64 original =
            r.history("601.1", {{"JobbID", made.calendar}, {"InfoHBleG", "Filter changed"}});
        HistoryEntry correction;
        correction.infoHBleG = "Filter and gasket changed";
        correction.hvemGJ = "Ola";
        correction.datoUFRT = kToday;
        // A correction is refused while the original entry is unsigned.
        QVERIFY(!history::recordCorrection(t.db(), original, correction).ok()); // not signed
        sign(t, original);
        const Result<qint64> added = history::recordCorrection(t.db(), original, correction);
        QVERIFY(added.ok());
        // value_or(0) turns a missing link into 0, which cannot equal the original's id.
        QCOMPARE(history::correctedEntry(t.db(), *added)->value_or(0), original);
        // The original itself is not a correction of anything.
        QVERIFY(!history::correctedEntry(t.db(), original)->has_value());
        // The new entry takes its job, sub and main number from the original and its text from the
        // correction. The original's text stays unchanged.
        QCOMPARE(t.value("SELECT JobbID || '|' || UNDERCOMPN || '|' || CompNr || '|' || InfoHBleG"
                         " FROM Historikk WHERE ID = ?",
                         {*added})
                     .toString(),
                 QString("%1|601.1|601|Filter and gasket changed").arg(made.calendar));
        QCOMPARE(t.value("SELECT InfoHBleG FROM Historikk WHERE ID = ?", {original}).toString(),
                 QString("Filter changed"));
    }

    // A signed entry's window offers "Correct.."; the correction is saved as a new entry.
    void correctionFromItsWindow() {
        TestDatabase t;
        const Jobs made = addJobs(t);
        const qint64 original = RegisterBuilder(t).history(
            "601.1",
            {{"JobbID", made.calendar}, {"DatoUFRT", "2026-01-10"}, {"InfoHBleG", "Done"}});
        sign(t, original);
        MessageBoxRecorder boxes;
        bool offered = false;
        // The correction dialog's handler is set inside the entry window's handler, before Correct
        // is clicked, because the click opens that dialog as the next modal.
        onNextModal([&offered](QWidget* window) {
            auto* correct = child<QPushButton>(window, "CorrectBtn");
            // isVisibleTo tells whether the button is shown within the window, whatever the
            // window's own state.
            offered = correct->isVisibleTo(window);
            onNextModal([](QWidget* dialog) {
                child<QPlainTextEdit>(dialog, "DescriptionMemo")->setPlainText("Done, gasket too");
                child<QPushButton>(dialog, "OKBtn")->click();
            });
            correct->click();
        });
        const ui::CommandResult result = search::showHistoryEntry(nullptr, t.data(), original);
        QVERIFY(offered);
        QVERIFY(result.changed.testFlag(ui::Data::History));
        // The HistorikkRettelse row whose RetterID is the original leads to the new entry. That
        // entry holds the typed text and the original's date, 2026-01-10.
        QCOMPARE(t.value("SELECT h.InfoHBleG || '|' || h.DatoUFRT FROM Historikk h JOIN"
                         " HistorikkRettelse r ON r.HistorikkID = h.ID WHERE r.RetterID = ?",
                         {original})
                     .toString(),
                 QString("Done, gasket too|2026-01-10"));
    }
};

QTEST_MAIN(TestApproval)
#include "tst_approval.moc"
