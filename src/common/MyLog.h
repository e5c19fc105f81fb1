#pragma once
// The program's file log: plain text for support, written only when the
// program was started with the log switch. Each line is "[time] text\r\n" in
// UTF-8 without a byte-order mark (so that the usual text tools read it),
// appended with the file opened and closed around it, so it can be read or
// deleted while the program runs. Writes from several threads are
// serialised. The core logs through it without knowing where the lines go.

#include <functional>
#include <string>
#include <vector>

namespace Brask {

class MyLog {
public:
    // The process-wide log; the first call writes the header.
    static MyLog& Get();

    // The path is set once; a second path is refused with a warning.
    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_path; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    // Moves the previous log out of the way (the program sends it to the
    // trash); the default deletes it.
    void SetRecycler(std::function<bool(const std::string& path)> recycler) {
        m_recycler = std::move(recycler);
    }
    // Another running program writes to the same file: the start continues
    // it instead of recycling it from under that program.
    void SetContinuePrevious(bool continuePrevious) { m_continuePrevious = continuePrevious; }
    // Extra lines for the header (version, system, toolkit), supplied by the program.
    void SetHeaderLines(std::function<std::vector<std::string>()> lines) { m_headerLines = std::move(lines); }
    // Where lines also go (the debugger output of the Windows program; tests).
    void SetEcho(std::function<void(const std::string& line)> echo) { m_echo = std::move(echo); }

    // "[time] text": does nothing while logging is off.
    void Write(const std::string& text);
    void Printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Starts a fresh file: the previous one is recycled (unless continued) and the header written.
    void WriteHeader();
    // For tests: forget the path, the header and the switches.
    void Reset();

private:
    MyLog() = default;
    void Append(const std::string& line);

    std::string m_path;
    bool m_enabled = false;
    bool m_headerWritten = false;
    bool m_continuePrevious = false;
    std::function<bool(const std::string&)> m_recycler;
    std::function<std::vector<std::string>()> m_headerLines;
    std::function<void(const std::string&)> m_echo;
};

// Logs through the process-wide log (printf style, "%s" takes UTF-8).
void LogPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The local time as log lines show it: "Tue 05 Mar 2024 14:30:07".
std::string MyTimeText();

// Entry and exit lines of a scope, indented by nesting depth:
// " -->  [Name()]" and "<--   [Name()]".
class LogInOut {
public:
    explicit LogInOut(const char* name, bool withTime = false);
    ~LogInOut();
    LogInOut(const LogInOut&) = delete;
    LogInOut& operator=(const LogInOut&) = delete;

private:
    const char* m_name;
    bool m_withTime;
};

} // namespace Brask
