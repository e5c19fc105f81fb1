/*
 * Draws the 16 by 16 tray clock images with integer geometry. BaseImage paints one of four
 * backgrounds. ClockImage draws the hour hand and then the minute hand on it through DrawHand,
 * which fills the quadrilateral from HandPolygon and repaints the four centre pixels black.
 * HandPolygon takes its anchors from Anchors by quadrant and its tips from EndPoint, then pulls
 * the second tip next to the first.
 */
#include "TrayClock.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

namespace Orrin::TrayClock {

namespace {
const QColor kNavy(0, 0, 128);
const QColor kFrame(24, 40, 112);

// Gives -1, 0 or 1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}
bool InRange(int p, int from, int to) {
    return p >= from && p <= to;
}

void PaintFace(QPainter& p, const QColor& face) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kFrame, 1.6));
    p.setBrush(face);
    p.drawEllipse(QRectF(0.8, 0.8, 14.4, 14.4));
    // Marks at twelve, three, six and nine.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kFrame);
    for (const QRect r : {QRect(7, 2, 2, 1), QRect(13, 7, 1, 2), QRect(7, 13, 2, 1), QRect(2, 7, 1, 2)})
        p.drawRect(r);
}
} // namespace

int HourPosition(int hour, int minute) {
    // Integer division moves the hour hand in 12-minute steps. Example: 15:36 gives 75 % 60 = 15,
    // plus 36 / 12 = 3, so position 18.
    return (hour * 5 % 60) + minute / 12;
}
int MinutePosition(int minute) {
    return minute;
}

std::array<QPoint, 2> Anchors(int p) {
    // 8 to 22 is around three o'clock, 23 to 37 around six and 38 to 52 around nine. Everything
    // else (53 to 59 and 0 to 7) takes the pair at the top.
    if (InRange(p, 8, 22)) return {QPoint(8, 7), QPoint(8, 8)};
    if (InRange(p, 23, 37)) return {QPoint(8, 8), QPoint(7, 8)};
    if (InRange(p, 38, 52)) return {QPoint(7, 8), QPoint(7, 7)};
    return {QPoint(7, 7), QPoint(8, 7)};
}

QPoint EndPoint(double q, int length, QPoint anchor) {
    // Subtracting 15 puts position 15 on the +x axis. Image y grows downward, so the angle turns
    // clockwise. Position 0 gives -π/2, which points straight up.
    const double angle = 2 * std::numbers::pi * (q - 15) / 60;
    // std::round rounds halves away from zero.
    const int x = static_cast<int>(std::round(length * std::cos(angle)));
    const int y = static_cast<int>(std::round(length * std::sin(angle)));
    return anchor + QPoint(x, y);
}

// Example: p = 0 and length 5 give anchors (7,7) and (8,7), E1 (7,2) and E2 (8,2), so the tip is
// two pixels wide.
std::array<QPoint, 4> HandPolygon(int p, int length) {
    const auto [a, b] = Anchors(p);
    const QPoint e1 = EndPoint(p, length, a);
    QPoint e2 = EndPoint(p + 0.25, length, b);
    if (e2.x() != e1.x()) e2.setX(e1.x() + Sign(e2.x() - e1.x()));
    if (e2.y() != e1.y()) e2.setY(e1.y() + Sign(e2.y() - e1.y()));
    // A diagonal step still leaves a tip one pixel off in both directions. Snapping one coordinate
    // makes the tip edge vertical for hands pointing right or left, and horizontal for hands
    // pointing up or down.
    if (e2.x() != e1.x() && e2.y() != e1.y()) {
        if (InRange(p, 8, 22) || InRange(p, 38, 52))
            e2.setX(e1.x());
        else
            e2.setY(e1.y());
    }
    return {a, e1, e2, b};
}

QImage BaseImage(Base base) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (base) {
    case Base::Face:
        PaintFace(p, Qt::white);
        break;
    case Base::DirtyFace:
        PaintFace(p, QColor(255, 226, 64));
        break;
    case Base::NoAlarms:
        p.fillRect(QRect(0, 0, 16, 16), kFrame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 24, 24));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(4, 7, 8, 2), Qt::white);
        break;
    case Base::Paused:
        p.fillRect(QRect(0, 0, 16, 16), kFrame);
        p.fillRect(QRect(2, 2, 12, 12), QColor(236, 240, 250));
        p.fillRect(QRect(4, 4, 3, 8), QColor(220, 24, 24));
        p.fillRect(QRect(9, 4, 3, 8), QColor(220, 24, 24));
        break;
    }
    // The painter is ended before the direct pixel writes below.
    p.end();
    // Only the face bases get the black centre; these are the four pixels the anchors are taken
    // from.
    if (base == Base::Face || base == Base::DirtyFace) {
        image.setPixelColor(7, 7, Qt::black);
        image.setPixelColor(8, 7, Qt::black);
        image.setPixelColor(7, 8, Qt::black);
        image.setPixelColor(8, 8, Qt::black);
    }
    return image;
}

void DrawHand(QImage& image, int position, int length) {
    const auto polygon = HandPolygon(position, length);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kNavy, 0));
        p.setBrush(kNavy);
        p.drawPolygon(polygon.data(), static_cast<int>(polygon.size()));
    }
    // The polygon covers the anchors in navy, so the centre is made black again after each hand.
    for (const QPoint c : {QPoint(7, 7), QPoint(8, 7), QPoint(7, 8), QPoint(8, 8)})
        image.setPixelColor(c, Qt::black);
}

QImage ClockImage(Base face, int hour, int minute) {
    QImage image = BaseImage(face);
    DrawHand(image, HourPosition(hour, minute), 4);
    DrawHand(image, MinutePosition(minute), 5);
    return image;
}

QImage Enlarged(const QImage& image16, int size) {
    // Fast transformation is nearest neighbour: each pixel becomes a sharp block with no blur.
    return image16.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace Orrin::TrayClock
