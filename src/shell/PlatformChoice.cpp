/*
 * Decides from the environment whether to force Qt's xcb platform. The lookup is passed in, so the
 * rule can be checked without touching the real environment. ApplyPlatformOverride feeds it getenv
 * and sets QT_QPA_PLATFORM.
 */
#include "PlatformChoice.h"

#include <cstdlib>

namespace Brask {

std::optional<std::string> PlatformOverride(const EnvLookup& env) {
    const auto set = [&env](const char* name) {
        const std::optional<std::string> value = env(name);
        return value && !value->empty();
    };
    const std::optional<std::string> session = env("XDG_SESSION_TYPE");
    const bool wayland = (session && *session == "wayland") || set("WAYLAND_DISPLAY");
    // Any value of QT_QPA_PLATFORM counts as the user's choice, even an empty one. DISPLAY and
    // WAYLAND_DISPLAY, by contrast, only count when non-empty.
    if (wayland && set("DISPLAY") && !env("QT_QPA_PLATFORM")) return std::string("xcb");
    return std::nullopt;
}

void ApplyPlatformOverride() {
    const std::optional<std::string> platform =
        PlatformOverride([](const char* name) -> std::optional<std::string> {
            if (const char* value = std::getenv(name)) return std::string(value);
            return std::nullopt;
        });
    if (platform) ::setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}

} // namespace Brask
