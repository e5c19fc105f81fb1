#pragma once
// Where an event window goes on the screen: the thirteen positions of the
// alarm's setting within the work area of the primary screen (its available
// geometry, without panels and docks), then clamped into that area. Pure
// geometry, so every position is tested on any screen.

#include "CAlarm.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

struct PlacementContext {
    QRect workArea;  // the primary screen's available geometry
    QRect ownerRect; // the main window's frame; empty when it has none to centre on
    QPoint cursor;
    std::optional<QRect> currentWindow; // the window the user works in, when known
};

// The top-left corner of the window's frame (frameSize includes the frame).
// Nothing for "default": the window system places the window as it places any new one.
std::optional<QPoint> PlaceEventWindow(CAlarm::EPosition position, const QSize& frameSize,
                                       const PlacementContext& context);

// Moves a rectangle of this size at topLeft into the area: past the left (top)
// edge it moves right (down), else past the right (bottom) edge it moves left (up).
QPoint ClampInto(const QRect& area, QPoint topLeft, const QSize& size);
