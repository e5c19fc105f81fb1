#include "MiniDumper.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace Brask {

namespace {

// Prepared before any crash: the handler must not allocate.
char g_path[4096];
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteText(int fd, const char* text) {
    const ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

void WriteNumber(int fd, long value) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 22);
    if (negative) digits[n++] = '-';
    char out[24];
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = '\0';
    WriteText(fd, out);
}

void OnFatalSignal(int signal) {
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        WriteText(fd, "Belvane crashed: signal ");
        WriteNumber(fd, signal);
        WriteText(fd, " (");
        WriteText(fd, sigdescr_np(signal) ? sigdescr_np(signal) : "?");
        WriteText(fd, "), process ");
        WriteNumber(fd, static_cast<long>(::getpid()));
        WriteText(fd, "\nBacktrace:\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Die as before: the default action of the same signal.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

std::string MiniDumper::DumpPath() {
    return g_path;
}

void MiniDumper::Install(const std::string& baseName) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = (folder && *folder ? folder : "/tmp");
    if (path.back() != '/') path += '/';
    path += baseName + ".dmp";
    std::strncpy(g_path, path.c_str(), sizeof g_path - 1);
    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace Brask
