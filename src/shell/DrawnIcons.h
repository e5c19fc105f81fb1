#pragma once
// The program's own pictures, painted at run time: the application icon (an
// alarm clock) and the toolbar's 16-pixel button images. Standard actions use
// the desktop's icon theme when it has them; ours are the fallbacks.

#include <QIcon>

namespace DrawnIcons {

QIcon AppIcon();
// The toolbar image of a command (Cmd::...), or a null icon.
QIcon ForCommand(int command);
// Only our painted picture, never the theme's (for screenshots and tests).
QIcon PaintedForCommand(int command);

} // namespace DrawnIcons
