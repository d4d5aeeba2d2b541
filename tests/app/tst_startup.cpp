#include "MessageBoxRecorder.h"
#include "TestEnvironment.h"
#include "app/Startup.h"
#include "data/DataFolderLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void startsOnAnEmptyFolder();
    void unreadableDatabaseIsNamedAndLeftAlone();
    void secondCopyEndsWithoutTouchingTheDatabase();
};

void TestStartup::startsOnAnEmptyFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("new/data");
    QCOMPARE(runQuorvel({folder, true}), 0);
    QVERIFY(QFile::exists(folder + "/Quorvel.db"));
}

void TestStartup::unreadableDatabaseIsNamedAndLeftAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quorvel.db");
    const QByteArray garbage("this is no database");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    MessageBoxRecorder boxes;
    QCOMPARE(runQuorvel({dir.path(), false}), 1);
    const ui::MessageBoxCall box = boxes.single();
    QCOMPARE(box.caption, QString("Error"));
    QVERIFY2(box.text.contains(path) && box.text.contains("cannot be read as a database"),
             qPrintable(box.text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), garbage);
}

void TestStartup::secondCopyEndsWithoutTouchingTheDatabase() {
    QTemporaryDir dir;
    DataFolderLock running(dir.path());
    QVERIFY(running.acquire().ok());

    MessageBoxRecorder boxes;
    // Should the copy start after all, its message loop ends here instead of hanging.
    QTimer stop;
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
