#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>

// A ship's requests to the office in tests: one request per connection, every wait bounded.
struct HttpReply {
    int status = 0; // 0: no answer
    QByteArray body;
};

HttpReply httpRequest(quint16 port, const QByteArray& method, const QByteArray& path,
                      const QByteArray& token, const QByteArray& body = {}, int timeoutMs = 30000);

// `quorvel-office serve` on a free loopback port, stopped (killed) at the end.
class ServerProcess {
public:
    // `arguments`: more options of serve; `errorLog`: a file for its standard error, which
    // else goes to the test's.
    explicit ServerProcess(const QProcessEnvironment& environment,
                           const QStringList& arguments = {}, const QString& errorLog = {});
    ~ServerProcess();
    // False when it did not come up within the time given.
    bool start(int timeoutMs = 20000);
    void kill(); // SIGKILL, as a crash or a pulled plug
    quint16 port() const { return m_port; }
    QProcess& process() { return *m_process; }

private:
    QProcessEnvironment m_environment;
    QStringList m_arguments;
    QString m_errorLog;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};
