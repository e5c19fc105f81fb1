#pragma once
// The program's own pictures: the application icon (an alarm clock, its SVG
// drawing rendered at the build) and the toolbar's 16-pixel button images,
// painted at run time. Standard actions use the desktop's icon theme when it
// has them; ours are the fallbacks.

#include <QIcon>

namespace DrawnIcons {

QIcon AppIcon();
// The toolbar image of a command (Cmd::...), or a null icon.
QIcon ForCommand(int command);
// Only our painted picture, never the theme's (for screenshots and tests).
QIcon PaintedForCommand(int command);

} // namespace DrawnIcons
