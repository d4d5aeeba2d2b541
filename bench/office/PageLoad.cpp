/*
 * Times pages of a local HTTP server asked for from several threads at once. ask opens one
 * loopback connection per request and reads until the server closes it. signInCookie chains two
 * asks through the sign-in form, and loadPage sends the session cookie it returns with every timed
 * request. A status of 0, meaning no connection, counts as a failure like any other answer but
 * 200.
 */
#include "PageLoad.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Answer {
    int status = 0;
    QByteArray head;
};

Answer ask(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(10000))
        return {};
    socket.write(request);
    QByteArray reply;
    while (socket.waitForReadyRead(30000) || socket.bytesAvailable() > 0)
        reply += socket.readAll(); // the server closes after each answer
    reply += socket.readAll();
    Answer answer;
    answer.head = reply.left(reply.indexOf("\r\n\r\n"));
    // Bytes 9 to 11 of a status line such as "HTTP/1.1 200 OK" hold the code; an empty reply gives
    // 0.
    answer.status = reply.mid(9, 3).toInt();
    return answer;
}

QByteArray cookieFrom(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        if (line.startsWith("Set-Cookie: " + name + '='))
            return line.mid(12).split(';').first().trimmed();
    }
    return {};
}

double percentile(std::vector<double>& sorted, double share) {
    // The index is share times (count - 1), rounded down: 20 times at 0.95 gives 18.05, so index
    // 18. Callers must sort first.
    return sorted.empty() ? 0 : sorted[size_t(share * double(sorted.size() - 1))];
}

} // namespace

QByteArray signInCookie(quint16 port, const QString& user, const QString& password) {
    const QByteArray form =
        cookieFrom(ask(port, "GET /signin HTTP/1.1\r\nHost: x\r\n\r\n").head, "quorvel_signin");
    // The sign-in cookie's value after its '=' serves as the csrf field, and the cookie itself
    // goes back with the POST.
    const QByteArray body = "csrf=" + form.mid(form.indexOf('=') + 1) +
                            "&name=" + QUrl::toPercentEncoding(user) +
                            "&password=" + QUrl::toPercentEncoding(password);
    const Answer signedIn =
        ask(port, "POST /signin HTTP/1.1\r\nHost: x\r\nCookie: " + form +
                      "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
    return signedIn.status == 303 ? cookieFrom(signedIn.head, "quorvel_session") : QByteArray();
}

PageTimes loadPage(quint16 port, const QByteArray& path, const QByteArray& cookie, int users,
                   int requests) {
    const QByteArray request =
        "GET " + path + " HTTP/1.1\r\nHost: x\r\nCookie: " + cookie + "\r\n\r\n";
    std::vector<double> times;
    int failed = 0;
    std::mutex lock;
    std::vector<std::thread> threads;
    for (int user = 0; user < users; ++user)
        threads.emplace_back([&] {
            for (int i = 0; i < requests; ++i) {
                QElapsedTimer clock;
                clock.start();
                const int status = ask(port, request).status;
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                // All threads add to the shared times and failure count, so both change only under
                // the one mutex.
                const std::lock_guard<std::mutex> held(lock);
                times.push_back(ms);
                failed += status == 200 ? 0 : 1;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::sort(times.begin(), times.end());
    return {percentile(times, 0.5), percentile(times, 0.95), times.empty() ? 0 : times.back(),
            failed};
}
