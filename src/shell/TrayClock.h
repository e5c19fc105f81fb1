#pragma once
// The tray icon's clock face: the hands of the next alarm's time drawn on a
// 16 by 16 base icon, with integer geometry that tests can check exactly.
//
// A hand at position p (0 to 59, clockwise from twelve) of length L is the
// quadrilateral A, E1, E2, B: two neighbouring centre pixels A and B, chosen
// by the quadrant so that the hand starts from the side it points to; E1 the
// end of the hand from A, E2 the end of a quarter-position further from B,
// pulled to within one pixel of E1 so that the tip is at most two pixels wide.

#include <QImage>
#include <QPoint>

#include <array>

namespace Orrin::TrayClock {

// (h × 5 mod 60) + m ÷ 12.
int HourPosition(int hour, int minute);
int MinutePosition(int minute);

// The anchors A and B of a hand at position p.
std::array<QPoint, 2> Anchors(int position);
// The end of angle position q (may be fractional) of length L from an anchor,
// each coordinate rounded half away from zero.
QPoint EndPoint(double position, int length, QPoint anchor);
// The polygon A, E1, E2, B.
std::array<QPoint, 4> HandPolygon(int position, int length);

// The 16 by 16 pictures: 183 the white face, 186 the yellow face (unseen log
// lines), 146 no alarms, 182 paused.
enum class Base { Face = 183, DirtyFace = 186, NoAlarms = 146, Paused = 182 };
QImage BaseImage(Base base);

// The face with the hour hand (length 4) and minute hand (length 5) in navy
// and the four centre pixels black after each hand.
QImage ClockImage(Base face, int hour, int minute);
void DrawHand(QImage& image, int position, int length);

// Larger copies for trays that want them, enlarged pixel for pixel.
QImage Enlarged(const QImage& image16, int size);

} // namespace Orrin::TrayClock
