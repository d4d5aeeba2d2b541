/*
 * Draws a running-hours chart: setReadings keeps the dated readings not marked as mistakes, builds
 * a one-line heading from the running rate and asks for a repaint. paintEvent fills the
 * background, writes the heading, then frames a plot area with the highest and lowest hours on the
 * left and the first and last dates below it. It joins the readings into one line, date across and
 * hours upward. With no readings, or too little room, it writes "No readings" instead.
 */
#include "runhours/ReadingChart.h"

#include "data/Dates.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

ReadingChart::ReadingChart(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 160);
}

namespace {

// Three cases: a rate prints its hours per day; no rate after a restart names the day of the lower
// reading; otherwise there were too few days with readings.
QString headingOf(const runhours::RunningRate& rate, int rateDays) {
    if (rate.hoursPerDay)
        return QStringLiteral("Average: %1 hours per day over the last %2 days")
            .arg(QString::number(*rate.hoursPerDay, 'f', 1))
            .arg(rateDays);
    // The rate counts only from the last lower reading, which then has no later day.
    if (rate.restartedOn.isValid())
        return QStringLiteral("Average: no rate (the lower reading of %1 restarted the log, "
                              "and no later day has a reading)")
            .arg(dates::toText(rate.restartedOn));
    return QStringLiteral("Average: no rate (fewer than two days with readings in the last %1 "
                          "days)")
        .arg(rateDays);
}

} // namespace

void ReadingChart::setReadings(const QList<runhours::LoggedReading>& log,
                               const runhours::RunningRate& rate, int rateDays) {
    m_log.clear();
    for (const runhours::LoggedReading& reading : log) {
        // Readings without a valid date or marked as mistakes are left out of the chart.
        if (reading.date.isValid() && !reading.mistake)
            m_log.append(reading);
    }
    m_heading = headingOf(rate, rateDays);
    // The heading is one line: the chart, and so its window, is kept wide enough for it.
    setMinimumWidth(std::max(360, fontMetrics().horizontalAdvance(m_heading) + 12));
    update();
}

void ReadingChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    painter.setPen(colours.color(QPalette::Text));
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    painter.drawText(QRect(6, 4, width() - 12, line), Qt::AlignLeft, m_heading);

    // The plot's left edge leaves room for a seven-digit hours label, and its top sits below the
    // heading.
    const QRect plot(metrics.horizontalAdvance(QStringLiteral("0000000")) + 10, line + 12, 0, 0);
    // The bottom margin leaves one line for the date labels under the plot.
    const QRect area(plot.left(), plot.top(), width() - plot.left() - 10,
                     height() - plot.top() - line - 10);
    if (m_log.isEmpty() || area.width() < 10 || area.height() < 10) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No readings"));
        return;
    }
    const auto [low, high] = std::minmax_element(
        m_log.begin(), m_log.end(), [](const auto& a, const auto& b) { return a.hours < b.hours; });
    const qint64 minHours = low->hours;
    // With all readings equal, maxHours is minHours + 1, so the scale below never divides by zero.
    const qint64 maxHours = std::max(high->hours, minHours + 1);
    const QDate first = m_log.first().date;
    // The time axis runs from the first kept reading's date to the last's, at least one day long.
    const qint64 days = std::max<qint64>(1, first.daysTo(m_log.last().date));

    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(area);
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(QRect(0, area.top() - line / 2, area.left() - 4, line), Qt::AlignRight,
                     QString::number(maxHours));
    painter.drawText(QRect(0, area.bottom() - line / 2, area.left() - 4, line), Qt::AlignRight,
                     QString::number(minHours));
    painter.drawText(QRect(area.left(), area.bottom() + 4, area.width(), line), Qt::AlignLeft,
                     dates::toText(first));
    painter.drawText(QRect(area.left(), area.bottom() + 4, area.width(), line), Qt::AlignRight,
                     dates::toText(m_log.last().date));

    QPainterPath path;
    for (qsizetype i = 0; i < m_log.size(); ++i) {
        // Readings on days 0, 5 and 10 with an area 200 wide fall at the left edge, at 100 and at
        // 200.
        const double x =
            area.left() + area.width() * double(first.daysTo(m_log.at(i).date)) / double(days);
        // The lowest reading lies on the bottom edge and the highest on the top; with hours from
        // 1000 to 1200 and an area 100 high, 1100 is drawn 50 above the bottom.
        const double y = area.bottom() - area.height() * double(m_log.at(i).hours - minHours) /
                                             double(maxHours - minHours);
        // The first point starts the path and each later one extends it, giving one joined line.
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
    painter.drawPath(path);
}
