#pragma once
// The four layouts of the event window (tiny, small, medium, large) as the
// original dialog templates give them, in dialog units, and their conversion
// to pixels. Dialog units follow the dialog's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of
// its character height, so the window grows with the user's font.

#include "CAlarm.h"

#include <QFont>
#include <QRect>
#include <QSize>

#include <array>

namespace EventDlgLayout {

// The controls of the window, in the order of the layout table.
enum Control {
    SnoozeLabel,    // "&Snooze:"
    SnoozeCount,    // 1003, with the spin 1002 inside its right end
    Spin,           // 1002
    SnoozeUnit,     // 1018 (the height includes the open list)
    EventTime,      // 1027, bold
    Message,        // 1001
    NextSnooze,     // 1118
    MediaButton,    // 1163
    EditButton,     // 1157
    RunButton,      // 1169
    SnoozeButton,   // 1 (IDOK)
    OffButton,      // 2 (IDCANCEL)
    NextEventLabel, // 1117 "Next event:"
    NextEvent,      // 1028
    kControlCount
};

struct Layout {
    int templateId; // 2235 medium, 2236 large, 2237 small, 2238 tiny
    QSize size;     // the client area
    std::array<QRect, kControlCount> controls;
};

// The layout of a size setting; an unknown value gets the small one.
const Layout& ForSize(CAlarm::ESize size);

// The object name each control has in the window (for tests and style sheets).
const char* ObjectName(Control control);

struct DialogUnits {
    int baseX = 0; // average character width in pixels
    int baseY = 0; // character height in pixels

    // The four edges are converted each, as MapDialogRect does, so adjacent
    // controls stay adjacent after rounding.
    QRect ToPixels(const QRect& units) const;
    QSize ToPixels(const QSize& units) const;
};

// The units of a font: the average width of the 52 Latin letters, rounded,
// and the font's height.
DialogUnits UnitsOf(const QFont& font);

} // namespace EventDlgLayout
