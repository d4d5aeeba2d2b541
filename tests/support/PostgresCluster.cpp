/*
 * Sets up a throwaway PostgreSQL server for tests in a temporary folder named after the test
 * process. The constructor finds the server programs, hands the folder to the postgres user when
 * running as root, clears clusters left by dead runs, runs initdb, starts the server on a free
 * loopback port and creates the database. The first step that fails stores a message in m_failure
 * and ends construction there. start and stop track m_running so that repeated calls do nothing,
 * and conninfo and environment tell clients where to connect.
 */
#include "PostgresCluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// Debian keeps the server's programs out of PATH, under one folder per major version.
QString serverBinDir() {
    // An initdb on PATH is used first. Otherwise the version folders are tried from last to first
    // in name order, and the first one holding initdb is used; an empty result means none was
    // found.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!onPath.isEmpty())
        return QFileInfo(onPath).canonicalPath();
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const QString bin = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

// The cluster's folder in the temporary folder carries the id of the test's process, so
// that a later run finds the cluster of a run that was killed before it could stop it.
const QString kFolderPrefix = QStringLiteral("quorvel-pgtest-");

QString clusterFolderTemplate() {
    return QDir(QDir::tempPath())
        .filePath(kFolderPrefix + QString::number(QCoreApplication::applicationPid()) +
                  QStringLiteral("-XXXXXX"));
}

// Signal 0 only asks whether the process exists; EPERM means it does, under another user.
bool processRuns(qint64 pid) {
    // A pid of 0 or below is rejected, because kill with such values addresses a group of
    // processes rather than a single one.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The server's process id from the first line of its lock file; 0 when none runs there.
qint64 serverPid(const QString& dataFolder) {
    QFile lock(dataFolder + QStringLiteral("/postmaster.pid"));
    // A missing or unreadable file, or a first line that is not a number, gives 0, which
    // processRuns treats as no process.
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}

quint16 freeLoopbackPort() {
    // Port 0 lets the system pick a free port. The probe closes when it goes out of scope, which
    // frees the port for the server; 0 is returned if listening fails.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

PostgresCluster::PostgresCluster(bool durable)
    : m_root(clusterFolderTemplate()), m_durable(durable) {
    m_binDir = serverBinDir();
    if (m_binDir.isEmpty()) {
        m_failure = QStringLiteral("PostgreSQL's initdb is not installed (scripts/install-deps).");
        return;
    }
    if (!m_root.isValid()) {
        m_failure = QStringLiteral("No temporary folder for the cluster.");
        return;
    }
    if (geteuid() == 0) {
        const passwd* owner = getpwnam("postgres");
        // The folder is handed to the postgres user so that initdb and the server, both run as
        // that user, can write in it.
        if (!owner || chown(qPrintable(m_root.path()), owner->pw_uid, owner->pw_gid) != 0) {
            m_failure = QStringLiteral("Running as root, and there is no user \"postgres\" to "
                                       "run initdb as (initdb refuses root).");
            return;
        }
        m_asPostgres = true;
    }
    // This runs before initdb. The folder of this run, and of any run still alive, carries a live
    // process id and is left alone.
    removeStaleClusters();
    QString output;
    // Trust authentication lets createdb and the tests connect as role quorvel without a password.
    // Only the last 400 characters of the output are kept in the message.
    if (!runAsOwner(tool("initdb"),
                    {"-D", m_root.filePath("data"), "-U", "quorvel", "-A", "trust", "-E", "UTF8",
                     "--no-locale", "--no-sync"},
                    120000, &output)) {
        m_failure = QStringLiteral("initdb failed: %1").arg(output.right(400));
        return;
    }
    // A port another program took between probing and starting: try a few others.
    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_port = freeLoopbackPort();
        start();
    }
    if (!m_running) {
        m_failure = QStringLiteral("The PostgreSQL server did not start; see %1.")
                        .arg(m_root.filePath("server.log"));
        // The folder is kept so that the server.log named in the message can still be read.
        m_root.setAutoRemove(false);
        return;
    }
    QProcess create;
    // createdb runs as the current user and connects over TCP to the loopback port as the role
    // that initdb made.
    create.start(tool("createdb"),
                 {"-h", "127.0.0.1", "-p", QString::number(m_port), "-U", "quorvel", "quorvel"});
    if (!create.waitForFinished(60000) || create.exitCode() != 0) {
        m_failure = QStringLiteral("createdb failed: %1")
                        .arg(QString::fromLocal8Bit(create.readAllStandardError()));
        stop();
    }
}

PostgresCluster::~PostgresCluster() {
    stop();
}

void PostgresCluster::removeStaleClusters() {
    static const QRegularExpression folderName(QStringLiteral("^") + kFolderPrefix +
                                               QStringLiteral("(\\d+)-[A-Za-z0-9]{6}$"));
    const QDir temporary(QDir::tempPath());
    for (const QString& name : temporary.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = folderName.match(name);
        if (!match.hasMatch() || processRuns(match.captured(1).toLongLong()))
            continue;
        const QString data = temporary.filePath(name + QStringLiteral("/data"));
        // An orphaned server is stopped at once, without waiting for its clients, and the folder
        // is removed only when no server is left running in it.
        if (processRuns(serverPid(data)))
            runAsOwner(tool("pg_ctl"), {"-D", data, "-m", "immediate", "-w", "-t", "30", "stop"},
                       40000);
        if (!processRuns(serverPid(data)))
            QDir(temporary.filePath(name)).removeRecursively();
    }
}

QString PostgresCluster::tool(const QString& name) const {
    return m_binDir + QLatin1Char('/') + name;
}

bool PostgresCluster::runAsOwner(const QString& program, const QStringList& args, int timeoutMs,
                                 QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_root.path());
    if (m_asPostgres)
        process.start(QStringLiteral("runuser"),
                      QStringList{"-u", "postgres", "--", program} + args);
    else
        process.start(program, args);
    // On timeout the process is killed and the call fails; success needs a normal exit with code
    // 0. The output merges standard output and standard error.
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PostgresCluster::start() {
    if (m_running)
        return true;
    // fsync off for tests: their cluster is thrown away, and a crash of the machine is not
    // tested (a killed server or client is).
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=%3")
                                .arg(m_port)
                                .arg(m_root.path(), m_durable ? "on" : "off");
    // -w makes pg_ctl wait up to 60 seconds for the server to accept connections, and the whole
    // process is given 90 seconds.
    m_running = runAsOwner(tool("pg_ctl"),
                           {"-D", m_root.filePath("data"), "-l", m_root.filePath("server.log"),
                            "-w", "-t", "60", "-o", options, "start"},
                           90000);
    return m_running;
}

bool PostgresCluster::stop() {
    if (!m_running)
        return true;
    // m_running stays true when pg_ctl fails, so a later stop, such as the destructor's, tries
    // again.
    m_running =
        !runAsOwner(tool("pg_ctl"),
                    {"-D", m_root.filePath("data"), "-m", "fast", "-w", "-t", "60", "stop"}, 90000);
    return !m_running;
}

QByteArray PostgresCluster::conninfo() const {
    return "host=127.0.0.1 port=" + QByteArray::number(m_port) + " user=quorvel dbname=quorvel";
}

QProcessEnvironment PostgresCluster::environment() const {
    // Starts from the current environment and sets the libpq variables, for child processes that
    // connect without a conninfo string.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGHOST"), QStringLiteral("127.0.0.1"));
    environment.insert(QStringLiteral("PGPORT"), QString::number(m_port));
    environment.insert(QStringLiteral("PGUSER"), QStringLiteral("quorvel"));
    environment.insert(QStringLiteral("PGDATABASE"), QStringLiteral("quorvel"));
    return environment;
}
