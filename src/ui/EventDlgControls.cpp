/*
 * Builds the event window's button icons. The edit icon is a pencil drawn with QPainter at three
 * sizes, and the media icons come from the application style's play and pause icons.
 */
#include "EventDlgControls.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace EventDlgIcons {

namespace {

// A pencil across the square, drawn at the sizes buttons ask for.
QPixmap Pencil(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing uses a 16 by 16 grid scaled to the size, with the origin moved to the centre and
    // turned by 45 degrees so the pencil lies diagonally.
    p.scale(size / 16.0, size / 16.0);
    p.translate(8, 8);
    p.rotate(-45);
    QPainterPath body;
    body.addRect(-4.5, -1.8, 9, 3.6);
    p.fillPath(body, QColor(0xE8, 0xB0, 0x2A));
    p.setPen(QPen(QColor(0x5A, 0x40, 0x10), 0.8));
    p.drawPath(body);
    p.fillRect(QRectF(4.5, -1.8, 1.8, 3.6), QColor(0xD0, 0x60, 0x60)); // eraser
    QPainterPath tip;
    tip.moveTo(-4.5, -1.8);
    tip.lineTo(-7.5, 0);
    tip.lineTo(-4.5, 1.8);
    tip.closeSubpath();
    p.fillPath(tip, QColor(0xF0, 0xD8, 0xB0));
    p.drawPath(tip);
    p.fillRect(QRectF(-7.5, -0.5, 1.1, 1.0), Qt::black); // lead
    return pixmap;
}

} // namespace

QIcon Edit() {
    QIcon icon;
    // One pixmap per size, so QIcon can pick a matching one instead of scaling.
    for (const int size : {16, 24, 32})
        icon.addPixmap(Pencil(size));
    return icon;
}

QIcon MediaStopped() {
    return QApplication::style()->standardIcon(QStyle::SP_MediaPlay);
}

QIcon MediaPlaying() {
    return QApplication::style()->standardIcon(QStyle::SP_MediaPause);
}

} // namespace EventDlgIcons
