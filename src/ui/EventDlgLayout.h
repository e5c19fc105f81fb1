#pragma once
// The four layouts of the event window (tiny, small, medium, large) as the
// original dialog templates give them, in dialog units (DialogUnits.h), so
// the window grows with the user's font.

#include "CAlarm.h"
#include "DialogUnits.h"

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

using Orrin::DialogUnits;
using Orrin::UnitsOf;

} // namespace EventDlgLayout
