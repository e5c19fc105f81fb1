#include "MyLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace Brask {

namespace {
std::mutex g_mutex;
LogSink g_sink;
thread_local int t_depth = 0;

void Emit(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_sink) g_sink(line);
}
} // namespace

void SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

bool IsLogging() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<bool>(g_sink);
}

void MyLog(const char* format, ...) {
    if (!IsLogging()) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    Emit(std::string(static_cast<std::size_t>(t_depth) * 2, ' ') + buffer.data());
}

LogInOut::LogInOut(const char* name) : m_name(name) {
    MyLog("%s -->", m_name);
    ++t_depth;
}

LogInOut::~LogInOut() {
    --t_depth;
    MyLog("<-- %s", m_name);
}

} // namespace Brask
