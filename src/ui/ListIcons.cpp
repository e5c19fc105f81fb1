#include "ListIcons.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ListIcons {

namespace {

// Every picture is drawn on a 16 by 16 grid; the painter is scaled for larger sizes.
const QColor kOutline(60, 60, 60);
const QColor kGreen(30, 150, 40);

void Clock(QPainter& p) {
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

void GreenPlus(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 8.5, 7.5, 7.5));
    p.setBrush(kGreen);
    p.drawRect(QRectF(11, 9, 2.5, 6.5));
    p.drawRect(QRectF(9, 11, 6.5, 2.5));
}

void CalendarPage(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(2, 3, 12, 3));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int y = 8; y <= 12; y += 2)
        p.drawLine(QPointF(3.5, y + 0.5), QPointF(12.5, y + 0.5));
    for (int x = 5; x <= 11; x += 3)
        p.drawLine(QPointF(x + 0.5, 7.5), QPointF(x + 0.5, 13.5));
}

void Arrow(QPainter& p, qreal startDegrees) {
    // An arc of 140 degrees on a circle round the centre, with a head at its end.
    const QRectF circle(2.5, 2.5, 11, 11);
    QPainterPath arc;
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, 140);
    p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    const qreal end = (startDegrees + 140) * M_PI / 180;
    const QPointF tip(8 + 5.5 * std::cos(end), 8 - 5.5 * std::sin(end));
    // The tangent of a counter-clockwise arc points along (-sin, -cos) in screen coordinates.
    const QPointF along(-std::sin(end), -std::cos(end));
    const QPointF across(std::cos(end), -std::sin(end));
    QPolygonF head;
    head << tip + along * 3.5 << tip + across * 2.8 << tip - across * 2.8;
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(head);
}

void Envelope(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(r);
    p.drawPolyline(QPolygonF() << r.topLeft() << QPointF(r.center().x(), r.center().y() + 1) << r.topRight());
}

void Window(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 14, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 200));
    p.drawRect(QRectF(1, 2, 13, 3));
}

void Star(QPainter& p) {
    // Five points in the bottom-left corner, where the kind of alarm leaves room.
    const QPointF centre(4.5, 11.5);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? 1.8 : 4.3;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(150, 110, 0), 0.8));
    p.setBrush(QColor(255, 210, 0));
    p.drawPolygon(star);
}

void Paint(QPainter& p, int icon) {
    switch (icon) {
    case CountedFew:
        Clock(p);
        break;
    case CountedMany:
        Clock(p);
        GreenPlus(p);
        break;
    case UntilDate:
        CalendarPage(p);
        break;
    case Forever:
        Arrow(p, 20);
        Arrow(p, 200);
        break;
    case Mail:
        Envelope(p, QRectF(0.5, 3.5, 15, 10));
        break;
    case Application:
        Window(p);
        break;
    case ApplicationAndMail:
        Window(p);
        Envelope(p, QRectF(7.5, 8.5, 8, 6));
        break;
    case DefaultTemplate:
        Star(p);
        break;
    default: // Plain and Template are fully transparent
        break;
    }
}

} // namespace

QPixmap Draw(int icon, qreal devicePixelRatio) {
    const int pixels = static_cast<int>(std::lround(kSize * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(devicePixelRatio, devicePixelRatio);
    Paint(p, icon);
    p.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QSize RowIconSize() {
    return QSize(2 * kSize + 2, kSize);
}

QIcon RowIcon(int state, int item, int overlay) {
    static QHash<int, QIcon> cache;
    const int key = (state * 1000 + item) * 1000 + overlay;
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QIcon icon;
    // The doubled picture only where a screen shows one (a quarter of the memory otherwise).
    const qreal screenRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    for (const qreal scale : {1.0, 2.0}) {
        if (scale > 1.0 && screenRatio <= 1.0) break;
        // Painted in device-independent pixels; the picture carries the scale.
        QImage row(RowIconSize() * scale, QImage::Format_ARGB32_Premultiplied);
        row.setDevicePixelRatio(scale);
        row.fill(Qt::transparent);
        QPainter p(&row);
        if (state) p.drawPixmap(0, 0, Draw(state, scale));
        p.drawPixmap(kSize + 2, 0, Draw(item, scale));
        if (overlay) p.drawPixmap(kSize + 2, 0, Draw(overlay, scale));
        p.end();
        // A copy: the painted image keeps its paint engine as long as it lives.
        icon.addPixmap(QPixmap::fromImage(row.copy()));
    }
    cache.insert(key, icon);
    return icon;
}

} // namespace ListIcons
