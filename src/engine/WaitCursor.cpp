/*
 * A shared depth count lets only the outermost scope call the hook. Scopes are still counted while
 * no hook is set.
 */
#include "WaitCursor.h"

namespace {
WaitCursorHook g_hook = nullptr;
int g_depth = 0;
} // namespace

void SetWaitCursorHook(WaitCursorHook hook) {
    g_hook = hook;
}

WaitCursorScope::WaitCursorScope() {
    if (g_depth++ == 0 && g_hook) g_hook(true);
}

WaitCursorScope::~WaitCursorScope() {
    if (--g_depth == 0 && g_hook) g_hook(false);
}
