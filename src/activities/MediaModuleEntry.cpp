// The entry of the belvane_media module, and its log: the module's lines go
// to the program's log through the sink the program hands over, since the
// module has no log of its own.

#include "MediaModule.h"
#include "MyLog.h"

#include <QtGlobal>

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<Orrin::MediaLogSink> g_sink{nullptr};
} // namespace

namespace Brask {

void LogPrintf(const char* format, ...) {
    const Orrin::MediaLogSink sink = g_sink.load();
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

extern "C" Q_DECL_EXPORT Orrin::MediaModule* belvane_media_module(int version, Orrin::MediaLogSink log) {
    if (version != Orrin::kMediaModuleVersion) return nullptr;
    g_sink.store(log);
    return &Orrin::LinkedMediaModule();
}
