#include "TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Made once and kept for the life of the process: a handler may still run
// while an instance goes away.
int g_pipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}
} // namespace

TerminationSignals::~TerminationSignals() {
    if (!m_started) return;
    for (const int s : kSignals)
        std::signal(s, SIG_DFL);
}

bool TerminationSignals::Start() {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        if (::sigaction(s, &action, nullptr) != 0) {
            // Half a set of handlers would swallow signals nobody reads: none at all.
            const int saved = errno;
            for (const int t : kSignals)
                std::signal(t, SIG_DFL);
            errno = saved;
            return false;
        }
    }
    m_started = true;
    return true;
}

int TerminationSignals::Descriptor() const {
    return m_started ? g_pipe[0] : -1;
}

int TerminationSignals::Take() {
    if (!m_started) return 0;
    int last = 0;
    char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    return last;
}

} // namespace Platform
