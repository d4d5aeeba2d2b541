#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A throwaway PostgreSQL cluster for a test: initdb in a temporary folder and a server on
// a free loopback port, stopped and removed at the end, or by the next cluster made when the
// test was killed. initdb refuses root, so as root the cluster is made and run by the
// `postgres` user that Debian's package creates.
class PostgresCluster {
public:
    // `durable`: commits synced to the disk as in production (benchmarks); tests skip it.
    explicit PostgresCluster(bool durable = false);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Empty when the cluster runs; else why not (a test skips with it).
    const QString& failure() const { return m_failure; }
    bool running() const { return m_running; }
    quint16 port() const { return m_port; }

    // libpq's parameters for the database "quorvel" of this cluster.
    QByteArray conninfo() const;
    // The same as libpq's environment (PGHOST, PGPORT, ...), for a tool.
    QProcessEnvironment environment() const;

    // Stops and starts the server again on the same port (a database that went away).
    bool stop();
    bool start();

private:
    bool runAsOwner(const QString& program, const QStringList& args, int timeoutMs,
                    QString* output = nullptr);
    QString tool(const QString& name) const;
    // Stops the clusters of test runs that were killed and removes their folders.
    void removeStaleClusters();

    QTemporaryDir m_root;
    QString m_binDir;
    quint16 m_port = 0;
    bool m_durable = false;
    bool m_asPostgres = false;
    bool m_running = false;
    QString m_failure;
};
