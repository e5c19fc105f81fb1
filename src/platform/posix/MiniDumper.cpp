#include "MiniDumper.h"
#include "PrivateFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Brask {

namespace {

// Prepared before any crash: the handler must not allocate.
char g_path[4096];
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The handler's own stack: after a stack overflow the thread's stack has no
// room left, and the handler would fault again before writing a byte.
alignas(16) char g_handlerStack[64 * 1024];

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
    // A report of an earlier crash (or anything else of that name) goes; the
    // new file must then be made here, by this process, and never followed
    // through a link.
    ::unlink(g_path);
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // Relative paths are not valid in these variables and are ignored, as the XDG rules say.
    return value && value[0] == '/' ? value : "";
}

} // namespace

std::string MiniDumper::ReportFolder(std::string* error) {
    // The session's own folder first; the cache folder when there is none or it cannot be used.
    std::string bases[2] = {Variable("XDG_RUNTIME_DIR"), Variable("XDG_CACHE_HOME")};
    if (bases[1].empty() && !Variable("HOME").empty()) bases[1] = Variable("HOME") + "/.cache";
    errno = ENOENT;
    Fail(error, "no XDG_RUNTIME_DIR, XDG_CACHE_HOME or HOME");
    for (int i = 0; i < 2; ++i) {
        if (bases[i].empty()) continue;
        // The cache folder itself may not exist yet on a fresh account.
        if (i == 1 && ::mkdir(bases[i].c_str(), 0700) != 0 && errno != EEXIST) {
            Fail(error, "cannot make " + bases[i]);
            continue;
        }
        const std::string folder = bases[i] + "/belvane";
        if (Platform::PrivateFolder(folder, error)) return folder;
    }
    return "";
}

bool MiniDumper::Install(const std::string& baseName, std::string* error) {
    const std::string folder = ReportFolder(error);
    if (folder.empty()) return false;
    const std::string path = folder + "/" + baseName + ".dmp";
    if (path.size() >= sizeof g_path) {
        errno = ENAMETOOLONG;
        return Fail(error, "cannot use " + path);
    }
    std::memset(g_path, 0, sizeof g_path);
    std::memcpy(g_path, path.data(), path.size());
    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    stack_t stack {};
    stack.ss_sp = g_handlerStack;
    stack.ss_size = sizeof g_handlerStack;
    if (::sigaltstack(&stack, nullptr) != 0) return Fail(error, "cannot install the crash handler's stack");
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : kSignals)
        if (::sigaction(signal, &action, nullptr) != 0)
            return Fail(error, "cannot install the crash handler");
    return true;
}

} // namespace Brask
