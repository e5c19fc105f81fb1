#pragma once
// The ways an event window comes on screen, with Qt's property animations:
// a fade of the window's opacity, or a reveal that uncovers the window from
// one edge (the slides) or from its centre outwards (expand). A reveal runs
// on the window's mask, so the window keeps its place and size throughout.

#include "CAlarm.h"

#include <QRect>

class QWidget;

namespace WindowAnimation {

// Shows the window with the effect over durationMs; the opacity it ends at
// is the window's own. False when the effect cannot run (the window is then
// not shown).
bool Animate(QWidget& window, CAlarm::EAnimation type, int durationMs);

// The part of a w x h window that is uncovered at progress 0..1.
QRect Revealed(CAlarm::EAnimation type, int w, int h, double progress);

} // namespace WindowAnimation
