#pragma once
// What the owner of the desktop's clipboard offers, asked on a display
// connection of this class's own. Qt's X11 clipboard answers even "is there
// this one format?" by listing every image format it could convert to, and
// so loads all its image plugins (half a megabyte, for good) each time a
// program merely asks whether Paste can be enabled.

#include <chrono>
#include <string>
#include <vector>

namespace Platform {

class ClipboardOffer {
public:
    enum class Result {
        Offered,    // targets holds the owner's formats (X11 target names)
        Empty,      // nobody owns the clipboard
        NoAnswer,   // the owner did not answer in time, or refused
        Unsupported // no X11 display here (another desktop, or none)
    };

    // display: the X11 display's name, empty for $DISPLAY. Waits at most
    // `timeout` for the owner, which must not be this thread's own program
    // (it could not answer while this waits). error receives the reason of
    // NoAnswer and Unsupported.
    static Result Ask(const std::string& display, std::chrono::milliseconds timeout,
                      std::vector<std::string>& targets, std::string* error = nullptr);
};

} // namespace Platform
