/*
 * Implements the file log, the per-thread captures and the scope entry and exit lines. Write
 * stamps a line, and Append echoes it, then opens, appends and closes the file under one mutex.
 * LogPrintf also feeds the calling thread's innermost LogCapture. Get writes the header only once,
 * so once path and switch are set the program calls WriteHeader itself.
 */
#include "MyLog.h"

#include "LogCapture.h"

#include "LocalTime.h"
#include "TextCodec.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace Brask {

namespace {

std::mutex g_mutex;
// The LogInOut indentation depth, shared by all threads; Reset zeroes it.
int g_depth = 0;

// The callers' printf formats are checked where they are written.
__attribute__((format(printf, 1, 0))) std::string Vformat(const char* format, va_list args) {
    // A formatted line holds at most 999 characters.
    char buffer[1000];
    // Longer output is cut at 999 characters, and the buffer still ends in NUL.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

// The line as well-formed UTF-8: a malformed sequence (a file name in another
// encoding, say) becomes U+FFFD, so that text tools read the whole file.
std::string WellFormedUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : TextCodec::DecodeUtf8(text))
        TextCodec::AppendUtf8(out, c);
    return out;
}

} // namespace

std::string MyTimeText() {
    static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const Platform::LocalFields t = Platform::ToLocal(Platform::NowReal().seconds);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %02d %s %04d %02d:%02d:%02d", kDays[t.weekday % 7], t.day,
                  kMonths[(t.month + 11) % 12], t.year, t.hour, t.minute, t.second);
    return buffer;
}

MyLog& MyLog::Get() {
    static MyLog log;
    // The flag is set even when nothing was written, so Get never retries.
    if (!log.m_headerWritten) log.WriteHeader();
    return log;
}

void MyLog::SetPath(const std::string& path) {
    if (m_path.empty()) {
        m_path = path;
        if (m_echo) m_echo("Log file: " + path);
    } else if (m_echo) {
        m_echo("Warning: log file path already set to " + m_path + ".\n\tNot setting it to " + path + ".");
    }
}

void MyLog::Reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    m_path.clear();
    m_enabled = false;
    m_headerWritten = false;
    m_recycler = nullptr;
    m_continuePrevious = false;
    m_headerLines = nullptr;
    m_echo = nullptr;
    g_depth = 0;
}

void MyLog::WriteHeader() {
    // Set first, so that a Get made by the header-lines callback does not start the header again.
    m_headerWritten = true;
    if (!m_enabled || m_path.empty()) return;
    std::ifstream previous(m_path);
    if (previous && m_continuePrevious) {
        previous.close();
        Write("Continuing " + m_path + ": another Belvane writes to it too.");
    } else if (previous) {
        previous.close();
        Write("Recycling " + m_path + "...");
        // The line above went to the old file; recycle it with the file.
        const bool recycled = m_recycler ? m_recycler(m_path) : false;
        // Deleting is the fallback when no recycler is set or when it fails; only a failed delete
        // is echoed.
        if (!recycled && std::remove(m_path.c_str()) != 0 && m_echo) m_echo("Error deleting file: " + m_path);
    }
    if (m_echo) m_echo("Logging to " + m_path);
    if (m_headerLines)
        for (const std::string& line : m_headerLines())
            Write(line);
}

void MyLog::Append(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (m_echo) m_echo(line);
    // Binary mode keeps "\r\n" exactly as written on every platform.
    std::ofstream file(m_path, std::ios::binary | std::ios::app);
    if (!file) {
        if (m_echo) m_echo("Error opening file: " + m_path);
        return;
    }
    const std::string bytes = WellFormedUtf8(line);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MyLog::Write(const std::string& text) {
    if (!m_enabled || m_path.empty()) return;
    Append("[" + MyTimeText() + "] " + text + "\r\n");
}

void MyLog::Printf(const char* format, ...) {
    if (!m_enabled) return;
    va_list args;
    va_start(args, format);
    const std::string text = Vformat(format, args);
    va_end(args);
    Write(text);
}

namespace {
thread_local LogCapture* t_capture = nullptr;
} // namespace

// Pushes this capture on the thread's stack; captures must end in reverse order for the destructor
// to restore the outer one.
LogCapture::LogCapture() : m_outer(t_capture) {
    t_capture = this;
}

LogCapture::~LogCapture() {
    t_capture = m_outer;
}

void LogPrintf(const char* format, ...) {
    MyLog& log = MyLog::Get();
    // A capture collects lines even while the file log is off; Write then drops the line.
    if (!log.IsEnabled() && !t_capture) return;
    va_list args;
    va_start(args, format);
    const std::string text = Vformat(format, args);
    va_end(args);
    if (t_capture) t_capture->Add(text);
    log.Write(text);
}

LogInOut::LogInOut(const char* name, bool withTime) : m_name(name), m_withTime(withTime) {
    MyLog& log = MyLog::Get();
    if (!log.IsEnabled()) {
        // Counted even when logging is off, so the destructor's decrement stays balanced if
        // logging is switched on in between.
        ++g_depth;
        return;
    }
    const std::string stamp = m_withTime ? "[" + MyTimeText() + "] " : "";
    log.Write(stamp + " -->" + std::string(static_cast<std::size_t>(2 * g_depth), ' ') + "[" + m_name +
              "()]");
    ++g_depth;
}

LogInOut::~LogInOut() {
    // Decremented first so that the exit line gets the entry line's indentation: an outermost
    // scope writes both lines at depth 0.
    --g_depth;
    MyLog& log = MyLog::Get();
    if (!log.IsEnabled()) return;
    const std::string stamp = m_withTime ? "[" + MyTimeText() + "] " : "";
    log.Write(stamp + "<-- " + std::string(static_cast<std::size_t>(2 * g_depth), ' ') + "[" + m_name +
              "()]");
}

} // namespace Brask
