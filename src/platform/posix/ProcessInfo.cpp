/*
 * Small process queries: the executable's path read from /proc, the process id, a request that
 * glibc hand freed heap back to the system, and a two-line startup report.
 */
#include "ProcessInfo.h"

#include <cstdio>
#include <ctime>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

std::string ExecutablePath() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

long ProcessId() {
    return static_cast<long>(::getpid());
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void WriteStartupReport(const std::string& path) {
    timespec now{};
    timespec used{};
    clock_gettime(CLOCK_REALTIME, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        // Seconds, then nanoseconds padded to nine digits, so 12 s and 5000 ns print as
        // 12000005000, which is one count in nanoseconds; the wall time comes first, then the CPU
        // time used.
        std::fprintf(file, "%lld%09ld\n%lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                     static_cast<long long>(used.tv_sec), used.tv_nsec);
        std::fclose(file);
    }
}

} // namespace Platform
