#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace office {

struct Reading {
    QDate date;
    qint64 hours = 0;
};

// A small line chart of a counter's readings in date order, as SVG markup with a text
// alternative for screen readers; "" when there are fewer than two readings with dates.
QString readingChart(const QList<Reading>& readings, const QString& dateFormat);

} // namespace office
