#pragma once
// The icons of the message format buttons and of the sheet's pages: the
// desktop theme's when it has one, else a simple drawing of our own, so the
// buttons never show blank.

#include "AlarmProperties.h"

#include <QIcon>

namespace FormatIcons {

enum class Kind {
    Bold,
    Underline,
    Italic,
    TextColor,
    BackgroundColor,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Bullet
};

QIcon Get(Kind kind);
// The navigation icon of a page of the alarm's sheet.
QIcon PageIcon(SheetPage page);

} // namespace FormatIcons
