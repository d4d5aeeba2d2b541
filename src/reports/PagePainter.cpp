/*
 * Paints one laid-out page with QPainter. The painter is scaled so one unit is 1/kUnitsPerMm
 * millimetre, then frames, lines and finally texts are drawn, so texts lie over the rules. Its
 * state is saved and restored, leaving the caller's pen, font and transform as they were.
 */
#include "reports/PagePainter.h"

#include "reports/ReportFonts.h"

#include <QPaintDevice>
#include <QPainter>
#include <array>

namespace report {

namespace {

constexpr double kLineWidth = 0.2 * kUnitsPerMm;

Qt::PenStyle penStyle(LineStyle style) {
    switch (style) {
    case LineStyle::Solid:
        return Qt::SolidLine;
    case LineStyle::Dotted:
        return Qt::DotLine;
    case LineStyle::DashDotDot:
        return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

const std::array<QFont, 6>& fonts() {
    // Built on first use; the order follows FontRole, so a role's integer value indexes its font.
    static const std::array<QFont, 6> all = {
        fontFor(FontRole::Body),  fontFor(FontRole::Heading), fontFor(FontRole::GroupHeading),
        fontFor(FontRole::Title), fontFor(FontRole::Note),    fontFor(FontRole::Footer)};
    return all;
}

} // namespace

void paintPage(QPainter& painter, const Page& page) {
    painter.save();
    const QPaintDevice* device = painter.device();
    // Draw in hundredths of a millimetre, the unit the fonts are sized in.
    painter.scale(device->logicalDpiX() / 25.4 / kUnitsPerMm,
                  device->logicalDpiY() / 25.4 / kUnitsPerMm);
    painter.setBrush(Qt::NoBrush);
    // Flat caps make lines end exactly at their coordinates.
    QPen pen(Qt::black, kLineWidth, Qt::SolidLine, Qt::FlatCap);
    for (const FrameItem& frame : page.frames) {
        painter.setPen(pen);
        painter.drawRect(QRectF(frame.x * kUnitsPerMm, frame.y * kUnitsPerMm,
                                frame.width * kUnitsPerMm, frame.height * kUnitsPerMm));
    }
    for (const LineItem& line : page.lines) {
        pen.setStyle(penStyle(line.style));
        painter.setPen(pen);
        painter.drawLine(QPointF(line.x1 * kUnitsPerMm, line.y1 * kUnitsPerMm),
                         QPointF(line.x2 * kUnitsPerMm, line.y2 * kUnitsPerMm));
    }
    painter.setPen(Qt::black);
    // The font changes only when a text's role differs from the last one; -1 matches no role, so
    // the first text sets it.
    int current = -1;
    for (const TextItem& text : page.texts) {
        if (int(text.font) != current) {
            current = int(text.font);
            painter.setFont(fonts()[std::size_t(current)]);
        }
        painter.drawText(QPointF(text.x * kUnitsPerMm, text.baseline * kUnitsPerMm), text.text);
    }
    painter.restore();
}

} // namespace report
