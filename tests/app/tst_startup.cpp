/*
 * Qt Test cases for the program's start, each run against its own temporary data folder through
 * runQuorvel. MessageBoxRecorder captures every message box and can answer a question box, and
 * onNextModal runs a handler when the next modal dialog appears. A QTimer polls for the visible
 * "TMainForm" window and ends the message loop, so runs that reach the main window return their
 * exit code. The cases cover a fresh folder, a register file that is not a database, a folder
 * already locked by a running copy, where shared files are found, copying the demo register, and
 * how sign-in decides the start.
 */
#include "../backup/ArchiveBytes.h"
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "app/SharedFiles.h"
#include "app/Startup.h"
#include "backup/CreateBackup.h"
#include "backup/TRestoreBckFrm.h"
#include "data/DataFolderLock.h"
#include "data/Sql.h"
#include "users/TSignInForm.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Qt Test runs the private slots in the order they are declared, and calls each _data slot before
// the test function of the same name.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once, before the first test function, so every case below starts with the
    // environment pinned.
    void initTestCase() { pinTestEnvironment(); }

    void startsOnAnEmptyFolder();
    void unreadableRegisterOffersRestoreOrEmpty_data();
    void unreadableRegisterOffersRestoreOrEmpty();
    void secondCopyEndsWithoutTouchingTheDatabase();
    void sharedFilesBesideTheProgramOrInstalled_data();
    void sharedFilesBesideTheProgramOrInstalled();
    void demoFolderGetsTheShippedRegisterOnce();
    void signInDecidesTheStart_data();
    void signInDecidesTheStart();
};

// Neither "new" nor "new/data" exists yet, so an exit code of 0 and a Quorvel.db inside the folder
// show that start-up made the nested folders and the register. No timer is set here, so with this
// flag the run must return without waiting on a main window.
void TestStartup::startsOnAnEmptyFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("new/data");
    QCOMPARE(runQuorvel({folder, true}), 0);
    QVERIFY(QFile::exists(folder + "/Quorvel.db"));
}

// One row per answer to the question box: choice is the button the recorder presses, and marker is
// the name expected for component 1 afterwards. An empty marker means the unreadable file must
// stay exactly as it was, and "none" means an empty register with no such row.
void TestStartup::unreadableRegisterOffersRestoreOrEmpty_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("marker"); // of the register in place afterwards
    // Close quits with exit code 1. Reset starts an empty register, and Open goes through the
    // restore dialog.
    QTest::newRow("quit") << int(QMessageBox::Close) << 1 << "";
    QTest::newRow("empty register") << int(QMessageBox::Reset) << 0 << "none";
    QTest::newRow("restore a backup") << int(QMessageBox::Open) << 0 << "restored";
}

// Each row starts from the same unreadable file and differs only in the answer given to the
// question box.
void TestStartup::unreadableRegisterOffersRestoreOrEmpty() {
    QFETCH(int, choice);
    QFETCH(int, exitCode);
    QFETCH(QString, marker);
    QTemporaryDir backups;
    {
        // The block ends the source database's lifetime before start-up runs, leaving only the
        // backup file in the backups folder.
        TestDatabase source;
        source.insert("HovedComp", {"CompNr", "Navnet"}, {1, "restored"});
        BackupOutcome made;
        QVERIFY(createBackup(source.data(), backups.path(), "Vessel", QDate(2024, 3, 5), {}, &made)
                    .ok());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("Quorvel.db");
    // Plain text stored at the register's path, so opening it as a database fails.
    const QByteArray garbage("this is no database");
    archive_test::writeFile(path, garbage);
    // What a killed backup left is gone by the time the main window is up.
    QVERIFY(QDir(dir.path()).mkpath(".quorvel-backup-999999999-abc123"));

    MessageBoxRecorder boxes;
    // The recorder answers the first question box with this row's button.
    boxes.expectAnswer(QMessageBox::StandardButton(choice));
    // Only the restore choice opens TRestoreBckFrm. Its handler points the dialog at the folder
    // holding the single backup, selects row 0 and confirms.
    if (choice == QMessageBox::Open)
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TRestoreBckFrm*>(modal);
            QVERIFY(dialog);
            dialog->showFolder(backups.path());
            dialog->FileListBox1->setCurrentRow(0);
            dialog->OKBtn->click();
        });
    // The main window, once it is up, ends the message loop.
    QTimer stop;
    // This check runs every 50 ms. The activeModalWidget test keeps it from quitting while the
    // restore dialog is still up over the main window.
    connect(&stop, &QTimer::timeout, qApp, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "TMainForm" && window->isVisible() &&
                !QApplication::activeModalWidget())
                QCoreApplication::quit();
    });
    stop.start(50);
    QCOMPARE(runQuorvel({dir.path(), false}), exitCode);

    // QList::value returns a default-constructed call when no box was recorded, so the comparisons
    // below fail instead of reading out of range.
    const ui::MessageBoxCall box = boxes.calls().value(0);
    QCOMPARE(box.caption, QString("Question"));
    QCOMPARE(box.buttonTexts,
             (QStringList{"Restore backup...", "Start an empty register", "Quit"}));
    QVERIFY2(box.text.contains(path) && box.text.contains("cannot be read as a database"),
             qPrintable(box.text));
    // Damaged registers are kept beside the new one, under names that begin with
    // "Quorvel.db.damaged-".
    const QStringList kept = QDir(dir.path()).entryList({"Quorvel.db.damaged-*"}, QDir::Files);
    // When the user quits, nothing is moved or copied: the garbage stays at its path and no
    // damaged copy exists.
    if (marker.isEmpty()) {
        QCOMPARE(archive_test::readFile(path), garbage);
        QCOMPARE(kept, QStringList{});
        return;
    }
    // Both other answers keep exactly one damaged copy, with the same bytes as the garbage. The
    // box names that copy, and the leftover backup folder is gone.
    QCOMPARE(kept.size(), 1);
    QVERIFY2(box.text.contains("kept as " + kept.first()), qPrintable(box.text));
    QCOMPARE(archive_test::readFile(dir.filePath(kept.first())), garbage);
    QVERIFY(!QFileInfo::exists(dir.filePath(".quorvel-backup-999999999-abc123")));
    TDataForm data;
    QVERIFY(data.open(path).ok());
    // With "none" the query finds no row, so toString gives an empty string. With "restored" it
    // gives the name that was in the backup.
    QCOMPARE(scalarOf(data.db(), "SELECT Navnet FROM HovedComp WHERE CompNr = 1").toString(),
             marker == "none" ? QString() : marker);
}

// The test itself holds the folder's lock, standing in for a copy already running. The second
// start must show one Error box, exit with 1, and never create Quorvel.db.
void TestStartup::secondCopyEndsWithoutTouchingTheDatabase() {
    QTemporaryDir dir;
    DataFolderLock running(dir.path());
    QVERIFY(running.acquire().ok());

    MessageBoxRecorder boxes;
    // Should the copy start after all, its message loop ends here instead of hanging.
    QTimer stop;
    // A single 5-second timer only matters if start-up wrongly goes on into its message loop.
    stop.setSingleShot(true);
    connect(&stop, &QTimer::timeout, qApp, &QCoreApplication::quit);
    stop.start(5000);
    QCOMPARE(runQuorvel({dir.path(), false}), 1);
    const ui::MessageBoxCall box = boxes.single();
    QCOMPARE(box.caption, QString("Error"));
    QVERIFY2(box.text.contains("Quorvel is already open on the data folder " + dir.path()),
             qPrintable(box.text));
    QVERIFY(!QFile::exists(dir.filePath("Quorvel.db")));
}

void TestStartup::sharedFilesBesideTheProgramOrInstalled_data() {
    // In each row, present lists the files written below a temporary root, and found is the path
    // fileIn must return.
    QTest::addColumn<QStringList>("present"); // below the root: usr/bin holds the program
    QTest::addColumn<QString>("found");
    // The rows show the lookup order: the demo folder beside the program first, then
    // usr/share/quorvel/demo. When neither exists, the installed path is still returned.
    QTest::newRow("build tree") << QStringList{"usr/bin/demo/Quorvel.db"}
                                << "usr/bin/demo/Quorvel.db";
    QTest::newRow("installed") << QStringList{"usr/share/quorvel/demo/Quorvel.db"}
                               << "usr/share/quorvel/demo/Quorvel.db";
    QTest::newRow("beside wins") << QStringList{"usr/bin/demo/Quorvel.db",
                                                "usr/share/quorvel/demo/Quorvel.db"}
                                 << "usr/bin/demo/Quorvel.db";
    QTest::newRow("nowhere: where it belongs")
        << QStringList{} << "usr/share/quorvel/demo/Quorvel.db";
}

void TestStartup::sharedFilesBesideTheProgramOrInstalled() {
    QFETCH(QStringList, present);
    QFETCH(QString, found);
    QTemporaryDir root;
    // Only whether each file exists matters, so each gets the single byte "x".
    for (const QString& file : present) {
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(file).path()));
        archive_test::writeFile(root.filePath(file), "x");
    }
    // fileIn is given root/usr/bin as the program's folder, and its answer is compared as a full
    // path under the same root.
    QCOMPARE(shared::fileIn(root.filePath("usr/bin"), shared::kDemoRegister), root.filePath(found));
}

// The first call has no shipped file, so it must fail and leave no register. The second copies the
// shipped bytes, and the third must not overwrite the worked-in copy.
void TestStartup::demoFolderGetsTheShippedRegisterOnce() {
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped.db");
    const QString folder = dir.filePath("demo");
    QVERIFY(!shared::prepareDemoFolder(shipped, folder).ok());
    QVERIFY(!QFile::exists(folder + "/Quorvel.db"));

    archive_test::writeFile(shipped, "first");
    QVERIFY(shared::prepareDemoFolder(shipped, folder).ok());
    QCOMPARE(archive_test::readFile(folder + "/Quorvel.db"), QByteArray("first"));
    // The copied register must be writable so the demo can be worked in.
    QVERIFY(QFileInfo(folder + "/Quorvel.db").isWritable());
    // A demo that was worked in stays as it was left.
    archive_test::writeFile(shipped, "second");
    QVERIFY(shared::prepareDemoFolder(shipped, folder).ok());
    QCOMPARE(archive_test::readFile(folder + "/Quorvel.db"), QByteArray("first"));
    // Only the register is left in the demo folder: the repeated call leaves no temporary or extra
    // files behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Quorvel.db"});
}

// The damage SQL runs after user Kari is added, demo becomes the third field of runQuorvel's
// argument, and box is compared as a prefix of the only message text.
void TestStartup::signInDecidesTheStart_data() {
    QTest::addColumn<QString>("password"); // typed into the sign-in window; empty: Cancel
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("caption"); // of the main window; empty: it never showed
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("demo");
    // The right password opens the main window, with the signed-in user's name at the end of its
    // title.
    QTest::newRow("signed in") << "Maskin-rom 7"
                               << "" << 0 << "Quorvel - v4.0 - Kari"
                               << "" << false;
    QTest::newRow("cancelled") << ""
                               << "" << 0 << ""
                               << "" << false;
    // Setting every user's Rolle to a value that is not a role makes start-up refuse with an Error
    // box and exit code 1. No sign-in handler is set for this row.
    QTest::newRow("damaged users table") << ""
                                         << "UPDATE Brukere SET Rolle = 'captain'" << 1 << ""
                                         << "The users table of this register is damaged" << false;
    // The demo's users are told before its sign-in, since nobody chose their passwords.
    QTest::newRow("demo vessel") << ""
                                 << "" << 0 << ""
                                 << "The demo vessel has two users: Kari Nordmann (chief "
                                    "engineer) and Ola Hansen (engineer). Both sign in with the "
                                    "password quorvel-demo."
                                 << true;
}

void TestStartup::signInDecidesTheStart() {
    QFETCH(QString, password);
    QFETCH(QString, damage);
    QFETCH(int, exitCode);
    QFETCH(QString, caption);
    QFETCH(QString, box);
    QFETCH(bool, demo);
    QTemporaryDir dir;
    {
        // The register is made in a block with one chief engineer, Kari. The block ends before
        // runQuorvel reads the folder.
        TDataForm data;
        QVERIFY(data.create(dir.filePath("Quorvel.db")).ok());
        QVERIFY(users::addUser(data.db(), "Kari", users::Role::ChiefEngineer, "Maskin-rom 7").ok());
        if (!damage.isEmpty())
            QVERIFY(sql::run(data.db(), damage).ok());
    }
    MessageBoxRecorder boxes;
    // Without damage, the next modal is expected to be TSignInForm. An empty password, as in the
    // demo row, presses Cancel.
    if (damage.isEmpty())
        onNextModal([password](QWidget* modal) {
            auto* signIn = qobject_cast<TSignInForm*>(modal);
            QVERIFY(signIn);
            if (password.isEmpty()) {
                signIn->CancelBtn->click();
                return;
            }
            signIn->edtUserName->setText("Kari");
            signIn->edtPassword->setText(password);
            signIn->OKBtn->click();
        });
    QString shown;
    QTimer stop;
    // Unlike the restore test's timer, this one records the main window's title before quitting.
    // shown therefore stays empty when the window never appeared.
    connect(&stop, &QTimer::timeout, qApp, [&shown] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "TMainForm" && window->isVisible()) {
                shown = window->windowTitle();
                QCoreApplication::quit();
            }
    });
    stop.start(50);
    QCOMPARE(runQuorvel({dir.path(), false, demo}), exitCode);
    QCOMPARE(shown, caption);
    if (box.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        return;
    }
    // The demo notice comes as an Information box and the users-table problem as an Error box.
    QCOMPARE(boxes.single().caption, QString(demo ? "Information" : "Error"));
    QVERIFY2(boxes.single().text.startsWith(box), qPrintable(boxes.single().text));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
