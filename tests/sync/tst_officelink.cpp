// The office address and the vessel's token: no token travels in the clear to another
// machine, and the token file is the user's alone and stays out of backups.
#include "TestEnvironment.h"
#include "backup/CreateBackup.h"
#include "backup/TBackupFile.h"
#include "data/Settings.h"
#include "sync/OfficeLink.h"

#include <QFile>
#include <QSettings>
#include <QTest>

using namespace quorvel::sync;

class TestOfficeLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void address_data();
    void address();
    void tokenFileIsTheUsersAlone();
    void backupLeavesTheTokenOut();
};

void TestOfficeLink::address_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("none: simulation") << "" << true;
    QTest::newRow("https") << "https://office.example.com/fleet" << true;
    QTest::newRow("http to another machine") << "http://office.example.com" << false;
    QTest::newRow("http to this machine by name") << "http://localhost:8080" << true;
    QTest::newRow("http to IPv4 loopback") << "http://127.0.0.1:8080/" << true;
    QTest::newRow("http to IPv6 loopback") << "http://[::1]:8080/" << true;
    QTest::newRow("loopback-looking name") << "http://127.0.0.1.example.com/" << false;
    QTest::newRow("http to a LAN address") << "http://192.168.1.10/" << false;
    QTest::newRow("ftp") << "ftp://localhost/" << false;
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("not a URL") << "office at the quay" << false;
}

void TestOfficeLink::address() {
    QFETCH(QString, setting);
    QFETCH(bool, accepted);
    QTemporaryDir folder;
    {
        // The QSettings object lives only in this block, so its value is written to the ini file
        // before officeUrl reads it.
        QSettings ini(Settings(folder.path()).iniPath(), QSettings::IniFormat);
        ini.setValue("OfficeUrl", setting);
    }
    const Result<QUrl> url = officeUrl(folder.path());
    QCOMPARE(url.ok(), accepted);
    // An accepted address comes back exactly as it was written.
    if (accepted)
        QCOMPARE(url->toString(), setting);
}

void TestOfficeLink::tokenFileIsTheUsersAlone() {
    QTemporaryDir folder;
    // There is no token file yet, so reading fails.
    QVERIFY(!readToken(folder.path()).ok());
    // A token file that others could read before is replaced by one they cannot.
    QFile old(tokenFile(folder.path()));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    // A file that others may read is refused even though it holds a token.
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QVERIFY(!readToken(folder.path()).ok());

    // Writing replaces that file. Afterwards it carries only read and write for the owner and the
    // current user, with nothing for group or others.
    QVERIFY(writeToken(folder.path(), "tok-123_ABC"));
    QCOMPARE(QFile::permissions(tokenFile(folder.path())),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(*readToken(folder.path()), QByteArray("tok-123_ABC"));
    // An empty token, one with a space and one with a line break are each refused, and the stored
    // token stays as it was.
    for (const QByteArray& bad : {QByteArray(), QByteArray("two words"), QByteArray("a\nb")})
        QVERIFY(!writeToken(folder.path(), bad).ok());
    QCOMPARE(*readToken(folder.path()), QByteArray("tok-123_ABC"));
}

void TestOfficeLink::backupLeavesTheTokenOut() {
    TestDatabase t;
    QVERIFY(writeToken(t.folder(), "secret-token-for-the-office"));
    QTemporaryDir destination;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), destination.path(), "Vessel", QDate(2026, 3, 5), {}, &made));
    quorvel::backup::TBackupFile archive;
    std::vector<quorvel::backup::TArchiveEntryInfo> entries;
    // Test lists the archive's entries; each must be the file list or the database.
    QVERIFY(archive.Test(QFile::encodeName(made.archivePath).toStdString(), &entries));
    for (const auto& entry : entries)
        QVERIFY2(entry.storedName == "FILE:LIST" ||
                     QString::fromStdString(entry.storedName).endsWith("quorvel.db"),
                 entry.storedName.c_str());
    QFile file(made.archivePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The archive's raw bytes are searched as well, for the token's leading text.
    QVERIFY(!file.readAll().contains("secret-token"));
}

QTEST_GUILESS_MAIN(TestOfficeLink)
#include "tst_officelink.moc"
