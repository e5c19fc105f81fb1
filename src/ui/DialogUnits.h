#pragma once
// Dialog units: the measure dialog layouts are given in. They follow the
// dialog's font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height, so a layout grows
// with a larger font and keeps its proportions.

#include <QFont>
#include <QRect>
#include <QSize>

namespace Orrin {

struct DialogUnits {
    int baseX = 0; // average character width in pixels
    int baseY = 0; // character height in pixels

    // The four edges are converted each, as MapDialogRect does, so adjacent
    // controls stay adjacent after rounding.
    QRect ToPixels(const QRect& units) const;
    QSize ToPixels(const QSize& units) const;
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
};

// The units of a font: the average width of the 52 Latin letters, rounded,
// and the font's height.
DialogUnits UnitsOf(const QFont& font);

} // namespace Orrin
