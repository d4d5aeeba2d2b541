/*
 * A frameless splash window that stays on top and is centered on the primary screen. It paints a
 * sky gradient, a ship on the sea and the title lines. A progress text and a bar are added when
 * showProgress has set them. showProgress stores its three values and repaints at once.
 */
#include "app/TSplashForm.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

TSplashForm::TSplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TSplashForm"));
    setFixedSize(577, 205);
    // Without a primary screen the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::showProgress(const QString& what, qint64 done, qint64 total) {
    m_what = what;
    m_done = done;
    m_total = total;
    // repaint paints at once, instead of waiting for the event loop the way update would, so the
    // line shows even while start-up keeps this thread busy.
    repaint();
}

void TSplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(18, 52, 86));
    sky.setColorAt(1, QColor(40, 98, 140));
    p.fillRect(rect(), sky);

    // A hull on a line of sea at the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 170));
    p.drawRect(QRectF(0, 150, width(), 55));
    QPainterPath hull;
    hull.moveTo(360, 132);
    hull.lineTo(545, 132);
    hull.lineTo(525, 158);
    hull.lineTo(385, 158);
    hull.closeSubpath();
    p.setBrush(QColor(200, 60, 50));
    p.drawPath(hull);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(470, 104, 48, 28));
    p.drawRect(QRectF(485, 88, 22, 16));

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"), 34, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(28, 24, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvel"));
    QFont tagline(QStringLiteral("Sans Serif"), 12);
    p.setFont(tagline);
    p.drawText(QRect(30, 84, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Planned maintenance for the ship's equipment"));
    QFont small(QStringLiteral("Sans Serif"), 9);
    p.setFont(small);
    p.drawText(QRect(30, 108, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version 4.0"));

    // An empty text draws no progress line.
    if (!m_what.isEmpty())
        p.drawText(QRect(30, 172, 330, 20), Qt::AlignLeft | Qt::AlignVCenter, m_what);
    // With total at 0 or below no bar is drawn, which also avoids dividing by zero. For example,
    // done 3 of total 12 fills 320 × 3 / 12 = 80 pixels of the bar.
    if (m_total > 0) {
        const QRectF bar(30, 194, 320, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawRect(bar);
        p.setBrush(Qt::white);
        p.drawRect(
            QRectF(bar.x(), bar.y(), bar.width() * double(m_done) / double(m_total), bar.height()));
    }
}
