/*
 * Draws the program's icons at run time with QPainter onto transparent square pixmaps: one helper
 * sets up the pixmap and painter and hands the painter to a drawing lambda, and each public
 * function supplies that lambda. The two component icons are 16 pixels wide and the tool icons 24,
 * with a switch on the enum choosing the tool picture.
 */
#include "app/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pictures {

namespace {

// Runs `draw` on an antialiased painter over a size-by-size pixmap filled transparent, so whatever
// the lambda leaves unpainted stays see-through in the icon.
template <typename Draw> QIcon drawn(int size, Draw draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon mainComponent() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QColor(40, 70, 120));
        p.setBrush(QColor(90, 140, 210));
        // The half-pixel corners put the one-pixel outline on pixel centres, which keeps it sharp
        // under antialiasing.
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 2, 2);
        p.setBrush(QColor(230, 235, 245));
        p.drawRect(QRectF(4.5, 6.5, 7, 4));
    });
}

QIcon subComponent() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QColor(120, 90, 30));
        p.setBrush(QColor(235, 190, 80));
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
    });
}

QIcon tool(Tool which) {
    return drawn(24, [which](QPainter& p) {
        p.setPen(QPen(QColor(50, 60, 80), 1.5));
        switch (which) {
        case Tool::SendData:
            p.setBrush(QColor(120, 180, 230));
            p.drawRect(QRectF(3, 6, 18, 12));
            p.drawLine(QPointF(3, 6), QPointF(12, 13));
            p.drawLine(QPointF(21, 6), QPointF(12, 13));
            break;
        case Tool::Reports:
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 3, 14, 18));
            // Four text lines: y runs 7, 10, 13 and 16, and the next value, 19, passes 17.
            for (int y = 7; y <= 17; y += 3)
                p.drawLine(QPointF(8, y), QPointF(16, y));
            break;
        case Tool::RunningHours:
            p.setBrush(QColor(250, 240, 200));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(12, 12), QPointF(12, 6));
            p.drawLine(QPointF(12, 12), QPointF(17, 12));
            break;
        case Tool::ExpiredSearch:
            p.setBrush(QColor(220, 235, 250));
            p.drawEllipse(QRectF(3, 3, 12, 12));
            p.setPen(QPen(QColor(50, 60, 80), 3));
            p.drawLine(QPointF(14, 14), QPointF(21, 21));
            break;
        case Tool::ComponentList:
            p.setBrush(QColor(90, 140, 210));
            // Three bars at y 4, 10 and 16, each 4 high, so the last one ends at 20.
            for (int y = 4; y <= 16; y += 6)
                p.drawRect(QRectF(4, y, 16, 4));
            break;
        case Tool::Address:
            p.setBrush(QColor(200, 220, 190));
            p.drawRect(QRectF(4, 3, 16, 18));
            p.drawEllipse(QRectF(9, 6, 6, 6));
            p.drawLine(QPointF(8, 17), QPointF(16, 17));
            break;
        }
    });
}

} // namespace pictures
