// User paths that only a real desktop shows: the window manager activates a dialog after
// it is shown, and the focus arrives again. Run on an X server with a window manager
// (run-on-x-server); offscreen windows are active at once and hide these faults.
#include "../backup/ArchiveBytes.h"
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/Startup.h"
#include "app/TMainForm.h"
#include "backup/CreateBackup.h"
#include "backup/TRestoreBckFrm.h"
#include "components/TKompEditFrm.h"
#include "components/TSlettHovedCompFrm.h"
#include "jobs/JobStore.h"
#include "jobs/TEditJobFrm.h"
#include "jobs/TNyHistorikkFKomp.h"
#include "search/TForfalltFrm.h"
#include "search/TSoekResFrm.h"
#include "spares/TLeverandListFrm.h"
#include "spares/TLeverandoerFrm.h"
#include "users/TSignInForm.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Closes every modal window that a test did not expect, so that a key that opens one
// fails the test instead of hanging it; names the class of each.
class UnexpectedModals {
public:
    explicit UnexpectedModals(QStringList expected) : m_expected(std::move(expected)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() ||
                m_expected.contains(QLatin1String(modal->metaObject()->className())))
                return;
            m_seen << QLatin1String(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        m_timer.start(50);
    }
    QStringList seen() const { return m_seen; }

private:
    QStringList m_expected;
    QStringList m_seen;
    QTimer m_timer;
};

// Shows `window` and waits until the window manager has made it active and the focus
// has settled, as before a user's first key.
bool showActive(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QTest::qWait(200);
    return true;
}

void pressReturn() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Acts on the next modal window when it is active, then closes it if the action did not.
void onNextActiveModal(std::function<void(QDialog*)> action) {
    onNextModal([action = std::move(action)](QWidget* modal) {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
        const auto close = qScopeGuard([dialog] {
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::qWait(200);
        action(dialog);
    });
}

// Acts on the next message box once it is the visible modal window, or fails after five
// seconds.
void onNextBox(std::function<void(QMessageBox*)> action, int triesLeft = 500) {
    QTimer::singleShot(10, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            action(box);
        else if (triesLeft > 0)
            onNextBox(action, triesLeft - 1);
        else
            QTest::qFail("no message box appeared", __FILE__, __LINE__);
    });
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typingCompletesTheSubComponentNumber();
    void returnNeverDeletes();
    void returnAddsASubComponent();
    void returnSearchesExpiredJobs();
    void tabLeavesMultiLineFields();
    void restoreGivesTheKeysBackToTheMainWindow_data();
    void restoreGivesTheKeysBackToTheMainWindow();
    void signInByKeyboard();
};

void TestDesktop::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager: run through run-on-x-server");
    pinTestEnvironment();
}

// Select 601, Ctrl+J, type "2", Tab, the name, Enter: the new number is 601.2.
void TestDesktop::typingCompletesTheSubComponentNumber() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Engine"});
    MessageBoxRecorder boxes;
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.SelectNodeByNumber("601", false);

    QString typedInto;
    onNextModal([&](QWidget* modal) {
        // A failed check must not leave the dialog open over the test.
        const auto close = qScopeGuard([modal] {
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // Let the window manager's activation settle, as the user's first key would.
        QTest::qWait(200);
        auto* number = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(number);
        typedInto = number->objectName();
        QTest::keyClicks(number, "2");
        QTest::keyClick(number, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "Pump");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(treeOf(&form), Qt::Key_J, Qt::ControlModifier);

    QCOMPARE(typedInto, QString("edtCompNr"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(t.value("SELECT group_concat(UnderKompNr || '|' || Teksten) FROM UnderComp"
                     " WHERE ParentNodeNr = '601'")
                 .toString(),
             QString("601.2|Pump"));
}

// Return, Return in the supplier list and the main-component delete window: the first
// shows the supplier, nothing is ever deleted.
void TestDesktop::returnNeverDeletes() {
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine").main(602, "Gear");
    t.insert("Leverandoer", {"NAVN"}, {"Nordvik AS"});
    MessageBoxRecorder boxes;
    UnexpectedModals unexpected({"TLeverandoerFrm"});

    TLeverandListFrm suppliers(t.data());
    QVERIFY(showActive(&suppliers));
    suppliers.DBGrid1->setFocus();
    QString shown;
    onNextActiveModal([&](QDialog* view) {
        auto* supplier = qobject_cast<TLeverandoerFrm*>(view);
        QVERIFY(supplier);
        shown = supplier->SupplierName->text();
        pressReturn(); // OK
    });
    pressReturn();
    // Longer than the driver waits for the view, so that it cannot act on a later window.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 6000);
    QCOMPARE(shown, QString("Nordvik AS"));
    QVERIFY(suppliers.isVisible());
    suppliers.close();

    TSlettHovedCompFrm mains(t.db(), nullptr);
    QVERIFY(showActive(&mains));
    mains.DBGrid1->setFocus();
    mains.DBGrid1->selectRow(0);
    pressReturn();
    pressReturn();
    mains.btnDelete->setFocus();
    pressReturn();
    QVERIFY(mains.isVisible());

    QCOMPARE(unexpected.seen(), QStringList());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(t.value("SELECT count(*) FROM Leverandoer").toInt(), 1);
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 2);
}

// Main component chosen with the arrow key, number and name typed, Return: the sub
// component is added, and no other window opens.
void TestDesktop::returnAddsASubComponent() {
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine");
    MessageBoxRecorder boxes;
    UnexpectedModals unexpected({});
    TKompEditFrm editor(t.data(), nullptr);
    QVERIFY(showActive(&editor));
    editor.ComboBox1->setFocus();
    QTest::keyClick(editor.ComboBox1, Qt::Key_Down);
    QVERIFY(editor.Edit1->isEnabled());

    editor.Edit1->setFocus();
    editor.Edit1->selectAll();
    QTest::keyClicks(editor.Edit1, "601.3");
    pressReturn(); // the name is missing: a message, nothing opens
    QCOMPARE(boxes.single().text, QString("Please specify both sub component number and name "
                                          "before pressing the add button."));
    boxes.clear();
    QTest::keyClick(editor.Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor.Edit2);
    QTest::keyClicks(editor.Edit2, "Pump");
    pressReturn();

    QCOMPARE(unexpected.seen(), QStringList());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(t.value("SELECT UnderKompNr || '|' || Teksten FROM UnderComp").toString(),
             QString("601.3|Pump"));
    QVERIFY(editor.isVisible());
}

// A typed date and Return search; the results window stays open on Return and offers the
// selected job for sign-out instead. With "Running hours" chosen Return searches too.
void TestDesktop::returnSearchesExpiredJobs() {
    TestDatabase t;
    RegisterBuilder r(t);
    r.main(601, "Engine").sub("601.1", "601", "Pump");
    r.calendarJob("601.1", "Change filter", "2026-03-01", 3, "Mnd");
    MessageBoxRecorder boxes;
    UnexpectedModals unexpected({"TSoekResFrm", "TNyHistorikkFKomp"});

    TForfalltFrm search(t.data());
    QVERIFY(showActive(&search));
    QTest::keyClick(search.FilterKindBox, Qt::Key_Down); // "All job types"
    search.DateEdit->setFocus();
    search.DateEdit->selectAll();
    QTest::keyClicks(search.DateEdit, "01.03.2026");
    QString signOutFor;
    bool resultsOpenAfterSignOut = false;
    onNextActiveModal([&](QDialog* results) {
        onNextActiveModal([&](QDialog* signOut) {
            auto* job = qobject_cast<TNyHistorikkFKomp*>(signOut);
            QVERIFY(job);
            signOutFor = job->JobName->toPlainText();
        });
        pressReturn();
        resultsOpenAfterSignOut = results->isVisible();
    });
    pressReturn();
    QTRY_VERIFY_WITH_TIMEOUT(!signOutFor.isEmpty(), 6000);
    QCOMPARE(signOutFor, QString("Change filter"));
    QVERIFY(resultsOpenAfterSignOut);

    TForfalltFrm hours(t.data());
    QVERIFY(showActive(&hours));
    QTest::keyClick(hours.FilterKindBox, Qt::Key_Down);
    hours.ValueKindBox->setFocus();
    QTest::keyClick(hours.ValueKindBox, Qt::Key_Down); // "Running hours"
    hours.RunningHoursEdit->setFocus();
    QTest::keyClicks(hours.RunningHoursEdit, "5000");
    pressReturn();
    QCOMPARE(boxes.texts(), QStringList{"No expired jobs found!"});
    QCOMPARE(unexpected.seen(), QStringList());
}

// Tab in the sign-out and job descriptions moves on and types nothing.
void TestDesktop::tabLeavesMultiLineFields() {
    TestDatabase t;
    RegisterBuilder r(t);
    r.main(601, "Engine").sub("601.1", "601", "Pump");
    const qint64 id = r.calendarJob("601.1", "Change filter", "2026-03-01", 3, "Mnd");
    const Result<std::optional<Job>> job = jobs::load(t.db(), id);
    QVERIFY(job && *job);
    MessageBoxRecorder boxes;

    TNyHistorikkFKomp signOut(t.data(), **job);
    TEditJobFrm editor(t.data(), "601.1", "0", std::nullopt, std::nullopt);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&signOut, &editor}) {
        QVERIFY(showActive(dialog));
        auto* description = dialog->findChild<QPlainTextEdit*>("Description");
        QVERIFY(description);
        description->setFocus();
        QTest::keyClicks(description, "Filter");
        QTest::keyClick(description, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != description);
        QCOMPARE(description->toPlainText(), QString("Filter"));
        dialog->reject();
    }
}

void TestDesktop::restoreGivesTheKeysBackToTheMainWindow_data() {
    QTest::addColumn<bool>("sound"); // the archive restores, or it is refused
    QTest::newRow("restore done") << true;
    QTest::newRow("restore failed") << false;
}

// After a restore, done or not, typing goes to the main window's tree again. The boxes are
// real windows here, answered by keys, as the window manager sees them come and go.
void TestDesktop::restoreGivesTheKeysBackToTheMainWindow() {
    QFETCH(bool, sound);
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Engine"});
    QTemporaryDir work;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), work.path(), "Vessel", QDate(2024, 3, 5), {}, &made).ok());
    if (!sound)
        archive_test::writeFile(made.archivePath, QByteArray(4096, 'x'));
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    treeOf(&form)->setFocus();

    QStringList boxes;
    const auto answer = [&boxes](QMessageBox* box, QMessageBox::StandardButton button) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        boxes << box->text().section('\n', 0, 0);
        QTest::keyClick(box->button(button), Qt::Key_Space);
    };
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TRestoreBckFrm*>(modal);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->showFolder(work.path());
        dialog->FileListBox1->setCurrentRow(0);
        onNextBox([&](QMessageBox* question) {
            answer(question, QMessageBox::Yes);
            onNextBox([&](QMessageBox* result) { answer(result, QMessageBox::Ok); });
        });
        QTest::keyClick(dialog->OKBtn, Qt::Key_Space);
    });
    QTest::keyClick(treeOf(&form), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.last().startsWith("Restore done."), sound);
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(treeOf(&form)));
}

// The program on a register with users: the sign-in window has the keys at once; the
// name, Tab, the password and Return bring up the main window under the user's name.
void TestDesktop::signInByKeyboard() {
    QTemporaryDir dir;
    {
        TDataForm data;
        QVERIFY(data.create(dir.filePath("Quorvel.db")).ok());
        QVERIFY(users::addUser(data.db(), "Kari", users::Role::ChiefEngineer, "Maskin-rom 7").ok());
    }
    MessageBoxRecorder boxes;
    QString typedInto;
    onNextActiveModal([&](QDialog* dialog) {
        QVERIFY(qobject_cast<TSignInForm*>(dialog));
        typedInto = QApplication::focusWidget()->objectName();
        QTest::keyClicks(QApplication::focusWidget(), "Kari");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "Maskin-rom 7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QString caption;
    QTimer stop;
    connect(&stop, &QTimer::timeout, qApp, [&caption] {
        QWidget* active = QApplication::activeWindow();
        if (active && active->objectName() == "TMainForm") {
            caption = active->windowTitle();
            QCoreApplication::quit();
        }
    });
    stop.start(50);
    // Should the main window never come, the loop still ends.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, qApp, &QCoreApplication::quit);
    giveUp.start(20000);
    QCOMPARE(runQuorvel({dir.path(), false}), 0);
    QCOMPARE(typedInto, QString("edtUserName"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(caption, QString("Quorvel - v4.0 - Kari"));
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
