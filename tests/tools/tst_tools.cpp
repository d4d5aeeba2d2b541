// Every command-line tool as scripts and cron use it: one table of exit codes, and the data
// folder each finds without --data-dir.
#include "TestEnvironment.h"
#include "ToolProcess.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

namespace {

// Maps each short name to the built binary's path, which the build passes in as a QUORVEL_*_TOOL
// macro; the table is built once, on first call.
const QHash<QString, QString>& tools() {
    static const QHash<QString, QString> paths = {
        {"archive", QStringLiteral(QUORVEL_ARCHIVE_TOOL)},
        {"backup", QStringLiteral(QUORVEL_BACKUP_TOOL)},
        {"report", QStringLiteral(QUORVEL_REPORT_TOOL)},
        {"import", QStringLiteral(QUORVEL_IMPORT_TOOL)},
        {"generate", QStringLiteral(QUORVEL_GENERATE_TOOL)},
        {"audit", QStringLiteral(QUORVEL_AUDIT_TOOL)},
        {"users", QStringLiteral(QUORVEL_USERS_TOOL)},
        {"sync", QStringLiteral(QUORVEL_SYNC_TOOL)}};
    return paths;
}

// The report tool chooses its platform itself, as it does from cron.
QProcessEnvironment toolEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without QT_QPA_PLATFORM the tool does not inherit the test process's setting.
    environment.remove("QT_QPA_PLATFORM");
    return environment;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Compares bytes written with the size, so a short write fails the test.
    QCOMPARE(file.write(bytes), bytes.size());
}

// A register of the vessel "Sea Wolf" in `folder`, closed.
void writeRegister(const QString& folder) {
    // Builds the register in a throwaway TestDatabase and copies the closed file into folder as
    // Quorvel.db.
    TestDatabase t;
    t.insert("Leverandoer", {"NAVN"}, {"Acme Marine"});
    t.data().LukkDatabaser();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(t.data().path(), QDir(folder).filePath("Quorvel.db")));
    QSettings ini(QDir(folder).filePath("Quorvel.ini"), QSettings::IniFormat);
    // The ini beside the database holds the vessel name, which the expected backup name in
    // todaysArchive is built from.
    ini.setValue("VesselName", "Sea Wolf");
}

QString todaysArchive() {
    // d and M print without leading zeros and yyyy prints four digits, so the name has to be built
    // with the same format string as the tool's.
    return QStringLiteral("Sea Wolf_%1_Quorvel.bak").arg(QDate::currentDate().toString("d-M-yyyy"));
}

} // namespace

class TestTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void readOnlyRegisterInTheUsersDataFolder();
    void fromTheBuildTreeTheProgramsFolder();

private:
    // Shared fixtures built once in initTestCase; every data row's $ points here.
    QTemporaryDir dir_;
};

// $ in the table's arguments stands for this folder: db (a register), empty (a folder),
// garbage.bak (no archive), split.bak (an archive whose volume 2 is gone).
void TestTools::initTestCase() {
    pinTestEnvironment();
    QVERIFY(dir_.isValid());
    writeRegister(dir_.filePath("db"));
    QVERIFY(QDir(dir_.path()).mkpath("empty"));
    // 4096 bytes of x, which is no archive at all, for the damaged rows.
    writeBytes(dir_.filePath("garbage.bak"), QByteArray(4096, 'x'));
    QByteArray data;
    for (int i = 0; i < 20000; ++i)
        data += QByteArray::number(i * 7919 % 100003);
    writeBytes(dir_.filePath("data.bin"), data);
    const ToolRun split =
        runTool(tools()["archive"], {"create", "--level", "none", "--volume-size", "40000",
                                     dir_.filePath("split.bak"), dir_.filePath("data.bin")});
    QVERIFY2(split.code == 0, qPrintable(split.err));
    // Removing the second volume leaves split.bak incomplete, for the missing-volume rows.
    QVERIFY(QFile::remove(dir_.filePath("split.002")));
}

void TestTools::exitCodes_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // on standard error
    for (const char* tool :
         {"archive", "backup", "report", "import", "generate", "audit", "users", "sync"}) {
        // Every tool must exit 0 on --help and 2 without arguments; an empty message matches any
        // standard error.
        QTest::addRow("%s --help", tool) << QString(tool) << QStringList{"--help"} << 0 << "";
        QTest::addRow("%s without arguments", tool) << QString(tool) << QStringList{} << 2 << "";
    }
    // In this table, 2 goes with usage errors and targets of the wrong kind, 3 with a file or
    // folder that is missing, and 1 with input that exists but cannot be read or written.
    QTest::newRow("archive: missing archive")
        << "archive" << QStringList{"list", "$/none.bak"} << 3 << "no such archive";
    QTest::newRow("archive: damaged")
        << "archive" << QStringList{"test", "$/garbage.bak"} << 1 << "damaged";
    // The message names the missing volume's file; $ in messages is replaced the same way as in
    // arguments.
    QTest::newRow("archive: missing volume") << "archive" << QStringList{"list", "$/split.bak"} << 3
                                             << "volume 2 is missing: $/split.002";

    QTest::newRow("backup: missing archive")
        << "backup" << QStringList{"list", "$/none.bak"} << 3 << "$/none.bak does not exist";
    QTest::newRow("backup: damaged") << "backup" << QStringList{"list", "$/garbage.bak"} << 1
                                     << "$/garbage.bak: Cannot read archive";
    QTest::newRow("backup: missing volume") << "backup" << QStringList{"list", "$/split.bak"} << 3
                                            << "volume 2 is missing: $/split.002";
    QTest::newRow("backup: restore into a missing folder")
        << "backup" << QStringList{"restore", "--data-dir", "$/gone", "$/split.bak"} << 3
        << "the data folder $/gone does not exist";
    // The folder exists but holds no Quorvel.db.
    QTest::newRow("backup: no database")
        << "backup" << QStringList{"create", "--data-dir", "$/empty", "$/empty"} << 3
        << "there is no database $/empty/Quorvel.db";
    QTest::newRow("backup: missing destination")
        << "backup" << QStringList{"create", "--data-dir", "$/db", "$/gone"} << 3
        << "the folder $/gone does not exist";
    QTest::newRow("backup: unknown option")
        << "backup" << QStringList{"create", "--keep", "many", "$/empty"} << 2 << "Usage";

    QTest::newRow("report: no database")
        << "report" << QStringList{"--data-dir", "$/empty", "suppliers", "--pdf", "$/o.pdf"} << 3
        << "$/empty/Quorvel.db";
    QTest::newRow("report: the PDF cannot be written")
        << "report" << QStringList{"--data-dir", "$/db", "suppliers", "--pdf", "$/gone/o.pdf"} << 1
        << "$/gone/o.pdf";
    // --pdf naming a folder rather than a file gives 2, while a PDF in a missing folder fails with
    // 1 when it is written.
    QTest::newRow("report: no file to write to")
        << "report" << QStringList{"--data-dir", "$/db", "suppliers", "--pdf", "$/empty"} << 2
        << "$/empty";

    QTest::newRow("import: missing source")
        << "import" << QStringList{"$/none.mdb", "$/new.db"} << 3 << "$/none.mdb";
    // The source is no database, yet the existing target is reported first, with 2.
    QTest::newRow("import: target exists")
        << "import" << QStringList{"$/garbage.bak", "$/db/Quorvel.db"} << 2 << "$/db/Quorvel.db";
    QTest::newRow("import: not a database")
        << "import" << QStringList{"$/garbage.bak", "$/new.db"} << 1 << "$/garbage.bak";

    // --data-dir read alike by every tool that works on a data folder.
    QTest::newRow("audit: --data-dir without its folder")
        << "audit" << QStringList{"verify", "--data-dir"} << 2
        << "quorvel-audit: --data-dir needs a folder.";
    QTest::newRow("users: --data-dir without its folder")
        << "users" << QStringList{"reset", "Chief", "--data-dir"} << 2
        << "quorvel-users: --data-dir needs a folder.";
    // sync and backup answer a trailing --data-dir with their usage text, while audit and users
    // print their own one-line message.
    QTest::newRow("sync: --data-dir without its folder")
        << "sync" << QStringList{"export", "$/empty", "--data-dir"} << 2 << "Usage";
    QTest::newRow("backup: --data-dir without its folder")
        << "backup" << QStringList{"create", "$/empty", "--data-dir"} << 2 << "Usage";
    QTest::newRow("audit: no database") << "audit" << QStringList{"verify", "--data-dir", "$/empty"}
                                        << 3 << "there is no database \"$/empty/Quorvel.db\"";
    QTest::newRow("users: no database")
        << "users" << QStringList{"reset", "--data-dir", "$/empty", "Chief"} << 3
        << "there is no database \"$/empty/Quorvel.db\"";
    QTest::newRow("sync: no database")
        << "sync" << QStringList{"export", "--data-dir", "$/empty", "$/empty"} << 3
        << "there is no database $/empty/Quorvel.db";

    // generate will not write over an existing register.
    QTest::newRow("generate: target exists")
        << "generate" << QStringList{"$/db/Quorvel.db"} << 2 << "$/db/Quorvel.db";
}

void TestTools::exitCodes() {
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // The message gets the same replacement below, so rows can name the paths they expect.
    args.replaceInStrings("$", dir_.path());
    const ToolRun run = runTool(tools()[tool], args, {.environment = toolEnvironment()});
    QVERIFY2(run.code == code, qPrintable(QString("exit code %1: %2").arg(run.code).arg(run.err)));
    // replace changes the fetched copy only, so later rows keep their own $.
    QVERIFY2(run.err.contains(message.replace("$", dir_.path())), qPrintable(run.err));
    // For the --help rows the usage must be on standard output; "sage" matches both Usage and
    // usage.
    if (code == 0)
        QVERIFY2(run.out.contains("sage"), qPrintable(run.out)); // the usage, on standard output
}

// From cron, as a user who may read the register but not write it: the tools installed in a
// folder the user cannot write find the register where the program does (the user's
// application data folder of Quorvel, whatever the tool is called), back it up and print it
// without writing to it. As root, the tools run as user nobody.
void TestTools::readOnlyRegisterInTheUsersDataFolder() {
    QTemporaryDir root;
    // The temporary root and the home, backups and bin folders below are opened so the tool's user
    // can reach them.
    QVERIFY(openToEveryone(root.path()));
    const QString share = root.filePath("share");
    // share/Quorvel/Quorvel under XDG_DATA_HOME, which is set to share below: the folder the tools
    // must find by themselves.
    const QString data = share + "/Quorvel/Quorvel";
    writeRegister(data);
    const QString bin = root.filePath("bin");
    const QString backups = root.filePath("backups");
    for (const QString& folder : {root.filePath("home"), backups, bin})
        QVERIFY(QDir().mkpath(folder) && openToEveryone(folder));
    for (const char* tool : {"backup", "report"})
        QVERIFY(QFile::copy(tools()[tool], bin + "/" + QFileInfo(tools()[tool]).fileName()));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enterable =
        readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The database and ini become read-only for everyone, so a tool cannot write to them.
    for (const QString& file : QDir(data).entryList(QDir::Files))
        QVERIFY(QFile::setPermissions(QDir(data).filePath(file), readOnly));
    // The guard gives the folders their owner write bit back when the test ends, even after a
    // failed QVERIFY returns early, so QTemporaryDir can delete them; it is set up before the
    // permissions change for that reason.
    const auto reopen = qScopeGuard([&] {
        for (const QString& folder : {share, share + "/Quorvel", data, bin})
            QFile::setPermissions(folder, enterable | QFileDevice::WriteOwner);
    });
    for (const QString& folder : {share, share + "/Quorvel", data, bin})
        QVERIFY(QFile::setPermissions(folder, enterable));
    // The folder's entries before the runs, hidden ones included, to show afterwards that nothing
    // was added or removed.
    const QStringList before = QDir(data).entryList(QDir::AllEntries | QDir::Hidden);

    QProcessEnvironment environment = toolEnvironment();
    environment.insert("HOME", root.filePath("home"));
    environment.insert("XDG_DATA_HOME", share);
    // Neither run below gets --data-dir: the tools must find the register through HOME and
    // XDG_DATA_HOME alone.
    const ToolOptions asUser{.asUserFrom = bin, .environment = environment};
    const ToolRun backup = runTool(tools()["backup"], {"create", "--keep", "3", backups}, asUser);
    QVERIFY2(backup.code == 0, qPrintable(backup.err));
    // Exactly one file in backups: today's archive, named after the vessel.
    QCOMPARE(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList{todaysArchive()});
    const QString pdf = backups + "/suppliers.pdf";
    const ToolRun report = runTool(tools()["report"], {"suppliers", "--pdf", pdf}, asUser);
    QVERIFY2(report.code == 0, qPrintable(report.err));
    // More than 1000 bytes is taken as a PDF with content.
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// Run from the build tree, a tool looks where the program built beside it looks: the
// program's build folder, not the tool's own.
void TestTools::fromTheBuildTreeTheProgramsFolder() {
    const QString program = QStringLiteral(QUORVEL_PROGRAM_DIR);
    const QString backups = dir_.filePath("from-build");
    QVERIFY(QDir().mkpath(backups));
    const ToolRun run = runTool(tools()["backup"], {"create", backups});
    // Whether a register exists in the program's build folder decides the outcome; without one,
    // backup exits 3 and names the path it looked at.
    if (!QFileInfo::exists(program + "/Quorvel.db")) {
        QCOMPARE(run.code, 3);
        QVERIFY2(run.err.contains(program + "/Quorvel.db"), qPrintable(run.err));
        return;
    }
    // A register the program made there: the archive holds that one.
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // from-build was empty before this run, so its first file is the new archive.
    const QString archive = QDir(backups).filePath(QDir(backups).entryList(QDir::Files).value(0));
    const ToolRun list = runTool(tools()["backup"], {"list", archive});
    // The listing holds the database's path in lower case, so the expected path is lowercased
    // before the search.
    QVERIFY2(list.out.contains((program + "/Quorvel.db").toLower()), qPrintable(list.out));
}

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
