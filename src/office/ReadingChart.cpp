/*
 * Draws a counter's readings as an SVG line chart: readings without a valid date are dropped, and
 * the first and last dated readings set the date range, so readings are expected in date order. x
 * scales each reading's day offset into the plot width and y scales its hours between the lowest
 * and highest reading into the plot height. A summary of first and last readings serves both as
 * the SVG title and the caption, so the chart has a text alternative.
 */
#include "office/ReadingChart.h"

#include "office/Html.h"

#include <algorithm>

namespace office {

namespace {

// A 600 by 200 view box with 40 around it leaves a plot area 520 wide and 120 high.
constexpr double kWidth = 600, kHeight = 200, kMargin = 40;

} // namespace

QString readingChart(const QList<Reading>& readings, const QString& dateFormat) {
    QList<Reading> dated;
    std::copy_if(readings.begin(), readings.end(), std::back_inserter(dated),
                 [](const Reading& reading) { return reading.date.isValid(); });
    if (dated.size() < 2)
        return {};
    const qint64 firstDay = dated.first().date.toJulianDay();
    // At least one day, so readings all on one day divide by 1 instead of 0 and all sit at x 40.
    const qint64 days = std::max<qint64>(1, dated.last().date.toJulianDay() - firstDay);
    const auto [low, high] =
        std::minmax_element(dated.begin(), dated.end(),
                            [](const Reading& a, const Reading& b) { return a.hours < b.hours; });
    const qint64 bottom = low->hours;
    // At least 1 as well: readings all with the same hours sit on the bottom line, y 160.
    const qint64 span = std::max<qint64>(1, high->hours - bottom);
    QString points;
    for (const Reading& reading : dated) {
        // A reading 5 days into a 10-day range lands at 40 + 520 × 5 / 10 = 300.
        const double x =
            kMargin + (kWidth - 2 * kMargin) * double(reading.date.toJulianDay() - firstDay) / days;
        // SVG's y grows downwards, so the highest reading gets y 40 and the lowest y 160.
        const double y =
            kHeight - kMargin - (kHeight - 2 * kMargin) * double(reading.hours - bottom) / span;
        points += QStringLiteral("%1,%2 ").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
    }
    const QString from = dated.first().date.toString(dateFormat);
    const QString to = dated.last().date.toString(dateFormat);
    const QString summary = QStringLiteral("Readings from %1 (%2 hours) to %3 (%4 hours)")
                                .arg(from, QString::number(dated.first().hours), to,
                                     QString::number(dated.last().hours));
    // Dates sit under the x axis at y about 186.7, the first at the left margin and the last
    // right-aligned at 560; the highest hours are written beside the top of the plot, the lowest
    // beside its bottom.
    const QString labels =
        QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>"
                       "<text x=\"%4\" y=\"%2\" text-anchor=\"end\">%5</text>"
                       "<text x=\"2\" y=\"%1\">%6</text><text x=\"2\" y=\"%7\">%8</text>")
            .arg(QString::number(kMargin), QString::number(kHeight - kMargin / 3),
                 html::escape(from), QString::number(kWidth - kMargin), html::escape(to),
                 QString::number(high->hours), QString::number(kHeight - kMargin),
                 QString::number(bottom));
    // Only the dates and summary are escaped; the other inserted values are numbers.
    return QStringLiteral("<figure class=\"chart\"><svg viewBox=\"0 0 %1 %2\" role=\"img\""
                          " aria-labelledby=\"chart-title\"><title id=\"chart-title\">%3</title>"
                          "<line x1=\"%4\" y1=\"%5\" x2=\"%6\" y2=\"%5\" class=\"axis\"/>"
                          "<line x1=\"%4\" y1=\"%4\" x2=\"%4\" y2=\"%5\" class=\"axis\"/>"
                          "<polyline points=\"%7\" class=\"line\"/>%8</svg>"
                          "<figcaption>%3</figcaption></figure>")
        .arg(QString::number(kWidth), QString::number(kHeight), html::escape(summary),
             QString::number(kMargin), QString::number(kHeight - kMargin),
             QString::number(kWidth - kMargin), points.trimmed(), labels);
}

} // namespace office
