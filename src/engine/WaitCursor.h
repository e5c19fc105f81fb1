#pragma once
// The engine's long searches show a wait cursor. The engine has no user
// interface, so it only calls a hook that the program may install.

using WaitCursorHook = void (*)(bool busy);

void SetWaitCursorHook(WaitCursorHook hook);

// Calls the hook with true on entry and false on exit; nested scopes call it once.
class WaitCursorScope {
public:
    WaitCursorScope();
    ~WaitCursorScope();
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};
