#pragma once
// The one place the engine asks for "now" and for elapsed milliseconds.
// The program uses the system clock; tests and belvane-cli install a
// ManualClock so that nothing depends on the real time.

#include "COleDateTime.h"

#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    // Local wall-clock time, whole seconds.
    virtual COleDateTime Now() const = 0;
    // A monotonic millisecond count for search budgets.
    virtual std::int64_t TickMs() const = 0;
};

// The process-wide clock; the system clock unless one was installed.
IClock& GetClock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void SetClock(IClock* clock);

class SystemClock final : public IClock {
public:
    COleDateTime Now() const override;
    std::int64_t TickMs() const override;
};

class ManualClock final : public IClock {
public:
    explicit ManualClock(COleDateTime now = COleDateTime(2000, 1, 1, 0, 0, 0)) : m_now(now) {}

    COleDateTime Now() const override { return m_now; }
    std::int64_t TickMs() const override {
        const std::int64_t t = m_ticks;
        m_ticks += m_msPerTickRead;
        return t;
    }

    void Set(const COleDateTime& now) { m_now = now; }
    void Advance(const COleDateTimeSpan& span) { m_now += span; }
    void AdvanceTicks(std::int64_t ms) { m_ticks += ms; }
    // Lets every read of the tick count move it on, so a test can exhaust a
    // search budget without waiting.
    void SetMsPerTickRead(std::int64_t ms) { m_msPerTickRead = ms; }

private:
    COleDateTime m_now;
    mutable std::int64_t m_ticks = 0;
    std::int64_t m_msPerTickRead = 0;
};

// A fixed "now" with real milliseconds, so that the search budgets run as in
// the program: for benchmarks, which must be repeatable.
class FixedNowClock final : public IClock {
public:
    explicit FixedNowClock(COleDateTime now) : m_now(now) {}
    COleDateTime Now() const override { return m_now; }
    std::int64_t TickMs() const override { return m_system.TickMs(); }

private:
    COleDateTime m_now;
    SystemClock m_system;
};

// Installs a clock for the lifetime of the scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(IClock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    IClock* m_previous;
};
