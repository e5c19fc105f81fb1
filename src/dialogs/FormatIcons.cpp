/*
 * Supplies the icons for the message format buttons and for the sheet's page navigation. Get and
 * PageIcon map each kind to a desktop theme icon name and pass a drawn icon as the fallback. The
 * fallback is drawn on every call, whether or not the theme has the name. Each drawing is a lambda
 * on a 16-unit square, which Drawn renders into 16- and 32-pixel pixmaps held by one QIcon. An
 * enum value outside the listed cases gets an empty icon.
 */
#include "FormatIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <functional>

namespace FormatIcons {
namespace {

// Draws on a 16-unit square, at 16 and 32 pixels so that high-density screens get sharp lines.
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    // One drawing serves both sizes: the scale maps 16 units to the pixmap's size, a factor of 1
    // at 16 pixels and 2 at 32.
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // The fill is needed because a new QPixmap's contents are undefined; transparent keeps the
        // corners clear.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        // The painter is ended before the pixmap is added, so the drawing is complete when the
        // icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon Letter(const QString& letter, bool bold, bool italic, bool underline) {
    return Drawn([=](QPainter& p) {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(13);
        font.setBold(bold);
        font.setItalic(italic);
        p.setFont(font);
        p.setPen(Qt::black);
        // The text box starts one unit up and is 15 tall, leaving the strip from 14 to 15.5 for
        // the underline bar.
        p.drawText(QRectF(0, -1, 16, 15), Qt::AlignCenter, letter);
        if (underline) p.fillRect(QRectF(3, 14, 10, 1.5), Qt::black);
    });
}

QIcon ColorBar(const QColor& bar, bool filledBackground) {
    return Drawn([=](QPainter& p) {
        // The yellow fill covers only the letter's area, from 1 to 11 units down; the colour bar
        // sits below it, from 12 to 15.
        if (filledBackground) p.fillRect(QRectF(1, 1, 14, 10), QColor(255, 240, 120));
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
        // The bar shows the colour the button applies: red for text colour and yellow for
        // background colour.
        p.fillRect(QRectF(1, 12, 14, 3), bar);
    });
}

// Four text lines, each placed as the alignment puts it.
QIcon Lines(Qt::Alignment align) {
    return Drawn([=](QPainter& p) {
        // Long and short lines alternate so the alignment can be seen; the four bars start at y
        // 2.5 and are 3.5 units apart.
        const double widths[] = {12, 8, 12, 6};
        for (int i = 0; i < 4; ++i) {
            const double w = widths[i];
            double x = 2;
            // For the 8-unit line, left alignment puts x at 2, centre at (16-8)/2 = 4, and right
            // at 14-8 = 6, so each alignment keeps a 2-unit margin.
            if (align & Qt::AlignHCenter) x = (16 - w) / 2;
            // This test comes last, so Right wins if both AlignHCenter and AlignRight are set.
            if (align & Qt::AlignRight) x = 14 - w;
            p.fillRect(QRectF(x, 2.5 + i * 3.5, w, 1.5), Qt::black);
        }
    });
}

QIcon Bullets() {
    return Drawn([](QPainter& p) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            p.setBrush(Qt::black);
            // Each row is a 3-unit dot followed by a 9-unit bar; the rows start at 2 and are 4.5
            // units apart.
            p.drawEllipse(QRectF(1.5, 2 + i * 4.5, 3, 3));
            p.fillRect(QRectF(6, 3 + i * 4.5, 9, 1.5), Qt::black);
        }
    });
}

// An alarm clock: a round face with two hands and two bells.
QIcon AlarmClock() {
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(250, 200, 60));
        // The bells are drawn before the face, so the face drawn afterwards covers their inner
        // parts.
        p.drawEllipse(QRectF(0.5, 0.5, 5, 5));
        p.drawEllipse(QRectF(10.5, 0.5, 5, 5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2, 3, 12, 12));
        // Both hands start at the face's centre, (2+6, 3+6) = (8, 9).
        p.drawLine(QPointF(8, 9), QPointF(8, 5));
        p.drawLine(QPointF(8, 9), QPointF(11, 10));
    });
}

// A circle of an arrow that comes back to its start.
QIcon CircleArrow() {
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(40, 110, 40), 2));
        // Qt measures these angles in sixteenths of a degree. The arc starts at the top (90°) and
        // sweeps 300° counter-clockwise, ending at 30°; this leaves a 60° gap at the upper right,
        // where the triangle at the top points.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 40));
        p.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(12, 3), QPointF(8, 6)}));
    });
}

// Three slider bars with their knobs.
QIcon Sliders() {
    return Drawn([](QPainter& p) {
        // The knob x positions for each bar; the bars lie at y 3, 8 and 13.
        const double knobs[] = {4, 11, 7};
        for (int i = 0; i < 3; ++i) {
            const double y = 3 + i * 5;
            p.fillRect(QRectF(1, y - 0.5, 14, 1.5), Qt::black);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(120, 160, 220));
            p.drawRect(QRectF(knobs[i] - 1.5, y - 2, 3, 4));
        }
    });
}

// A musical note.
QIcon Note() {
    return Drawn([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(2, 10, 5, 4));
        p.drawEllipse(QRectF(9, 8, 5, 4));
        p.fillRect(QRectF(5.5, 2, 1.5, 10), Qt::black);
        p.fillRect(QRectF(12.5, 1, 1.5, 9), Qt::black);
        // A slanted beam joins the tops of the two stems.
        p.drawPolygon(QPolygonF({QPointF(5.5, 2), QPointF(14, 0), QPointF(14, 3), QPointF(5.5, 5)}));
    });
}

// A speech bubble with lines of text.
QIcon Bubble() {
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, 1.5, 15, 10), 3, 3);
        // The tail hangs from the lower left edge of the bubble.
        p.drawPolygon(QPolygonF({QPointF(4, 11.5), QPointF(4, 15), QPointF(8, 11.5)}));
        p.fillRect(QRectF(3, 4.5, 10, 1), Qt::black);
        p.fillRect(QRectF(3, 7.5, 7, 1), Qt::black);
    });
}

// A window with its title bar.
QIcon Window() {
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        // The title bar is filled over the top 3 units of the outline drawn just before it.
        p.fillRect(QRectF(1.5, 2.5, 13, 3), QColor(60, 100, 180));
    });
}

// A start triangle: run a program.
QIcon Play() {
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(60, 160, 60));
        p.drawPolygon(QPolygonF({QPointF(3.5, 2), QPointF(13.5, 8), QPointF(3.5, 14)}));
    });
}

// A closed envelope.
QIcon Envelope() {
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 3.5, 15, 10));
        // The flap runs from both top corners down to the middle point at y 9.5.
        p.drawPolyline(QPolygonF({QPointF(0.5, 3.5), QPointF(8, 9.5), QPointF(15.5, 3.5)}));
    });
}

QIcon Themed(const char* name, const QIcon& fallback) {
    // QIcon::fromTheme returns the fallback when the current theme has no icon with that name.
    return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

} // namespace

QIcon Get(Kind kind) {
    switch (kind) {
    case Kind::Bold:
        return Themed("format-text-bold", Letter(QStringLiteral("B"), true, false, false));
    case Kind::Underline:
        return Themed("format-text-underline", Letter(QStringLiteral("U"), false, false, true));
    case Kind::Italic:
        return Themed("format-text-italic", Letter(QStringLiteral("I"), false, true, false));
    case Kind::TextColor:
        return Themed("format-text-color", ColorBar(Qt::red, false));
    case Kind::BackgroundColor:
        return Themed("format-fill-color", ColorBar(QColor(255, 220, 0), true));
    case Kind::AlignLeft:
        return Themed("format-justify-left", Lines(Qt::AlignLeft));
    case Kind::AlignCenter:
        return Themed("format-justify-center", Lines(Qt::AlignHCenter));
    case Kind::AlignRight:
        return Themed("format-justify-right", Lines(Qt::AlignRight));
    case Kind::Bullet:
        return Themed("format-list-unordered", Bullets());
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QIcon PageIcon(SheetPage page) {
    switch (page) {
    case SheetPage::General:
        // There is no theme name here, so the drawn alarm clock is used on every desktop.
        return AlarmClock();
    case SheetPage::Repeat:
        return Themed("view-refresh", CircleArrow());
    case SheetPage::Advanced:
        return Themed("preferences-system", Sliders());
    case SheetPage::Media:
        return Themed("audio-x-generic", Note());
    case SheetPage::Speech:
        return Themed("audio-input-microphone", Bubble());
    case SheetPage::Window:
        return Themed("window-new", Window());
    case SheetPage::Application:
        return Themed("system-run", Play());
    case SheetPage::Mail:
        return Themed("mail-message-new", Envelope());
    }
    return {};
}

} // namespace FormatIcons
