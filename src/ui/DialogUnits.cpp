/*
 * Converts layout coordinates in dialog units to pixels from a font's measured average width and
 * height, rounding half away from zero.
 */
#include "DialogUnits.h"

#include <QFontMetrics>
#include <QString>

#include <cstdint>

namespace Orrin {

namespace {

// a * b / c rounded half away from zero, in 64 bits (MulDiv's rounding).
int MulDiv(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    // Rounds half away from zero: 6*7/4 = 10.5 gives 11, while -21/4 = -5.25 gives (-21-2)/4 = -5.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

QRect DialogUnits::ToPixels(const QRect& units) const {
    const int left = ToPixelsX(units.x());
    const int top = ToPixelsY(units.y());
    const int right = ToPixelsX(units.x() + units.width());
    const int bottom = ToPixelsY(units.y() + units.height());
    // Width and height are differences of the converted edges, not converted themselves.
    return {left, top, right - left, bottom - top};
}

QSize DialogUnits::ToPixels(const QSize& units) const {
    return {ToPixelsX(units.width()), ToPixelsY(units.height())};
}

int DialogUnits::ToPixelsX(int units) const {
    return MulDiv(units, baseX, 4);
}

int DialogUnits::ToPixelsY(int units) const {
    return MulDiv(units, baseY, 8);
}

DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters/26 is twice the average width; adding 1 and halving rounds it. For example, 390 px
    // gives 15, then 8, which is 7.5 rounded up.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

} // namespace Orrin
