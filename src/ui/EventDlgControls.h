#pragma once
// The icons of the event window's buttons.

#include <QIcon>

namespace EventDlgIcons {
QIcon Edit();         // icon 209
QIcon MediaStopped(); // icon 215: the media does not play
QIcon MediaPlaying(); // icon 216
} // namespace EventDlgIcons
