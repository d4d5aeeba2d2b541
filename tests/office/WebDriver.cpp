/*
 * Drives a headless Chromium through chromedriver, which runs as a child process on a port probed
 * as free. start polls the driver's status until it answers, then opens one session with a
 * temporary browser profile. Every public method becomes one or more HTTP commands through
 * command(), which puts the session's path in front and waits in a bounded event loop. A command
 * returns Undefined on failure and leaves the reason in m_error. The element methods look the
 * element up by CSS first and stop when it is not found. The destructor ends the session, kills
 * the driver and removes the profile.
 */
#include "WebDriver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

namespace {

// This bounds each command twice: as the reply's transfer timeout, and plus one second for the
// wait in command().
constexpr int kCommandMs = 30000;
// The key under which the driver returns a found element's reference; element() reads the
// reference from it.
const QString kElementKey = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

// Asks the system for a free loopback port. The port is released when the probe goes out of scope,
// so chromedriver can take it. Returns 0 when listening fails.
quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

WebDriver::~WebDriver() {
    // An empty path targets /session/<id> itself, so this ends the browser session before the
    // driver is killed.
    if (!m_session.isEmpty())
        command("DELETE", QString());
    if (m_driver) {
        m_driver->kill();
        m_driver->waitForFinished(10000);
    }
    if (!m_profile.isEmpty())
        QDir(m_profile).removeRecursively();
}

bool WebDriver::start(const QString& chromium, const QString& chromedriver) {
    m_port = freePort();
    m_driver = std::make_unique<QProcess>();
    m_driver->setProcessChannelMode(QProcess::MergedChannels);
    m_driver->start(chromedriver, {QStringLiteral("--port=%1").arg(m_port)});
    if (!m_driver->waitForStarted(10000)) {
        m_error = QStringLiteral("chromedriver did not start");
        return false;
    }
    // Ready when it answers its status.
    const QDeadlineTimer ready(20000);
    // Polls every 100 ms. A refused connection or a non-200 answer comes back Undefined, so the
    // loop runs until the driver answers or 20 seconds pass.
    while (command("GET", QStringLiteral("/status")).isUndefined()) {
        if (ready.hasExpired())
            return false;
        QThread::msleep(100);
    }
    // The profile folder carries the driver's port in its name, and the destructor removes it.
    m_profile = QDir::tempPath() + QStringLiteral("/quorvel-chromium-%1").arg(m_port);
    const QJsonObject options{
        {"binary", chromium},
        {"args",
         QJsonArray{"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    "--window-size=1280,900", "--user-data-dir=" + m_profile}}};
    const QJsonObject capabilities{
        {"capabilities",
         QJsonObject{{"alwaysMatch",
                      QJsonObject{{"browserName", "chrome"}, {"goog:chromeOptions", options}}}}}};
    const QJsonValue session = command("POST", QStringLiteral("/session"), capabilities);
    m_session = session.toObject().value(QStringLiteral("sessionId")).toString();
    // A failed creation yields an empty session id, and so false; m_error holds the driver's
    // message.
    return !m_session.isEmpty();
}

QJsonValue WebDriver::command(const QByteArray& method, const QString& path,
                              const QJsonObject& body) {
    // The driver's own commands, else those of the session.
    const bool global = path == QLatin1String("/status") || path == QLatin1String("/session");
    // E.g. session abc and path /url give /session/abc/url; only /status and /session go to the
    // driver without the prefix.
    const QString target = global ? path : QStringLiteral("/session/") + m_session + path;
    // A new manager for each command, living only for this call; the nested loop below waits on
    // its reply.
    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(QString::number(m_port), target)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(kCommandMs);
    QNetworkReply* reply = network.sendCustomRequest(
        request, method, method == "POST" ? QJsonDocument(body).toJson() : QByteArray());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop ends when the reply finishes, or one second after the transfer timeout if the
    // finished signal never comes.
    QTimer::singleShot(kCommandMs + 1000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        m_error = QStringLiteral("%1 %2: no answer").arg(QString::fromLatin1(method), path);
        reply->deleteLater();
        return QJsonValue::Undefined;
    }
    // The driver wraps every result under "value"; on an error that object carries the message
    // kept below, cut to 300 characters.
    const QJsonValue value = QJsonDocument::fromJson(reply->readAll()).object().value("value");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    if (status != 200) {
        m_error = QStringLiteral("%1 %2: %3 %4")
                      .arg(QString::fromLatin1(method), path, QString::number(status),
                           value.toObject().value("message").toString().left(300));
        return QJsonValue::Undefined;
    }
    // A success without a value becomes Null, so Undefined always means failure.
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// Empty when no element matches or the command fails; the element methods check for this before
// going on.
QString WebDriver::element(const QString& css) {
    return command("POST", QStringLiteral("/element"), {{"using", "css selector"}, {"value", css}})
        .toObject()
        .value(kElementKey)
        .toString();
}

bool WebDriver::open(const QString& url) {
    return !command("POST", QStringLiteral("/url"), {{"url", url}}).isUndefined();
}

QString WebDriver::url() {
    return command("GET", QStringLiteral("/url")).toString();
}

QString WebDriver::title() {
    return command("GET", QStringLiteral("/title")).toString();
}

QString WebDriver::source() {
    return command("GET", QStringLiteral("/source")).toString();
}

QString WebDriver::text(const QString& css) {
    const QString id = element(css);
    return id.isEmpty() ? QString()
                        : command("GET", QStringLiteral("/element/%1/text").arg(id)).toString();
}

// Clears the field first, so the text replaces what it holds; the chain stops at the first step
// that fails.
bool WebDriver::type(const QString& css, const QString& text) {
    const QString id = element(css);
    return !id.isEmpty() &&
           !command("POST", QStringLiteral("/element/%1/clear").arg(id)).isUndefined() &&
           !command("POST", QStringLiteral("/element/%1/value").arg(id), {{"text", text}})
                .isUndefined();
}

bool WebDriver::click(const QString& css) {
    const QString id = element(css);
    return !id.isEmpty() &&
           !command("POST", QStringLiteral("/element/%1/click").arg(id)).isUndefined();
}

bool WebDriver::submit(const QString& css) {
    const QString id = element(css);
    return !id.isEmpty() && !command("POST", QStringLiteral("/element/%1/value").arg(id),
                                     {{"text", QStringLiteral("\uE007")}})
                                 .isUndefined();
}

QString WebDriver::cookie(const QString& name) {
    return command("GET", QStringLiteral("/cookie/") + name)
        .toObject()
        .value(QStringLiteral("value"))
        .toString();
}

// The screenshot arrives as base64 PNG. A failed command decodes to nothing, and then no file is
// opened.
bool WebDriver::screenshot(const QString& path) {
    const QByteArray png =
        QByteArray::fromBase64(command("GET", QStringLiteral("/screenshot")).toString().toLatin1());
    QFile file(path);
    return !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

bool WebDriver::resize(int width, int height) {
    return !command("POST", QStringLiteral("/window/rect"), {{"width", width}, {"height", height}})
                .isUndefined();
}

// Runs synchronously with no arguments; the script's return value comes back as is, or Undefined
// on failure.
QJsonValue WebDriver::run(const QString& script) {
    return command("POST", QStringLiteral("/execute/sync"),
                   {{"script", script}, {"args", QJsonArray()}});
}
