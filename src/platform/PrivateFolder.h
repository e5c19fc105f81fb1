#pragma once
// A folder only this user may enter (the crash report, the hand-over sockets,
// the fallback log): made with mode 0700 when missing, together with any
// missing parents, and otherwise accepted only when it is a real folder (no
// link) of this user, which is then made private.

#include <string>

namespace Platform {

// False when the folder cannot be made or made private, is a link, not a
// folder or another user's; error receives the reason.
[[nodiscard]] bool PrivateFolder(const std::string& path, std::string* error = nullptr);

// The user's folder for runtime files: $XDG_RUNTIME_DIR, or without it a
// private folder "runtime-<user>" in the temporary folder (made private as above).
// Empty when there is none; error receives the reason.
std::string UserRuntimeFolder(std::string* error = nullptr);

} // namespace Platform
