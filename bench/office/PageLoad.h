#pragma once

#include <QByteArray>
#include <QString>

// Pages of `quorvel-office serve` asked for by people at once over loopback, each
// request timed from connect to the last byte of the answer.
struct PageTimes {
    double p50 = 0, p95 = 0, max = 0; // milliseconds
    int failed = 0;                   // answers other than 200, or none
};

// The session cookie ("name=value") of `user` signed in through the form; "" on failure.
QByteArray signInCookie(quint16 port, const QString& user, const QString& password);

// `users` threads each asking `requests` times for `path`, one after the other.
PageTimes loadPage(quint16 port, const QByteArray& path, const QByteArray& cookie, int users,
                   int requests);
