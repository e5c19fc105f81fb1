#pragma once
// Which Qt platform the program asks for before the application object
// exists. A Wayland compositor does not let a client place its windows or
// keep them on top, so the event windows' positions and topmost only work
// through XWayland: in a Wayland session with an X display and no platform
// chosen by the user, the program starts on xcb.

#include <functional>
#include <optional>
#include <string>

namespace Brask {

// The environment as a lookup: nothing for an unset variable.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// "xcb" when the program should ask for it; nothing to leave Qt's choice.
std::optional<std::string> PlatformOverride(const EnvLookup& env);

// The same on the process's environment, applied (QT_QPA_PLATFORM set).
void ApplyPlatformOverride();

} // namespace Brask
