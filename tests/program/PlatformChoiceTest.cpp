// The platform the program asks for in a Wayland session.

#include "PlatformChoice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Feeds PlatformOverride a lookup over the map instead of the real environment; a missing key
// returns nullopt, like an unset variable.
std::optional<std::string> Choose(const std::map<std::string, std::string>& env) {
    return Brask::PlatformOverride([&env](const char* name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
}

// Only a Wayland session, shown by XDG_SESSION_TYPE or WAYLAND_DISPLAY, that also has an X DISPLAY
// and no QT_QPA_PLATFORM choice gets "xcb". Every other row expects no override at all.
TEST(PlatformChoice, WaylandWithXWaylandAndNoChoiceStartsOnXcb) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        bool xcb;
    } cases[] = {
        {"Wayland session with an X display", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}, true},
        {"Wayland display with an X display", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}}, true},
        {"no X display", {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"the user chose a platform",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         false},
        {"an X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, false},
        {"nothing set", {}, false},
    };
    for (const Case& c : cases) {
        // Labels any failure with the row's description.
        SCOPED_TRACE(c.what);
        const std::optional<std::string> platform = Choose(c.env);
        EXPECT_EQ(platform.has_value(), c.xcb);
        if (platform) {
            EXPECT_EQ(*platform, "xcb");
        }
    }
}

} // namespace
