// quorvel-report from the shell: exit codes, messages and the PDF it leaves.
#include "TestEnvironment.h"
#include "data/LegacyImport.h"
#include "data/Sql.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

namespace {

// Outcome of one tool run. If the tool does not finish, the -1 exit code and empty error text
// stay, so no expected exit code (0, 2 or 3) can match.
struct Run {
    int exitCode = -1;
    QString err;
};

// Starts the binary whose path is compiled in as QUORVEL_REPORT_TOOL and waits up to 60 seconds.
// It returns the exit code and standard error read as UTF-8; standard output is not read.
Run runTool(const QStringList& args) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the tool chooses offscreen itself
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(QUORVEL_REPORT_TOOL), args);
    // On a timeout the default Run is returned, so the caller's comparison fails rather than
    // hanging.
    if (!tool.waitForFinished(60000))
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

} // namespace

// Each slot prepares a database folder, runs the tool as a child process and checks only what can
// be seen from outside: exit code, error text and files left in the folder.
class TestReportTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    // Each row gives the arguments after --data-dir, the expected exit code and text that standard
    // error must contain. Exit code 2 marks refused arguments and 3 marks a report with nothing to
    // print.
    void exitCodes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << QStringList{"suppliers"} << 0 << "";
        QTest::newRow("job orders")
            << QStringList{"joborders", "--date", "15.03.2026", "--hours", "5000"} << 0 << "";
        // The main range 601 to 601 covers the Historikk row that exitCodes inserts with CompNr
        // 601.
        QTest::newRow("history") << QStringList{"history", "--from",     "01.01.2026",
                                                "--to",    "15.03.2026", "--main-from",
                                                "601",     "--main-to",  "601"}
                                 << 0 << "";
        // exitCodes adds no spare parts, so this report finds nothing and exits with 3.
        QTest::newRow("nothing") << QStringList{"spareparts"} << 3
                                 << "There are no spare parts added yet!";
        // The given date lies before the job's ForfDato, so no job is due yet.
        QTest::newRow("no jobs due")
            << QStringList{"joborders", "--date", "01.01.2000"} << 3 << "No expired jobs found!";
        // The date has the right shape, but February has no 31st, so it is refused as a wrong
        // format with 2.
        QTest::newRow("bad date")
            << QStringList{"joborders", "--date", "31.02.2026"} << 2
            << "The expire date that you have entered is reported to be the wrong format!";
        QTest::newRow("bad hours")
            << QStringList{"joborders", "--date", "15.03.2026", "--hours", "5k"} << 2
            << "The number that you have entered is reported to be the wrong format!";
        // A dotted number such as 112.01 names a sub component, and the history range accepts only
        // main numbers.
        QTest::newRow("bad main number")
            << QStringList{"history",    "--from",      "01.01.2026", "--to",
                           "15.03.2026", "--main-from", "112.01"}
            << 2 << "Note that sub components are not supperted.";
        QTest::newRow("unknown report") << QStringList{"everything"} << 2 << "Usage:";
        // An option from another report is refused rather than ignored.
        QTest::newRow("foreign option")
            << QStringList{"suppliers", "--date", "1.1.2026"} << 2 << "takes no option --date";
    }
    // All rows share one database: one supplier, one job on 601.1 with GangTForfall 0, and one
    // history row on main 601.
    void exitCodes() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestDatabase t;
        t.insert("Leverandoer", {"NAVN"}, {"Acme Marine"});
        t.insert("Jobber", {"UNDERCOMPN", "Jobbordre", "ForfDato", "GangTForfall"},
                 {"601.1", "Grease", "2026-03-01", 0});
        t.insert("Historikk", {"UNDERCOMPN", "CompNr", "HvemGJ", "DatoUFRT"},
                 {"601.1", "601", "Ola", "2026-02-01"});
        // The test's own connections are closed before the child process opens the same folder.
        t.data().LukkDatabaser();
        const QString pdf = t.folder() + "/out.pdf";
        // --data-dir goes before the report arguments and --pdf after them, so every row only
        // needs the report part.
        const Run run =
            runTool(QStringList{"--data-dir", t.folder()} + args + QStringList{"--pdf", pdf});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A PDF must exist exactly when the run succeeds, and be over 1000 bytes so that an empty
        // or stub file fails.
        QCOMPARE(QFileInfo::exists(pdf), exitCode == 0);
        if (exitCode == 0)
            QVERIFY(QFileInfo(pdf).size() > 1000);
        // Only the finished PDF stays: no temporary file beside it.
        QCOMPARE(QDir(t.folder()).entryList({"*.pdf*"}, QDir::Files).size(), exitCode == 0 ? 1 : 0);
    }

    // An empty folder has no database, so the run must end with 3 and name Quorvel.db in its error
    // text.
    void missingDatabase() {
        QTemporaryDir empty;
        const Run run =
            runTool({"--data-dir", empty.path(), "suppliers", "--pdf", empty.filePath("out.pdf")});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.err.contains("Quorvel.db"));
    }

    // Writing a PDF "over" a device, a pipe or a folder would replace it with a plain file.
    void pdfOnlyIntoFiles_data() {
        QTest::addColumn<QString>("target"); // what out.pdf is before the run
        QTest::addColumn<int>("exitCode");
        // Only a missing path, a regular file or a link that ends in a regular file may receive
        // the PDF; every other kind must be refused with 2.
        QTest::newRow("new file") << "none" << 0;
        QTest::newRow("regular file") << "file" << 0;
        QTest::newRow("link to a file") << "link to file" << 0;
        QTest::newRow("named pipe") << "pipe" << 2;
        QTest::newRow("link to a pipe") << "link to pipe" << 2;
        QTest::newRow("folder") << "folder" << 2;
        QTest::newRow("dangling link") << "dangling link" << 2;
    }
    void pdfOnlyIntoFiles() {
        QFETCH(QString, target);
        QFETCH(int, exitCode);
        TestDatabase t;
        t.insert("Leverandoer", {"NAVN"}, {"Acme Marine"});
        t.data().LukkDatabaser();
        const QString pdf = t.folder() + "/out.pdf";
        const QString other = t.folder() + "/other";
        // For "link to file" the empty file is made at other, and the link made below points
        // out.pdf at it.
        if (target == "file" || target == "link to file")
            QVERIFY(QFile(target == "file" ? pdf : other).open(QIODevice::WriteOnly));
        if (target == "pipe" || target == "link to pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(target == "pipe" ? pdf : other), 0600), 0);
        if (target == "folder")
            QVERIFY(QDir().mkpath(pdf));
        // startsWith("link") does not match "dangling link", so that row is named on its own. It
        // gets a link to other, which was never created.
        if (target.startsWith("link") || target == "dangling link")
            QVERIFY(QFile::link(other, pdf));
        const QFileInfo before(pdf);

        const Run run = runTool({"--data-dir", t.folder(), "suppliers", "--pdf", pdf});
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0) {
            QVERIFY(QFileInfo(pdf).size() > 1000);
            return;
        }
        // A refused target must be named by its path in the error text.
        QVERIFY2(run.err.contains(pdf), qPrintable(run.err));
        const QFileInfo after(pdf);
        // The path keeps its kind: a link stays a link, a folder a folder and a pipe is not turned
        // into a regular file.
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        // other exists afterwards only where the pipe was made there, so the tool must not create
        // a file through a dangling link.
        QCOMPARE(QFileInfo(other).exists(), target == "link to pipe");
    }

    // A register of the earlier program's layout, as an import leaves it before anything
    // opened it: the tool brings it up to date as the program would, and reads it.
    void olderLayout_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("suppliers") << QStringList{"suppliers"};
        QTest::newRow("running hours") << QStringList{"runninghours"};
        QTest::newRow("job orders") << QStringList{"joborders", "--date", "31.12.2030"};
    }
    // The fixture comes from the source tree through QUORVEL_SOURCE_DIR and is imported into a
    // fresh folder, so each row starts from the unopened older layout. Any non-zero exit prints
    // the tool's error text.
    void olderLayout() {
        QFETCH(QStringList, args);
        QTemporaryDir folder;
        QVERIFY(importLegacyDatabase(qEnvironmentVariable("QUORVEL_SOURCE_DIR") +
                                         "/tests/import/fixtures/old-release.mdb",
                                     folder.filePath("Quorvel.db")));
        const Run run = runTool(QStringList{"--data-dir", folder.path()} + args +
                                QStringList{"--pdf", folder.filePath("out.pdf")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }
};

// QTEST_GUILESS_MAIN is enough because the test process shows no widgets; the report tool runs as
// a separate program.
QTEST_GUILESS_MAIN(TestReportTool)
#include "tst_reporttool.moc"
