#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <memory>

// Headless Chromium driven over WebDriver (chromedriver on a free loopback port), every
// request bounded in time. A failed command leaves its reason in error().
class WebDriver {
public:
    ~WebDriver();
    // Starts chromedriver and a browser session; false (with error()) when it cannot.
    bool start(const QString& chromium, const QString& chromedriver);

    bool open(const QString& url);
    QString url();
    QString title();
    QString source();
    // The text of the first element `css` selects ("" when none).
    QString text(const QString& css);
    bool type(const QString& css, const QString& text);
    bool click(const QString& css);
    // Presses Return in the element (a form is sent as a person would send it).
    bool submit(const QString& css);
    QString cookie(const QString& name);
    bool screenshot(const QString& path);
    bool resize(int width, int height);
    // The value a script returns in the page.
    QJsonValue run(const QString& script);
    const QString& error() const { return m_error; }

private:
    QJsonValue command(const QByteArray& method, const QString& path, const QJsonObject& body = {});
    QString element(const QString& css);

    std::unique_ptr<QProcess> m_driver;
    quint16 m_port = 0;
    QString m_session;
    QString m_error;
    QString m_profile;
};
