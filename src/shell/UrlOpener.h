#pragma once
// Opening a web or mail address with the desktop's handler (xdg-open),
// without waiting for it. Starting the handler is not enough to know that
// the address opened: xdg-open starts and then fails when no browser is set
// up, so its exit status is what counts. A desktop without xdg-open gets
// Qt's own opener, whose answer is immediate.

#include <QString>

#include <functional>

namespace Orrin {

// done is called later, on this thread, with whether the address opened:
// false when the handler cannot be found or started, or ends with an error.
void OpenURL(const QString& url, std::function<void(bool opened)> done);

} // namespace Orrin
