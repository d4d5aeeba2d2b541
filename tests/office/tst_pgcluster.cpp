#include "PostgresCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Set for the copy of this program that makes a cluster and is then killed.
constexpr char kChildVariable[] = "QUORVEL_PGCLUSTER_CHILD";

bool processRuns(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The folders of clusters made by the process `pid`.
QStringList clusterFoldersOf(qint64 pid) {
    const QDir temporary(QDir::tempPath());
    QStringList folders;
    for (const QString& name : temporary.entryList({QString("quorvel-pgtest-%1-*").arg(pid)},
                                                   QDir::Dirs | QDir::NoDotAndDotDot))
        folders << temporary.filePath(name);
    return folders;
}

} // namespace

class TestPgCluster : public QObject {
    Q_OBJECT

private slots:
    void clusterOfAKilledTestIsStoppedByTheNext();
};

// A test killed while its cluster runs leaves the server behind; the next cluster stops it
// and removes its folder, so that killed runs do not pile up servers.
void TestPgCluster::clusterOfAKilledTestIsStoppedByTheNext() {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(120000));
    const QString answer = QString::fromLocal8Bit(child.readLine()).trimmed();
    if (answer != "ready") {
        child.kill();
        child.waitForFinished();
        QSKIP(qPrintable(answer));
    }
    const QStringList folders = clusterFoldersOf(child.processId());
    QCOMPARE(folders.size(), 1);
    QFile lock(folders.first() + "/data/postmaster.pid");
    QVERIFY(lock.open(QIODevice::ReadOnly));
    const qint64 server = lock.readLine().trimmed().toLongLong();
    lock.close();
    child.kill();
    QVERIFY(child.waitForFinished());
    QVERIFY(processRuns(server));

    PostgresCluster next;
    QVERIFY2(next.failure().isEmpty(), qPrintable(next.failure()));
    QTRY_VERIFY(!processRuns(server));
    QVERIFY(!QFileInfo::exists(folders.first()));
    QVERIFY(next.running());
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        PostgresCluster cluster;
        std::printf("%s\n", cluster.failure().isEmpty() ? "ready" : qPrintable(cluster.failure()));
        std::fflush(stdout);
        // Waits to be killed, as a test that hangs is.
        std::this_thread::sleep_for(std::chrono::minutes(5));
        return 1;
    }
    TestPgCluster test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pgcluster.moc"
