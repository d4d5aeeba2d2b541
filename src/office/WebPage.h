#pragma once

#include "office/WebForm.h"
#include "office/WebSessions.h"

#include <QDate>

// What the pages of the fleet site are given and answer.
namespace office {

struct SiteSettings {
    QString dateFormat = QStringLiteral("yyyy-MM-dd"); // a Qt date format: the company's
    bool secureCookies = false; // served behind a TLS proxy: cookies go only over https
};

struct PageContext {
    pg::Connection& db;
    const WebSession& session;
    const FormFields& query;
    const SiteSettings& settings;
    QDate today;
};

struct PageOut {
    int status = 200;
    QString title;
    QString body; // markup
};

PageOut notFound();
// A failed read: the reason goes to the log, the page says only that it failed.
PageOut failedRead(const Status& status);

} // namespace office
