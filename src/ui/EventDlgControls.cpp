#include "EventDlgControls.h"

#include "EventDlgTexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

SnoozeCountBox::SnoozeCountBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SnoozeCountBox::changed);
}

QString SnoozeCountBox::Text() const {
    return lineEdit()->text();
}

void SnoozeCountBox::SetValue(int value) {
    lineEdit()->setText(QString::number(value));
}

void SnoozeCountBox::stepBy(int steps) {
    int value = 0;
    EventDlgTexts::ParseCount(Text(), &value);
    const long long next = static_cast<long long>(value) + steps;
    SetValue(static_cast<int>(std::clamp<long long>(next, kMin, kMax)));
    lineEdit()->selectAll();
}

QValidator::State SnoozeCountBox::validate(QString& input, int&) const {
    // Digits with an optional sign; nine digits at most, so the number always fits.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d{0,9}\\s*$"));
    return number.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled SnoozeCountBox::stepEnabled() const {
    int value = 0;
    if (!EventDlgTexts::ParseCount(Text(), &value)) return StepUpEnabled;
    StepEnabled enabled = StepNone;
    if (value < kMax) enabled |= StepUpEnabled;
    if (value > kMin) enabled |= StepDownEnabled;
    return enabled;
}

namespace EventDlgIcons {

namespace {

// A pencil across the square, drawn at the sizes buttons ask for.
QPixmap Pencil(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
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
