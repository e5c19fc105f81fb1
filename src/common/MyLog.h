#pragma once
// The program's log: one line per decision, with entry and exit lines for
// the operations of interest. Plain C++ so that the core can log; the
// program decides where the lines go by installing a sink.

#include <functional>
#include <string_view>

namespace Brask {

using LogSink = std::function<void(std::string_view line)>;

// nullptr (an empty function) switches logging off, which is the default.
void SetLogSink(LogSink sink);
bool IsLogging();

// printf-style; "%s" takes UTF-8.
void MyLog(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Logs "<name> -->" on entry and "<-- <name>" on exit, indented by nesting depth.
class LogInOut {
public:
    explicit LogInOut(const char* name);
    ~LogInOut();
    LogInOut(const LogInOut&) = delete;
    LogInOut& operator=(const LogInOut&) = delete;

private:
    const char* m_name;
};

} // namespace Brask
