#include "MessageBoxRecorder.h"
#include "TestEnvironment.h"
#include "app/Startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void startsOnAnEmptyFolder();
    void unreadableDatabaseIsNamedAndLeftAlone();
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
