/*
 * Turns an alarm's position setting into the top-left corner of its event window's frame. Each
 * named position is computed against the work area, the owner window, the cursor or the current
 * window, and every result is then clamped into the work area. The default position yields no
 * point, so the window system places the window itself.
 */
#include "EventPlacement.h"

namespace {

// Centring a range [a, b) on size: (a + b - size) / 2, truncating toward zero.
int Centre(int a, int b, int size) {
    // Left 0, right 1920 and width 400 give (1920 - 400) / 2 = 760; with the area starting at 100
    // instead, (2120 - 400) / 2 = 860.
    return (a + b - size) / 2;
}

QPoint CentreOn(const QRect& r, const QSize& size) {
    return {Centre(r.left(), r.left() + r.width(), size.width()),
            Centre(r.top(), r.top() + r.height(), size.height())};
}

} // namespace

QPoint ClampInto(const QRect& area, QPoint p, const QSize& size) {
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    // Each axis gets at most one correction, so a window wider than the area keeps its left at the
    // area's left when it started left of it, and otherwise gets its right edge on the area's
    // right.
    if (p.x() < area.left())
        p.setX(area.left());
    else if (p.x() + size.width() > right)
        p.setX(right - size.width());
    if (p.y() < area.top())
        p.setY(area.top());
    else if (p.y() + size.height() > bottom)
        p.setY(bottom - size.height());
    return p;
}

std::optional<QPoint> PlaceEventWindow(CAlarm::EPosition position, const QSize& size,
                                       const PlacementContext& context) {
    const QRect& w = context.workArea;
    const int left = w.left();
    const int top = w.top();
    const int right = w.left() + w.width();
    const int bottom = w.top() + w.height();
    const int w2 = size.width();
    const int h = size.height();
    // The standard centring on the owner; without an owner to see, on the work area.
    const QPoint onOwner = CentreOn(context.ownerRect.isEmpty() ? w : context.ownerRect, size);

    QPoint p;
    switch (position) {
    case CAlarm::PositionDefault:
        return std::nullopt;
    case CAlarm::PositionCenterOfParent:
        p = onOwner;
        break;
    case CAlarm::PositionCenterOfScreen:
        p = CentreOn(w, size);
        break;
    case CAlarm::PositionTopLeft:
        p = {left, top};
        break;
    case CAlarm::PositionTopRight:
        p = {right - w2, top};
        break;
    case CAlarm::PositionBottomLeft:
        p = {left, bottom - h};
        break;
    case CAlarm::PositionBottomRight:
        p = {right - w2, bottom - h};
        break;
    case CAlarm::PositionMouse:
        // Centred on the cursor; near a screen corner the clamp below pulls the window back
        // inside.
        p = {context.cursor.x() - w2 / 2, context.cursor.y() - h / 2};
        break;
    case CAlarm::PositionTopMiddle:
        p = {Centre(left, right, w2), top};
        break;
    case CAlarm::PositionBottomMiddle:
        p = {Centre(left, right, w2), bottom - h};
        break;
    case CAlarm::PositionMiddleLeft:
        p = {left, Centre(top, bottom, h)};
        break;
    case CAlarm::PositionMiddleRight:
        p = {right - w2, Centre(top, bottom, h)};
        break;
    case CAlarm::PositionCenterOfCurrentWindow:
        // Without a known current window this falls back to the owner, as does any unlisted
        // position value below.
        p = context.currentWindow ? CentreOn(*context.currentWindow, size) : onOwner;
        break;
    default:
        p = onOwner;
        break;
    }
    return ClampInto(w, p, size);
}
