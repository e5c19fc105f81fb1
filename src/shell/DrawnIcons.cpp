/*
 * Builds the command icons and the program's window icon. ForCommand asks the icon theme for a
 * standard name and falls back on a picture painted in code, while PaintedForCommand gives the
 * painted picture alone. Each picture is a lambda chosen by command number in For and drawn by
 * Paint on a 16-unit canvas, with Face, Hands, Page and Magnifier as shared pieces. AppIcon loads
 * the window icon from PNG files in the resources instead.
 */
#include "DrawnIcons.h"

#include "CommandIds.h"
#include "MyLog.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace DrawnIcons {

namespace {

// This palette is shared by the painted pictures; colours used only once are written inline.
const QColor kBlue(24, 40, 112);
const QColor kNavy(0, 0, 128);
const QColor kRed(204, 32, 32);
const QColor kGreen(32, 140, 48);
const QColor kGrey(90, 96, 110);
const QColor kPaper(250, 250, 252);

using Painter = std::function<void(QPainter&)>;

// Paints on a 16-unit canvas at 16 pixels, and at 32 where a screen shows
// doubled pixels (kept for the program's life, they cost four times as much).
QIcon Paint(const Painter& paint) {
    QIcon icon;
    // Without an application object the ratio counts as 1, so only the 16-pixel image is made.
    const qreal screenRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    for (const int size : {16, 32}) {
        // At ratio 2 both sizes are drawn, and the 32-pixel one uses a scale of 2 so the same
        // 16-unit coordinates fill it; at ratio 1 the loop stops after 16.
        if (size > 16 && screenRatio <= 1.0) break;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        paint(p);
        p.end();
        // A copy: the painted image keeps its paint engine as long as it lives.
        icon.addPixmap(QPixmap::fromImage(image.copy()));
    }
    return icon;
}

// Draws a clock face of radius r around c with a blue outline; Hands then draws its two lines from
// the same centre.
void Face(QPainter& p, QPointF c, double r, const QColor& fill = Qt::white) {
    p.setPen(QPen(kBlue, 1.4));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

void Hands(QPainter& p, QPointF c, QPointF hour, QPointF minute) {
    p.setPen(QPen(kNavy, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, hour);
    p.drawLine(c, minute);
}

// A sheet with ruled lines every 2.5 units, from 3 below its top to 1 above its bottom: for
// QRectF(2.5, 1.5, 11, 13) they fall at y 4.5, 7, 9.5 and 12, each inset 2 units from the sides.
void Page(QPainter& p, QRectF r) {
    p.setPen(QPen(kGrey, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(QColor(170, 176, 190), 1));
    for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void Magnifier(QPainter& p) {
    // The handle is drawn before the lens, so the filled lens is painted over it where the two
    // meet.
    p.setPen(QPen(kGrey, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(QPen(kBlue, 1.5));
    p.setBrush(QColor(210, 228, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
}

// Returns an empty function for any command without a picture; PaintedForCommand tests for this
// before painting.
Painter For(int command) {
    switch (command) {
    case Cmd::Pause:
        return [](QPainter& p) {
            p.fillRect(QRectF(3.5, 2.5, 3.5, 11), kBlue);
            p.fillRect(QRectF(9, 2.5, 3.5, 11), kBlue);
        };
    case Cmd::Resume:
        return [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13.5, 8), QPointF(4, 14)}));
        };
    case Cmd::NewAlarm:
        return [](QPainter& p) {
            // The face sits low and to the left at (7, 9), leaving the top-right corner for a
            // green plus whose bars cross at (13, 3.8).
            Face(p, {7, 9}, 5.8);
            Hands(p, {7, 9}, {7, 5.5}, {9.5, 9});
            p.setPen(QPen(kGreen, 2));
            p.drawLine(QPointF(13, 1), QPointF(13, 6.5));
            p.drawLine(QPointF(10.2, 3.8), QPointF(15.8, 3.8));
        };
    case Cmd::Properties:
        return [](QPainter& p) {
            Page(p, QRectF(2.5, 1.5, 11, 13));
            p.setPen(QPen(kBlue, 1.5));
            p.drawLine(QPointF(5, 5), QPointF(7, 5));
            p.drawLine(QPointF(5, 8.5), QPointF(7, 8.5));
            p.drawLine(QPointF(5, 12), QPointF(7, 12));
        };
    case Cmd::Delete:
        return [](QPainter& p) {
            p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        };
    case Cmd::Test:
        return [](QPainter& p) {
            Face(p, {8, 8.5}, 6);
            p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap));
            // Angles are in sixteenths of a degree: each arc starts at 30° and spans 120°, and the
            // two sit above the face's upper corners.
            p.drawArc(QRectF(-1, -0.5, 6, 6), 30 * 16, 120 * 16);
            p.drawArc(QRectF(11, -0.5, 6, 6), 30 * 16, 120 * 16);
            p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(7.3, 11), QPointF(11.2, 6)}));
        };
    case Cmd::SkipEvent:
        return [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(8, 8), QPointF(2, 13)}));
            p.drawPolygon(QPolygonF({QPointF(7.5, 3), QPointF(13.5, 8), QPointF(7.5, 13)}));
            // Two triangles and a bar; the bar starts at x 13, so it overlaps the second
            // triangle's tip at 13.5.
            p.fillRect(QRectF(13, 3, 1.8, 10), kBlue);
        };
    case Cmd::CancelSnooze:
        return [](QPainter& p) {
            // Two small "z" drawn as strokes: as text they would load a bold
            // font for good, for this one picture.
            p.setPen(QPen(kBlue, 1.4));
            // Each z is a top stroke, a diagonal back to the lower left and a bottom stroke, 4
            // units square; the second z is offset from the first by (4, 3).
            const auto z = [&p](QPointF topLeft) {
                const QPointF size(4, 4);
                p.drawPolyline(QPolygonF({topLeft, topLeft + QPointF(size.x(), 0), topLeft + QPointF(0, size.y()),
                                          topLeft + size}));
            };
            z(QPointF(3, 2));
            z(QPointF(7, 5));
            // A red circle with a slash is drawn last, over the lower z.
            p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawEllipse(QPointF(10, 10.5), 4.2, 4.2);
            p.drawLine(QPointF(7.2, 13.3), QPointF(12.8, 7.7));
        };
    case Cmd::Find:
        // The plain function converts to a Painter.
        return Magnifier;
    case Cmd::FindNext:
        return [](QPainter& p) {
            Magnifier(p);
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(16, 4), QPointF(11, 7)}));
        };
    case Cmd::Cut:
        return [](QPainter& p) {
            p.setPen(QPen(kGrey, 1.4));
            p.drawLine(QPointF(5, 1.5), QPointF(10, 10));
            p.drawLine(QPointF(11, 1.5), QPointF(6, 10));
            p.setPen(QPen(kBlue, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
            p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        };
    case Cmd::Copy:
        return [](QPainter& p) {
            Page(p, QRectF(1.5, 1.5, 8.5, 10));
            Page(p, QRectF(6, 5, 8.5, 10));
        };
    case Cmd::Paste:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(120, 80, 40), 1));
            p.setBrush(QColor(196, 150, 96));
            p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12.5), 1, 1);
            p.fillRect(QRectF(4, 1, 5, 3), kGrey);
            Page(p, QRectF(7, 6, 7.5, 9));
        };
    case Cmd::Options:
        return [](QPainter& p) {
            p.setPen(QPen(kGrey, 2.6, Qt::SolidLine, Qt::RoundCap));
            // Eight teeth at 45° steps, each drawn along the y axis after rotating about the
            // centre (8, 8), reach from radius 4.5 to 6.5; the disc of radius 4.6 drawn afterwards
            // covers their inner ends.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(8, 8);
                p.rotate(i * 45);
                p.drawLine(QPointF(0, 4.5), QPointF(0, 6.5));
                p.restore();
            }
            p.setPen(QPen(kGrey, 1));
            p.setBrush(QColor(200, 204, 214));
            p.drawEllipse(QPointF(8, 8), 4.6, 4.6);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
        };
    case Cmd::Workdays:
        return [](QPainter& p) {
            p.setPen(QPen(kGrey, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 2.5, 13, 12));
            p.fillRect(QRectF(1.5, 2.5, 13, 3), kRed);
            // Twelve cells in 3 rows of 4; the fourth column is grey, and for col 3 the cell runs
            // from x 11.4 to 13.2, inside the 14.5 edge.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col)
                    p.fillRect(QRectF(3 + col * 2.8, 7 + row * 2.4, 1.8, 1.5),
                               col < 3 ? kBlue : QColor(180, 184, 196));
        };
    case Cmd::WebSite:
        return [](QPainter& p) {
            p.setPen(QPen(kBlue, 1.2));
            p.setBrush(QColor(200, 226, 250));
            // An outer circle, a narrow ellipse 3 units wide and the two centre lines make the
            // globe.
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 8), 3, 6.5);
            p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
            p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        };
    case Cmd::About:
        return [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(8, 8), 7, 7);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 4.6), 1.3, 1.3);
            p.fillRect(QRectF(7, 7, 2, 5.5), Qt::white);
        };
    default:
        return {};
    }
}

// Standard theme icon names for the commands that have one; it returns nullptr for the rest, such
// as NewAlarm or Test, which therefore always use their painted picture.
const char* ThemeName(int command) {
    switch (command) {
    case Cmd::Pause:
        return "media-playback-pause";
    case Cmd::Resume:
        return "media-playback-start";
    case Cmd::Delete:
        return "edit-delete";
    case Cmd::Properties:
        return "document-properties";
    case Cmd::Find:
        return "edit-find";
    case Cmd::Cut:
        return "edit-cut";
    case Cmd::Copy:
        return "edit-copy";
    case Cmd::Paste:
        return "edit-paste";
    case Cmd::Options:
        return "preferences-system";
    case Cmd::WebSite:
        return "internet-web-browser";
    case Cmd::About:
        return "help-about";
    default:
        return nullptr;
    }
}

} // namespace

QIcon AppIcon() {
    // The same drawing as the icon the desktop shows for the program, rendered
    // at the build at each size windows use, so that Qt's SVG icon engine is
    // not loaded for it.
    // (Picked out by hand: a name filter would bring in the regular expression engine.)
    // Read as PNG and nothing else: a reader that may guess the format loads
    // every image format plugin to ask it, even with the format named.
    QIcon icon;
    const QDir icons(QStringLiteral(":/data/icons"));
    for (const QString& name : icons.entryList(QDir::Files)) {
        // Only PNG files whose names start with the application id followed by a hyphen are taken;
        // anything else in the folder is skipped.
        if (!name.startsWith(QLatin1String("com.kestrune.Belvane-")) || !name.endsWith(QLatin1String(".png")))
            continue;
        QImageReader reader(icons.filePath(name), "png");
        reader.setAutoDetectImageFormat(false);
        const QPixmap picture = QPixmap::fromImageReader(&reader);
        // An unreadable file is logged and left out, so with no readable file the icon stays
        // empty.
        if (picture.isNull())
            Brask::LogPrintf("The program's icon %s cannot be read: %s", qUtf8Printable(name),
                             qUtf8Printable(reader.errorString()));
        else
            icon.addPixmap(picture);
    }
    return icon;
}

QIcon PaintedForCommand(int command) {
    const Painter painter = For(command);
    // A command without a painter gets a null icon.
    return painter ? Paint(painter) : QIcon();
}

QIcon ForCommand(int command) {
    const QIcon painted = PaintedForCommand(command);
    // The theme's icon wins when the theme has the name; otherwise fromTheme returns the painted
    // one, which is itself null when the command has no picture.
    if (const char* name = ThemeName(command)) return QIcon::fromTheme(QString::fromLatin1(name), painted);
    return painted;
}

} // namespace DrawnIcons
