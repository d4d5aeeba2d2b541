/*
 * Checks that only one running copy can hold a data folder at a time. A second lock on the same
 * folder is refused with a message that names the folder. A lock on a different folder succeeds on
 * its own. A lock ends with its holder's scope, and a lock file whose process id belongs to an
 * ended process does not block the next copy.
 */
#include "data/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestDataFolderLock : public QObject {
    Q_OBJECT

private slots:
    void oneCopyPerFolder();
    void crashedCopyLeavesNoStaleLock();
};

void TestDataFolderLock::oneCopyPerFolder() {
    QTemporaryDir dir;
    {
        // first stays held until the closing brace; the acquire after the block shows that
        // destroying it frees the folder.
        DataFolderLock first(dir.path());
        QVERIFY(first.acquire().ok());
        DataFolderLock second(dir.path());
        const Status refused = second.acquire();
        QVERIFY(!refused.ok());
        // The folder is shown with native separators, so the expected text is built the same way.
        QVERIFY2(refused.message().startsWith("Quorvel is already open on the data folder " +
                                              QDir::toNativeSeparators(dir.path()) + "."),
                 qPrintable(refused.message()));
        QTemporaryDir other;
        QVERIFY(DataFolderLock(other.path()).acquire().ok());
    }
    // The first copy ended: the folder is free again.
    QVERIFY(DataFolderLock(dir.path()).acquire().ok());
}

void TestDataFolderLock::crashedCopyLeavesNoStaleLock() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quorvel.lock");
    // A lock file as a copy writes it, then its process id replaced by one that has ended.
    QByteArray content;
    {
        QLockFile model(path);
        // tryLock(0) writes the lock file in QLockFile's own format, whose first line is this
        // process's id, as the comparison below confirms.
        QVERIFY(model.tryLock(0));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        content = file.readAll();
    }
    // Starting a short command and waiting for it to finish gives a process id that is known to
    // have ended.
    QProcess ended;
    ended.start("true", QStringList());
    QVERIFY(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    QList<QByteArray> lines = content.split('\n');
    QCOMPARE(lines.first().toLongLong(), QCoreApplication::applicationPid());
    lines.first() = QByteArray::number(endedPid);
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(lines.join('\n'));
    stale.close();

    DataFolderLock next(dir.path());
    const Status taken = next.acquire();
    QVERIFY2(taken.ok(), qPrintable(taken.message()));
}

QTEST_MAIN(TestDataFolderLock)
#include "tst_datafolderlock.moc"
