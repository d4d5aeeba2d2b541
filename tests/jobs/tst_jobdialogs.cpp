/*
 * Exercises the job editing dialog, the sign-out dialog, the certificate dialog, the job info form
 * and the Jobs tab commands, each against a fresh TestDatabase. Jobs and counters are seeded
 * through RegisterBuilder, and results are read back with raw SQL or through jobs::load.
 * MessageBoxRecorder captures every message box and can queue the answer to the next question.
 * onNextModal drives dialogs that the commands open modally. Both must be set up before the action
 * that raises the box or opens the modal, so each test creates the recorder before opening any
 * dialog and registers each modal handler before calling the command.
 */
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/Dates.h"
#include "jobs/Job.h"
#include "jobs/JobCommands.h"
#include "jobs/JobRules.h"
#include "jobs/JobStore.h"
#include "jobs/TEditJobFrm.h"
#include "jobs/TJobInfoFrm.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "jobs/TSertMerInfoFrm.h"
#include "runhours/TRunningHourFinder.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// A calendar job due 1 March, every month.
qint64 calendarJob(TestDatabase& t, const QString& component = "601.2",
                   const QString& unit = "Mnds") {
    // Interval 1 in `unit` (months by default), type Kon and department M, and returns the new row
    // id. Callers pass odd units such as "Weeks", " " or lower case to see how the dialogs treat
    // them.
    return RegisterBuilder(t).calendarJob(component, "Grease", "2026-03-01", 1, unit,
                                          {{"JobbType", "Kon"}, {"Department", "M"}});
}

// A running-hour job due at `due` hours, every 500.
qint64 hoursJob(TestDatabase& t, int due, const QString& counter = "601.2") {
    // The component is always 601.2, and `counter` only chooses which counter row the job reads
    // its hours from. The month unit is stored as well, so a running-hour job also carries a
    // calendar unit.
    return RegisterBuilder(t).hourJob("601.2", counter, "Overhaul", due, 500,
                                      {{"JobbType", "Ser"}, {"AarMnd", "Mnds"}});
}

// The stored job; fails the test when it cannot be read or is gone.
Job storedJob(TestDatabase& t, qint64 id) {
    // The Result fails when the read fails, and the inner optional is empty when no row has that
    // id; both cases are reported the same way.
    const Result<std::optional<Job>> job = jobs::load(t.db(), id);
    if (!job || !*job) {
        // qFail records the failure but does not leave the calling test, so the caller goes on
        // with the default Job below and its later checks fail too.
        QTest::qFail(qPrintable(QString("job %1 not read: %2").arg(id).arg(job.message())),
                     __FILE__, __LINE__);
        return {};
    }
    return **job;
}

int rows(TestDatabase& t, const QString& table) {
    // The table name is concatenated into the SQL, so only the fixed names used in this file are
    // passed.
    return t.value("SELECT count(*) FROM " + table).toInt();
}

std::unique_ptr<TEditJobFrm> openJobDialog(TestDatabase& t, const QString& component,
                                           const QString& counter,
                                           std::optional<qint64> jobId = std::nullopt) {
    // A failed lookup and a missing reading both become nullopt through valueOr. Such a dialog can
    // then offer only a date job.
    const auto hours = TRunningHourFinder(t.db()).CounterHours(counter);
    auto dialog = std::make_unique<TEditJobFrm>(t.data(), component, counter,
                                                hours.valueOr(std::nullopt), jobId);
    // Shown rather than exec'd, so the test can set fields and click buttons without entering a
    // modal loop.
    dialog->show();
    return dialog;
}

void enterTypeBox(TEditJobFrm& dialog) {
    // A synthesised focus-in with a mouse reason, sent straight to the type box. It triggers the
    // dialog's handling of entering that box without needing real window focus.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(dialog.JobTypeBox, &focus);
}

std::unique_ptr<TNyHistorikkFKomp> openSignOut(TestDatabase& t, qint64 id) {
    // The job is read fresh from the store, so the dialog sees exactly what earlier steps wrote.
    auto dialog = std::make_unique<TNyHistorikkFKomp>(t.data(), storedJob(t, id));
    dialog->show();
    return dialog;
}

QString today(int addMonths = 0) {
    // Produces the dialog's text format for today plus `addMonths`, so expected proposals follow
    // the environment's today. For example, today(24) is two years on.
    return dates::toText(dates::today().addMonths(addMonths));
}

} // namespace

class TestJobDialogs : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test function.
    void initTestCase() { pinTestEnvironment(); }

    void addOffersRunningHoursOnlyWithAReading_data();
    void addOffersRunningHoursOnlyWithAReading();
    void proposalsFollowTheInterval();
    void badNumbersWhileTyping();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void savesARunningHourJob();
    void editLoadsACalendarJob();
    void runningHourJobWithoutReadingBecomesACalendarJob();
    void certificateData();
    void jobInfoShowsTheKind();
    void signOutChecksInOrder_data();
    void signOutChecksInOrder();
    void signOutHoursAsk_data();
    void signOutHoursAsk();
    void signOutCalendarJobCountsFromToday_data();
    void signOutCalendarJobCountsFromToday();
    void signOutWritesTheMainNumberOfTheComponent();
    void failedAdvanceWritesNoHistory();
    void dueDatePastTheLastYearIsRefused();
    void jobsTabCommandsWithoutSelection();
    void deleteAsksFirst();
    void jobGoesRoundTheLoop();
};

void TestJobDialogs::addOffersRunningHoursOnlyWithAReading_data() {
    QTest::addColumn<QString>("counter"); // the number FindCounterNr gave
    QTest::addColumn<int>("reading");     // -1: no counter row
    QTest::addColumn<bool>("offered");
    QTest::newRow("counter with hours") << "601.2" << 1200 << true;
    QTest::newRow("counter reads 0") << "601.2" << 0 << false;
    // Counter number "0" with no counter row is the case where the component has no counter at
    // all.
    QTest::newRow("no counter") << "0" << -1 << false;
}

void TestJobDialogs::addOffersRunningHoursOnlyWithAReading() {
    QFETCH(QString, counter);
    QFETCH(int, reading);
    QFETCH(bool, offered);
    TestDatabase t;
    // Only non-negative readings create a counter row. A reading of 0 still creates the row, which
    // shows that a zero reading counts as no reading.
    if (reading >= 0)
        RegisterBuilder(t).counter(counter, reading);
    // Created before the dialog so that any box raised while opening would be recorded.
    MessageBoxRecorder boxes;
    auto dialog = openJobDialog(t, "601.2", counter);
    // When hours are offered, they are preselected and both radios show. Otherwise a label
    // replaces the radios, and only the date fields are enabled.
    QCOMPARE(dialog->RunningHoursRadio->isChecked(), offered);
    QCOMPARE(dialog->RunningHoursRadio->isVisibleTo(dialog.get()), offered);
    QCOMPARE(dialog->DateRadio->isVisibleTo(dialog.get()), offered);
    QCOMPARE(dialog->DateOnlyLabel->isVisibleTo(dialog.get()), !offered);
    QCOMPARE(dialog->RHoursInterval->isEnabled(), offered);
    QCOMPARE(dialog->IntervalDate->isEnabled(), !offered);
    QCOMPARE(dialog->ExpiredDate->isEnabled(), !offered);
    QCOMPARE(dialog->PickDateBtn->isEnabled(), !offered);
    QCOMPARE(dialog->DateJobChoice(), !offered);
    // A new job starts with no due date proposed, whichever kind is chosen.
    QVERIFY(dialog->ExpiredDate->text().isEmpty());
    // A new job has no stored certificate data, so the button starts disabled.
    QVERIFY(!dialog->CertificateBtn->isEnabled());
    QCOMPARE(dialog->focusWidget(), dialog->JobTypeBox);
}

void TestJobDialogs::proposalsFollowTheInterval() {
    TestDatabase t;
    RegisterBuilder(t).counter("601.2", 1200);
    MessageBoxRecorder boxes;
    auto hours = openJobDialog(t, "601.2", "601.2");
    hours->RHoursInterval->setText("500");
    // The proposal is the current reading plus the interval: 1200 + 500 = 1700.
    QCOMPARE(hours->ExpiredRHours->text(), QString("1700"));

    // With counter "0" the dialog is a date job. An interval count of 6 in the default unit
    // proposes today plus six months.
    auto date = openJobDialog(t, "601.3", "0");
    date->IntervalDate->setText("6");
    QCOMPARE(date->ExpiredDate->text(), today(6));
    // A typed date is replaced when the unit changes.
    date->ExpiredDate->setText("01.01.2030");
    date->IntervalDate->setText("2");
    date->IntervalUnit->setCurrentText("Years");
    // setCurrentText does not emit activated, so the signal is raised by hand to mimic the user
    // picking a unit.
    emit date->IntervalUnit->activated(date->IntervalUnit->currentIndex());
    // Two years from today replaces the typed date: today(24).
    QCOMPARE(date->ExpiredDate->text(), today(24));
    date->JobTypeBox->setEditText("Ser");
    date->DepartmentBox->setEditText("E");
    // The captions follow the edited codes: Ser and E each map to a caption text.
    QCOMPARE(date->JobTypeCaptionLabel->text(), QString("Renewall certificate"));
    QCOMPARE(date->DepartmentCaptionLabel->text(), QString("Electric"));
    date->JobTypeBox->setEditText("Other");
    // An unknown code leaves the previous caption in place instead of clearing it.
    QCOMPARE(date->JobTypeCaptionLabel->text(), QString("Renewall certificate"));
    // Proposals and caption updates raise no message box.
    QVERIFY(boxes.calls().isEmpty());
}

void TestJobDialogs::badNumbersWhileTyping() {
    TestDatabase t;
    RegisterBuilder(t).counter("601.2", 1200);
    MessageBoxRecorder boxes;
    auto hours = openJobDialog(t, "601.2", "601.2");
    hours->RHoursInterval->setText("5x");
    // Typing a bad interval reports it at once with an information box.
    QCOMPARE(boxes.single().text, QString("The text you have entered is not a valid number."));
    QCOMPARE(boxes.single().caption, QString("Information"));
    // After the bad text the proposal falls to "0" instead of keeping 1700.
    QCOMPARE(hours->ExpiredRHours->text(), QString("0"));

    boxes.clear();
    auto date = openJobDialog(t, "601.3", "0");
    date->IntervalDate->setText("6");
    // The valid count 6 first sets a proposal; the bad text must then leave it alone.
    date->IntervalDate->setText("6w");
    QCOMPARE(boxes.single().caption, QString("Error"));
    QCOMPARE(boxes.single().text, QString("\"6w\" is not a valid whole number."));
    // Unlike the hours field, a bad count keeps the proposal from the last valid value.
    QCOMPARE(date->ExpiredDate->text(), today(6));
}

// Each row makes one check fail, and later fields are left so that later checks would also fail.
// The row therefore proves which message save gives first.
void TestJobDialogs::saveChecksInOrder_data() {
    QTest::addColumn<bool>("runningHours");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("interval"); // R hours interval, or the date interval count
    QTest::addColumn<QString>("due");      // due hours, or due date
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("dueAfter");
    const QString hoursRequired =
        "The description and running hours interval field are required fields!";
    const QString dateRequired = "The description and date interval field are required fields!";
    // A blank-only name counts as missing and is reported before the interval of 0.
    QTest::newRow("hours: name missing") << true << "  "
                                         << "0"
                                         << "1200" << hoursRequired << "JobName"
                                         << "1200";
    // A padded zero is trimmed and treated as a missing interval, with the same message as a
    // missing name.
    QTest::newRow("hours: interval 0") << true << "Overhaul"
                                       << " 0 "
                                       << "1200" << hoursRequired << "RHoursInterval"
                                       << "1200";
    // A blank interval together with an empty due field gets its own message, not the
    // required-fields one.
    QTest::newRow("hours: interval and due empty")
        << true << "Overhaul"
        << " "
        << ""
        << "The running hours interval and expired running hours fields cannot both be empty!"
        << "RHoursInterval"
        << "";
    // Letter O in place of zeros. The due text is kept as typed, and focus goes to the due field.
    QTest::newRow("hours: due not a number") << true << "Overhaul"
                                             << "500"
                                             << "17OO"
                                             << "\"17OO\" is not a valid whole number."
                                             << "ExpiredRHours"
                                             << "17OO";
    QTest::newRow("date: name missing") << false << ""
                                        << ""
                                        << "" << dateRequired << "JobName"
                                        << "";
    QTest::newRow("date: count missing") << false << "Grease"
                                         << " "
                                         << "01.04.2026" << dateRequired << "IntervalDate"
                                         << "01.04.2026";
    // The thirty-first day of the second month does not exist. The date is rejected, and the due
    // field is emptied.
    QTest::newRow("date: wrong date")
        << false << "Grease"
        << "1"
        << "31.02.2026"
        << "The expire date that you have entered is reported to be the wrong format! Please "
           "type a valid date (e.g dd.mm.yyyy) in this field!"
        << "ExpiredDate"
        << "";
}

void TestJobDialogs::saveChecksInOrder() {
    QFETCH(bool, runningHours);
    QFETCH(QString, name);
    QFETCH(QString, interval);
    QFETCH(QString, due);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, dueAfter);
    TestDatabase t;
    RegisterBuilder(t).counter("601.2", 1200);
    MessageBoxRecorder boxes;
    // Hours rows use counter 601.2 with reading 1200; date rows pass "0", so only the date fields
    // apply.
    auto dialog = openJobDialog(t, "601.2", runningHours ? "601.2" : "0");
    dialog->JobName->setText(name);
    QLineEdit* dueField = runningHours ? dialog->ExpiredRHours : dialog->ExpiredDate;
    (runningHours ? dialog->RHoursInterval : dialog->IntervalDate)->setText(interval);
    // Set after the interval, so the typed due value overwrites the proposal the interval
    // produced.
    dueField->setText(due);
    // Drops any box raised while typing, so single() sees only the message from Save.
    boxes.clear();
    dialog->SaveBtn->click();
    QCOMPARE(boxes.single().text, message);
    QCOMPARE(dialog->focusWidget()->objectName(), focus);
    QCOMPARE(dueField->text(), dueAfter);
    // A refused save writes no row and leaves the dialog open, still with its Rejected result.
    QCOMPARE(rows(t, "Jobber"), 0);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TestJobDialogs::savesARunningHourJob() {
    TestDatabase t;
    RegisterBuilder(t).counter("601", 1200);
    MessageBoxRecorder boxes;
    // The counter belongs to 601 while the job is on 601.2. The stored job keeps 601.2 as its
    // component and 601 as its number and counter.
    auto dialog = openJobDialog(t, "601.2", "601");
    dialog->JobTypeBox->setEditText("Ser");
    dialog->JobName->setText("Overhaul");
    dialog->DepartmentBox->setEditText("M");
    dialog->RHoursInterval->setText("500");
    // Clearing the interval keeps the 1700 proposal in the due field. The empty interval is stored
    // as NULL.
    dialog->RHoursInterval->setText(""); // keeps the proposal, writes no interval
    dialog->SaveBtn->click();
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // In SQLite, || with a NULL makes the whole string NULL, so nullable columns go through ifnull
    // to show up as 'null'. The due date and both intervals are NULL except the proposal 1700, and
    // the unit Mnds is still written.
    QCOMPARE(t.value("SELECT UNDERCOMPN || '|' || CompNr || '|' || HListGTID || '|' || IsDateJob"
                     " || '|' || ifnull(IntrvGangTimer, 'null') || '|' || GangTForfall || '|' ||"
                     " ifnull(ForfDato, 'null') || '|' || ifnull(IntrvDato, 'null') || '|' ||"
                     " AarMnd || '|' || JobbType || '|' || Department FROM Jobber")
                 .toString(),
             QString("601.2|601|601|0|null|1700|null|null|Mnds|Ser|M"));
}

void TestJobDialogs::editLoadsACalendarJob() {
    TestDatabase t;
    RegisterBuilder(t).counter("601.2", 1200);
    // Stored with a unit that the unit box does not list.
    const qint64 id = calendarJob(t, "601.2", "Weeks");
    MessageBoxRecorder boxes;
    auto dialog = openJobDialog(t, "601.2", "601.2", id);
    QVERIFY(dialog->DateRadio->isChecked());
    QVERIFY(dialog->DateJobChoice());
    QCOMPARE(dialog->ExpiredDate->text(), QString("01.03.2026"));
    QCOMPARE(dialog->IntervalDate->text(), QString("1"));
    // The unknown stored unit falls back to the first listed unit.
    QCOMPARE(dialog->IntervalUnit->currentText(), QString("Mnds")); // "Weeks" is no unit
    QCOMPARE(dialog->RHoursInterval->text(), QString("0"));
    QCOMPARE(dialog->JobTypeCaptionLabel->text(), QString("Controll/Maintenance"));
    QCOMPARE(dialog->DepartmentCaptionLabel->text(), QString("Machine"));

    // Saving as it stands stores the unit the box shows.
    dialog->SaveBtn->click();
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(t.value("SELECT AarMnd || ' ' || ForfDato || ' ' || IsDateJob FROM Jobber").toString(),
             QString("Mnds 2026-03-01 1"));

    // Entering the type box again offers running hours and empties the date fields.
    auto again = openJobDialog(t, "601.2", "601.2", id);
    enterTypeBox(*again);
    QVERIFY(again->RunningHoursRadio->isChecked());
    QVERIFY(!again->DateJobChoice());
    QVERIFY(again->ExpiredDate->text().isEmpty());
    // Both date fields are cleared by that switch, not just disabled.
    QVERIFY(again->IntervalDate->text().isEmpty());
}

void TestJobDialogs::runningHourJobWithoutReadingBecomesACalendarJob() {
    TestDatabase t;
    // The job points at counter 601.2, but no counter row is ever created.
    const qint64 id = hoursJob(t, 4000, "601.2"); // its counter is gone
    MessageBoxRecorder boxes;
    // Opened with counter "0", so the dialog treats the job as a date job and shows only the date
    // label.
    auto dialog = openJobDialog(t, "601.2", "0", id);
    QVERIFY(dialog->DateOnlyLabel->isVisibleTo(dialog.get()));
    QVERIFY(dialog->DateJobChoice());
    dialog->SaveBtn->click();
    // A running-hour job carries no date interval count, so saving it as a date job first asks for
    // one.
    QCOMPARE(boxes.single().text,
             QString("The description and date interval field are required fields!"));
    dialog->IntervalDate->setText("3");
    dialog->SaveBtn->click();
    // Saved with count 3 in months, the job becomes a date job due three months from today. Due
    // hours, interval hours and the counter link are all zeroed.
    QCOMPARE(t.value("SELECT IsDateJob || ' ' || GangTForfall || ' ' || IntrvGangTimer || ' ' ||"
                     " ForfDato || ' ' || HListGTID FROM Jobber")
                 .toString(),
             QString("1 0 0 2026-06-15 0"));
    const Job job = storedJob(t, id);
    QCOMPARE(job.due.dueDate, QDate(2026, 6, 15));
    // A due date equal to the date checked already counts as expired; no reading is given.
    QVERIFY(IsJobExpired(job.due, QDate(2026, 6, 15), std::nullopt));
}

void TestJobDialogs::certificateData() {
    TestDatabase t;
    // A five-year certificate job whose issued date and authority are stored.
    const qint64 id =
        RegisterBuilder(t).calendarJob("112.01", "Class renewal", "2027-01-01", 5, "Years",
                                       {{"SUtstDato", "2022-01-01"}, {"Myndighet", "DNV"}});
    MessageBoxRecorder boxes;
    // The temporary dialog lives only for this statement. A new job on another component has
    // nothing to show.
    QVERIFY(!openJobDialog(t, "601.2", "0")->CertificateBtn->isEnabled());
    auto dialog = openJobDialog(t, "112.01", "0", id);
    QVERIFY(dialog->CertificateBtn->isEnabled());

    // Opens on the stored date; Cancel hands nothing over, OK hands over both fields.
    const auto answerCertificate = [](const char* button) {
        onNextModal([button](QWidget* modal) {
            auto* certificate = qobject_cast<TSertMerInfoFrm*>(modal);
            QCOMPARE(certificate->IssuedDate->text(), QString("01.01.2022"));
            QCOMPARE(certificate->Authority->text(), QString("DNV"));
            certificate->Authority->setText("Sjøfartsdirektoratet");
            certificate->IssuedDate->setText("02.02.2026");
            child<QPushButton>(certificate, button)->click();
        });
    };
    // The second Cancel run again sees the stored values. This proves the first Cancel did not
    // carry its edits back into the job dialog.
    answerCertificate("CancelBtn");
    dialog->CertificateBtn->click();
    answerCertificate("CancelBtn");
    dialog->CertificateBtn->click();
    // Saving after two cancels leaves both columns as they were.
    dialog->SaveBtn->click();
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(t.value("SELECT SUtstDato || ' ' || Myndighet FROM Jobber").toString(),
             QString("2022-01-01 DNV"));
    // Reassigning destroys the previous dialog. The fresh one loads the job from the store again.
    dialog = openJobDialog(t, "112.01", "0", id);
    answerCertificate("OKBtn");
    dialog->CertificateBtn->click();
    // After OK, saving writes both edited values, with the date converted to the store's
    // year-month-day form.
    dialog->SaveBtn->click();
    QCOMPARE(t.value("SELECT SUtstDato || ' ' || Myndighet FROM Jobber").toString(),
             QString("2026-02-02 Sjøfartsdirektoratet"));

    // A job without an issued date opens on today's.
    dialog = openJobDialog(t, "112.01", "0");
    // A new job has no issued date, so the certificate dialog opens on today's date.
    onNextModal([](QWidget* modal) {
        QCOMPARE(qobject_cast<TSertMerInfoFrm*>(modal)->IssuedDate->text(), QString("15.03.2026"));
        child<QPushButton>(modal, "CancelBtn")->click();
    });
    dialog->CertificateBtn->click();

    // OK with an empty issued date is refused.
    TSertMerInfoFrm certificate;
    certificate.show();
    certificate.IssuedDate->clear();
    certificate.OKBtn->click();
    // The boxes raised since the previous check are expected to be only this one.
    QCOMPARE(boxes.single().text,
             QString("The issued date that you have entered is reported to be the wrong format! "
                     "Please type a valid date (e.g dd.mm.yyyy) in this field!"));
    // The refusal keeps the dialog open and returns focus to the date field.
    QCOMPARE(certificate.result(), int(QDialog::Rejected));
    QCOMPARE(certificate.focusWidget(), certificate.IssuedDate);
}

void TestJobDialogs::jobInfoShowsTheKind() {
    Job hours;
    hours.due.isDateJob = false;
    hours.type = "Ser";
    hours.dueHoursText = "4000";
    hours.intervalHoursText = "500";
    hours.intervalCountText = "1";
    hours.intervalUnit = "Mnds";
    hours.department = "X";
    // A running-hour job: the type code is shown with its caption, the date interval is hidden,
    // and an unknown department code is shown as it is.
    TJobInfoFrm info(hours);
    QCOMPARE(info.ExpireType->text(), QString("Running hours"));
    QCOMPARE(info.JobType->text(), QString("Ser (Renewall certificate)"));
    QCOMPARE(info.ExpiredRHours->text(), QString("4000"));
    QCOMPARE(info.RHoursInterval->text(), QString("500"));
    QVERIFY(info.ExpiredDate->text().isEmpty());
    QVERIFY(!info.IntervalDate->isVisibleTo(&info));
    QCOMPARE(info.Department->text(), QString("X"));

    Job calendar;
    calendar.due.isDateJob = true;
    calendar.intervalCountText = "6";
    calendar.intervalUnit = "Mnds";
    // A date job with no type or department shows placeholder texts instead of empty fields.
    TJobInfoFrm dateInfo(calendar);
    QCOMPARE(dateInfo.ExpireType->text(), QString("Date"));
    QVERIFY(dateInfo.IntervalDate->isVisibleTo(&dateInfo));
    QCOMPARE(dateInfo.Department->text(), QString("(No department selected)"));
    QCOMPARE(dateInfo.JobType->text(), QString("(No job type selected)"));
}

// Rows follow the order of the sign-out checks. Each row makes one check fail while leaving later
// fields bad too, so it proves which message comes first. An empty focus means focus is not
// checked.
void TestJobDialogs::signOutChecksInOrder_data() {
    QTest::addColumn<QString>("kind"); // "blank unit", "hours", "hours without due"
    QTest::addColumn<QString>("performed");
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString notNumber = "The running hours performed field is not a valid number.";
    // A blank unit stops sign-out before the empty fields and the bad date are looked at.
    QTest::newRow("blank unit before anything else")
        << "blank unit"
        << ""
        << ""
        << "bad"
        << "Cannot sign out job. This job does not have a interval type (day, month or year). "
           "You have to set correct type in the job window. Note: Month is default type when "
           "opening the job window, if this is correct type just press edit to save month type."
        << "";
    QTest::newRow("hours not a number") << "hours"
                                        << "4k"
                                        << ""
                                        << "bad" << notNumber << "";
    // Due hours of 0 leave the performed field disabled, yet its empty text is still checked as a
    // number.
    QTest::newRow("hours job without due hours") << "hours without due"
                                                 << ""
                                                 << "Ola"
                                                 << "15.03.2026" << notNumber << "";
    // A blank-only name counts as missing and comes before the bad date.
    QTest::newRow("required fields") << "hours"
                                     << "4000"
                                     << " "
                                     << "bad"
                                     << "The performed by and description fields are required "
                                        "fields!"
                                     << "PerformedBy";
    // The last check: the impossible date is cleared and focus goes to it.
    QTest::newRow("wrong date") << "hours"
                                << "4000"
                                << "Ola"
                                << "31.02.2026"
                                << "The expire date that you have entered is reported to be the "
                                   "wrong format! Please type a valid date (e.g dd.mm.yyyy) in "
                                   "this field!"
                                << "DatePerformed";
}

void TestJobDialogs::signOutChecksInOrder() {
    QFETCH(QString, kind);
    QFETCH(QString, performed);
    QFETCH(QString, by);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDatabase t;
    // The blank-unit row stores a single space as the unit. The hours rows differ only in due
    // hours, 4000 or 0.
    const qint64 id = kind == "blank unit" ? calendarJob(t, "601.2", " ")
                                           : hoursJob(t, kind == "hours" ? 4000 : 0);
    MessageBoxRecorder boxes;
    auto dialog = openSignOut(t, id);
    // The performed field is enabled only for a running-hour job with non-zero due hours.
    QCOMPARE(dialog->RHPerformed->isEnabled(), kind == "hours");
    dialog->RHPerformed->setText(performed);
    dialog->PerformedBy->setText(by);
    dialog->Description->setPlainText("Replaced filter");
    dialog->DatePerformed->setText(date);
    dialog->OKBtn->click();
    QCOMPARE(boxes.single().text, message);
    if (!focus.isEmpty())
        QCOMPARE(dialog->focusWidget()->objectName(), focus);
    // A rejected performed date is emptied, not left for correction.
    if (focus == "DatePerformed")
        QVERIFY(dialog->DatePerformed->text().isEmpty());
    // No refused sign-out writes history, and the dialog stays open.
    QCOMPARE(rows(t, "Historikk"), 0);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TestJobDialogs::signOutHoursAsk_data() {
    QTest::addColumn<QString>("performed");
    QTest::addColumn<int>("counter");   // the reading of counter 601.2; -1: no counter
    QTest::addColumn<QString>("asked"); // "lower", "above" or "" for no question
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("historyRows");
    QTest::addColumn<int>("dueAfter");
    const int yes = int(QMessageBox::Yes), no = int(QMessageBox::No);
    // Below the due hours asks first. Yes advances from the performed value: 3950 + 500 = 4450.
    QTest::newRow("lower, yes") << "3950" << -1 << "lower" << yes << 1 << 4450;
    QTest::newRow("lower, no") << "3950" << -1 << "lower" << no << 0 << 4000;
    // Performing exactly at the due hours asks nothing: 4000 + 500 = 4500.
    QTest::newRow("equal asks nothing") << "4000" << -1 << "" << 0 << 1 << 4500;
    // The surrounding blanks are trimmed for the new due, 10250 + 500 = 10750. The history row
    // keeps the text as typed.
    QTest::newRow("later, blanks kept in history") << " 10250 " << -1 << "" << 0 << 1 << 10750;
    // With a counter reading 10000, 10250 is above it and triggers the question. Without a counter
    // row the same hours ask nothing.
    QTest::newRow("above the counter, yes") << "10250" << 10000 << "above" << yes << 1 << 10750;
    QTest::newRow("above the counter, no") << "10250" << 10000 << "above" << no << 0 << 4000;
    // Equal to the counter reading is not above it, so nothing is asked.
    QTest::newRow("at the counter asks nothing") << "10000" << 10000 << "" << 0 << 1 << 10500;
}

// Performed hours that look wrong ask first: lower than the due hours (caption
// "Information"), or above what the job's counter reads (caption "Question"). No leaves
// everything as it was.
void TestJobDialogs::signOutHoursAsk() {
    QFETCH(QString, performed);
    QFETCH(int, counter);
    QFETCH(QString, asked);
    QFETCH(int, answer);
    QFETCH(int, historyRows);
    QFETCH(int, dueAfter);
    TestDatabase t;
    const qint64 id = hoursJob(t, 4000);
    if (counter >= 0)
        RegisterBuilder(t).counter("601.2", counter);
    MessageBoxRecorder boxes;
    // Only rows that expect a question queue an answer; 0 means none.
    if (answer)
        boxes.expectAnswer(QMessageBox::StandardButton(answer));
    auto dialog = openSignOut(t, id);
    // For a running-hour job the dialog shows the due hours and the hour interval, and focus
    // starts in the performed field.
    QCOMPARE(dialog->ExpiredAt->text(), QString("4000"));
    QCOMPARE(dialog->Interval->text(), QString("500"));
    QCOMPARE(dialog->focusWidget(), dialog->RHPerformed);
    dialog->RHPerformed->setText(performed);
    dialog->PerformedBy->setText("Ola");
    dialog->Description->setPlainText("Overhauled");
    // Focus is moved away first, so the later check proves that answering No to the counter
    // question puts focus back.
    dialog->PerformedBy->setFocus();
    dialog->OKBtn->click();
    if (asked == "lower") {
        QCOMPARE(boxes.single().caption, QString("Information"));
        QCOMPARE(boxes.single().icon, QMessageBox::Question);
        QVERIFY(boxes.single().text.startsWith("The amount for running hours performed"));
    } else if (asked == "above") {
        QCOMPARE(boxes.single().caption, QString("Question"));
        QCOMPARE(boxes.single().icon, QMessageBox::Question);
        QCOMPARE(boxes.single().text,
                 QString("The running hours performed are higher than the counter's current "
                         "reading (%1). Are the running hours performed right?")
                     .arg(counter));
    } else {
        QVERIFY(boxes.calls().isEmpty());
    }
    if (asked == "above" && answer == int(QMessageBox::No))
        QCOMPARE(dialog->focusWidget(), dialog->RHPerformed);
    QCOMPARE(rows(t, "Historikk"), historyRows);
    // Answering No leaves the due hours at 4000.
    QCOMPARE(t.value("SELECT GangTForfall FROM Jobber").toInt(), dueAfter);
    if (historyRows)
        QCOMPARE(t.value("SELECT GTUtfoert || '|' || JobbID || '|' || UNDERCOMPN || '|' || CompNr"
                         " || '|' || HvemGJ || '|' || DatoUFRT || '|' || InfoHBleG FROM Historikk")
                     .toString(),
                 QString("%1|%2|601.2|601|Ola|2026-03-15|Overhauled").arg(performed).arg(id));
}

void TestJobDialogs::signOutCalendarJobCountsFromToday_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("datePerformed");
    QTest::addColumn<QString>("dueAfter");
    // The performed date lies before the due date, yet the next due is counted from today: today
    // plus one month.
    QTest::newRow("late, performed in the past") << "Mnds"
                                                 << "01.03.2026"
                                                 << "2026-04-15";
    // With a lower-case unit the sign-out still succeeds and writes history, but the stored due
    // date stays as it was.
    QTest::newRow("lower case unit keeps the date") << "mnds"
                                                    << "15.03.2026"
                                                    << "2026-03-01";
}

void TestJobDialogs::signOutCalendarJobCountsFromToday() {
    QFETCH(QString, unit);
    QFETCH(QString, datePerformed);
    QFETCH(QString, dueAfter);
    TestDatabase t;
    const qint64 id = calendarJob(t, "601.2", unit);
    MessageBoxRecorder boxes;
    auto dialog = openSignOut(t, id);
    // A calendar job shows its due date and "count unit" as the interval. The performed field is
    // disabled, and focus starts on the performer.
    QCOMPARE(dialog->ExpiredAt->text(), QString("01.03.2026"));
    QCOMPARE(dialog->Interval->text(), "1 " + unit);
    QVERIFY(!dialog->RHPerformed->isEnabled());
    QCOMPARE(dialog->focusWidget(), dialog->PerformedBy);
    dialog->DatePerformed->setText(datePerformed);
    dialog->PerformedBy->setText("Kari");
    dialog->Description->setPlainText("Greased");
    dialog->OKBtn->click();
    // No date is typed, so the performed date field keeps whatever the dialog filled in, and that
    // passes the checks.
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(rows(t, "Historikk"), 1);
    QCOMPARE(t.value("SELECT ForfDato FROM Jobber").toString(), dueAfter);
}

// A job written by an older version holds the first three characters of its number as
// CompNr ("100" for 1001.2); its history row gets the main number itself.
void TestJobDialogs::signOutWritesTheMainNumberOfTheComponent() {
    TestDatabase t;
    const qint64 id = calendarJob(t, "1001.2");
    // CompNr is overwritten directly so that it no longer matches the component.
    QVERIFY(RunStatement(t.data(), "UPDATE Jobber SET CompNr = '100'"));
    MessageBoxRecorder boxes;
    auto dialog = openSignOut(t, id);
    dialog->PerformedBy->setText("Kari");
    dialog->Description->setPlainText("Greased");
    dialog->OKBtn->click();
    QVERIFY(boxes.calls().isEmpty());
    // The history number comes from the component's part before the dot, not from the stored
    // CompNr.
    QCOMPARE(t.value("SELECT CompNr FROM Historikk").toString(), QString("1001"));
}

void TestJobDialogs::failedAdvanceWritesNoHistory() {
    TestDatabase t;
    const qint64 id = hoursJob(t, 4000);
    // The trigger aborts every update on Jobber, so advancing the due hours fails during sign-out.
    QVERIFY(RunStatement(t.data(), "CREATE TRIGGER refuse BEFORE UPDATE ON Jobber"
                                   " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    MessageBoxRecorder boxes;
    auto dialog = openSignOut(t, id);
    dialog->RHPerformed->setText("4100");
    dialog->PerformedBy->setText("Ola");
    dialog->Description->setPlainText("Overhauled");
    dialog->OKBtn->click();
    // The database error text reaches the user in an Error box.
    QCOMPARE(boxes.single().caption, QString("Error"));
    QVERIFY(boxes.single().text.contains("disk full"));
    // Advancing and writing history fail together: with the update refused, no history row is
    // left.
    QCOMPARE(rows(t, "Historikk"), 0);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    // Once the cause is gone, pressing OK again signs out exactly once.
    QVERIFY(RunStatement(t.data(), "DROP TRIGGER refuse"));
    dialog->OKBtn->click();
    QCOMPARE(rows(t, "Historikk"), 1);
    QCOMPARE(t.value("SELECT GangTForfall FROM Jobber").toInt(), 4600);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// An interval that moves the due date past 9999-12-31 has no stored date: every place that
// computes one refuses it instead of writing an empty due date.
void TestJobDialogs::dueDatePastTheLastYearIsRefused() {
    TestDatabase t;
    const qint64 id = calendarJob(t, "601.2", "Years");
    // An interval of 8000 years puts the next due past the last storable year.
    QVERIFY(RunStatement(t.data(), "UPDATE Jobber SET IntrvDato = 8000"));
    const QString tooLate = "The expire date would fall after the year 9999, which cannot be "
                            "saved. Please use a shorter interval.";
    MessageBoxRecorder boxes;

    auto signOut = openSignOut(t, id);
    signOut->PerformedBy->setText("Ola");
    signOut->Description->setPlainText("Greased");
    signOut->OKBtn->click();
    // Sign-out is refused with that message, and the job keeps its due date.
    QCOMPARE(boxes.single().text, tooLate);
    QCOMPARE(signOut->result(), int(QDialog::Rejected));
    QCOMPARE(rows(t, "Historikk"), 0);
    QCOMPARE(t.value("SELECT ForfDato FROM Jobber").toString(), QString("2026-03-01"));

    // The job dialog: the proposal is withdrawn with the message, and saving is refused.
    boxes.clear();
    auto dialog = openJobDialog(t, "601.3", "0");
    dialog->JobName->setText("Paint");
    dialog->IntervalUnit->setCurrentText("Years");
    dialog->IntervalDate->setText("800");
    // Eight hundred years is still storable, so a proposal appears.
    QCOMPARE(dialog->ExpiredDate->text(), QString("15.03.2826"));
    // Eight thousand years is not: the message is shown and the proposal is cleared instead of
    // left stale.
    dialog->IntervalDate->setText("8000");
    QCOMPARE(boxes.single().text, tooLate);
    QCOMPARE(dialog->ExpiredDate->text(), QString());
    // Even a typed, storable due date does not get past Save while the interval is too long. Focus
    // goes to the interval, and no second row is written.
    dialog->ExpiredDate->setText("01.01.2030");
    boxes.clear();
    dialog->SaveBtn->click();
    QCOMPARE(boxes.single().text, tooLate);
    QCOMPARE(dialog->focusWidget(), dialog->IntervalDate);
    QCOMPARE(rows(t, "Jobber"), 1);

    // The store itself never turns a date it cannot hold into an empty column.
    JobEntry entry;
    entry.underCompN = "601.3";
    entry.forfDato = QDate(10026, 3, 15);
    QVERIFY(!jobs::save(t.db(), entry, std::nullopt));
    // The history entry is paired with a due-date advance to the same date that cannot be stored.
    QVERIFY(!jobs::signOut(t.db(), {id, "601.2", "", "Ola", QDate(2026, 3, 15), "Greased"},
                           {JobAdvance::Kind::DueDate, 0, QDate(10026, 3, 15)}));
    QCOMPARE(rows(t, "Jobber"), 1);
    QCOMPARE(rows(t, "Historikk"), 0);
}

void TestJobDialogs::jobsTabCommandsWithoutSelection() {
    TestDatabase t;
    MessageBoxRecorder boxes;
    // Without a component, add opens nothing and reports no change.
    QVERIFY(!jobs::addJob(nullptr, t.data(), std::nullopt).changed);
    // A job id without a component still asks for the component first.
    jobs::editJob(nullptr, t.data(), std::nullopt, 1);
    jobs::editJob(nullptr, t.data(), QString("601.2"), std::nullopt);
    // The double-click form with no job adds no message, which is why only five texts follow.
    jobs::editJob(nullptr, t.data(), QString("601.2"), std::nullopt, true); // double click: silent
    jobs::deleteJob(nullptr, t.data(), std::nullopt);
    jobs::signOutJob(nullptr, t.data(), std::nullopt);
    // The texts must match exactly and in call order.
    QCOMPARE(boxes.texts(),
             QStringList({"Please select the component on the left side of the user interface "
                          "to add jobs to.",
                          "Please select the component on the left side of the user interface "
                          "to edit jobs for.",
                          "Please select a job to edit!", "Please select a job to delete!",
                          "Please select a job to sign out!"}));
}

void TestJobDialogs::deleteAsksFirst() {
    TestDatabase t;
    const qint64 id = calendarJob(t);
    // A history row linked to the job, so the question about history applies.
    RegisterBuilder(t).history("601.2", {{"JobbID", id}});
    MessageBoxRecorder boxes;
    boxes.expectAnswer(QMessageBox::No);
    // Answering No keeps the job and asks the caller to refocus the list.
    const ui::CommandResult kept = jobs::deleteJob(nullptr, t.data(), id);
    QCOMPARE(boxes.single().text,
             QString("Deleting this job will have affects on history assosiated with the job! "
                     "Are you sure you want to delete this job?"));
    QCOMPARE(boxes.single().caption, QString("Question"));
    QVERIFY(kept.focusList);
    QCOMPARE(rows(t, "Jobber"), 1);

    boxes.expectAnswer(QMessageBox::Yes);
    // Yes removes the job and tells the list to drop the selected row. The linked history row
    // stays.
    const ui::CommandResult gone = jobs::deleteJob(nullptr, t.data(), id);
    QCOMPARE(gone.select.kind, ui::RowSelection::Kind::RemoveSelectedRow);
    QCOMPARE(rows(t, "Jobber"), 0);
    QCOMPARE(rows(t, "Historikk"), 1);
}

void TestJobDialogs::jobGoesRoundTheLoop() {
    TestDatabase t;
    // Only 601 has a counter, and it reads 1200.
    RegisterBuilder(t).counter("601", 1200);
    MessageBoxRecorder boxes;

    // Added through the Jobs tab on 601.2, served by the counter of 601.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TEditJobFrm*>(modal);
        QCOMPARE(dialog->windowTitle(), QString("Add job"));
        QCOMPARE(dialog->SaveBtn->text(), QString("Add"));
        dialog->JobTypeBox->setEditText("Kon");
        dialog->JobName->setText("Change oil");
        dialog->RHoursInterval->setText("500");
        // Only the interval is typed, so the due is the proposal 1200 + 500 = 1700.
        dialog->SaveBtn->click();
    });
    // A successful add marks jobs as changed, keeps the component, and selects the last row of the
    // jobs list.
    const ui::CommandResult added = jobs::addJob(nullptr, t.data(), QString("601.2"));
    QCOMPARE(added.changed, ui::DataSet(ui::Data::Jobs));
    QCOMPARE(added.component, std::optional<QString>("601.2"));
    QCOMPARE(added.rows, ui::Data::Jobs);
    QCOMPARE(added.select.kind, ui::RowSelection::Kind::LastRow);
    const qint64 id = t.value("SELECT ID FROM Jobber").toLongLong();
    // Reads the job again and the reading of the counter it points at on every call, so each check
    // sees the current state.
    const auto expired = [&] {
        const Job job = storedJob(t, id);
        const int reading =
            t.value("SELECT Idag FROM Gangtimer WHERE CompNr = ?", {job.counter}).toInt();
        return IsJobExpired(job.due, dates::today(), reading);
    };
    QCOMPARE(storedJob(t, id).dueHoursText, QString("1700"));
    QCOMPARE(storedJob(t, id).counter, QString("601"));
    // A reading of 1200 is below the due 1700.
    QVERIFY(!expired());

    // The counter passes the due hours.
    QVERIFY(RunStatement(t.data(), "UPDATE Gangtimer SET Idag = 1710"));
    QVERIFY(expired());

    // Signed out from the Jobs tab at 1 710 hours: due again at 2 210.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TNyHistorikkFKomp*>(modal);
        dialog->RHPerformed->setText("1710");
        dialog->PerformedBy->setText("Ola");
        dialog->Description->setPlainText("Oil changed");
        dialog->OKBtn->click();
    });
    const ui::CommandResult signedOut = jobs::signOutJob(nullptr, t.data(), id);
    // Sign-out changes both history and jobs, and the list returns to the remembered row.
    QCOMPARE(signedOut.changed, ui::Data::History | ui::Data::Jobs);
    QCOMPARE(signedOut.select.kind, ui::RowSelection::Kind::RememberedRow);
    QCOMPARE(rows(t, "Historikk"), 1);
    QCOMPARE(storedJob(t, id).dueHoursText, QString("2210"));
    QVERIFY(!expired());

    // Edited again from the list, it still loads as a running-hour job.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TEditJobFrm*>(modal);
        QVERIFY(dialog->RunningHoursRadio->isChecked());
        QCOMPARE(dialog->ExpiredRHours->text(), QString("2210"));
        dialog->CancelBtn->click();
    });
    const ui::CommandResult edited = jobs::editJob(nullptr, t.data(), QString("601.2"), id);
    // Cancel reports no change but still restores the remembered row.
    QVERIFY(!edited.changed);
    QCOMPARE(edited.select.kind, ui::RowSelection::Kind::RememberedRow);
    // No message box was raised anywhere in the loop.
    QVERIFY(boxes.calls().isEmpty());
}

// Provides main, which creates the application the widgets need. The moc include supplies the
// Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestJobDialogs)
#include "tst_jobdialogs.moc"
