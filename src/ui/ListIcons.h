#pragma once
// The small pictures of the alarm lists, drawn at run time so that they stay
// sharp at any scale: the kind of alarm (what it does at its events), the
// template marks laid over it, and the state of its remaining events.

#include <QIcon>
#include <QPixmap>

namespace ListIcons {

enum EIcon : int {
    None = 0,
    CountedFew = 140,  // a clock: a counted repetition with fewer than 2 events left
    Mail = 141,        // an envelope: the alarm sends mail
    CountedMany = 142, // a clock with a green plus: 2 or more events left
    Application = 143, // a window: the alarm starts an application
    ApplicationAndMail = 144,
    Plain = 145,           // an ordinary alarm: nothing drawn
    UntilDate = 171,       // a calendar page
    Forever = 172,         // two green circling arrows
    Template = 180,        // overlay of a template: nothing drawn
    DefaultTemplate = 181, // overlay: a small yellow star in a corner
};

constexpr int kSize = 16;

// One picture of kSize by kSize device-independent pixels at the given scale.
QPixmap Draw(int icon, qreal devicePixelRatio = 1.0);

// The picture of a list row's first column: the state picture, then the kind
// of alarm with its overlay. Every row gets the same width so that names line up.
QIcon RowIcon(int state, int item, int overlay);
QSize RowIconSize();

} // namespace ListIcons
