#pragma once
// The signals that end a program (SIGTERM, SIGHUP, SIGINT) turned into
// something an event loop can wait for: the handler only writes the signal's
// number to a pipe (all a signal handler may safely do), and the loop watches
// the pipe's reading end. One instance at a time; the destructor gives the
// signals their default handling back.

namespace Platform {

class TerminationSignals {
public:
    TerminationSignals() = default;
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler cannot be made (errno tells why; the
    // signals then keep their default handling).
    [[nodiscard]] bool Start();
    // Readable when a signal came; -1 before Start.
    int Descriptor() const;
    // Reads what is pending: the number of the last signal, 0 when none.
    int Take();

private:
    bool m_started = false;
};

} // namespace Platform
