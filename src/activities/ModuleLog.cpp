#include "ModuleLog.h"

#include "MyLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<Orrin::ModuleLogSink> g_sink{nullptr};
} // namespace

namespace Orrin {

void SetModuleLogSink(ModuleLogSink sink) {
    g_sink.store(sink);
}

} // namespace Orrin

namespace Brask {

void LogPrintf(const char* format, ...) {
    const Orrin::ModuleLogSink sink = g_sink.load();
    if (!sink) return;
    // At most 999 characters, as the program's own lines.
    char text[1000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    sink(text);
}

} // namespace Brask
