#pragma once
// The one armed wait of the alarm document. The program's implementation ends
// the wait when the wall clock reaches the target, whatever happens to the
// clock in between (daylight saving, a clock change, sleep), and then calls the
// document's RestartDelayer on the user-interface thread. The simulator, the
// benchmarks and tests use RecordingEventTimer, which only records the target.

#include "COleDateTime.h"

class IEventTimer {
public:
    virtual ~IEventTimer() = default;
    // Replaces any armed wait. target is local wall-clock time.
    [[nodiscard]] virtual bool StartAt(const COleDateTime& target) = 0;
    virtual void Stop() = 0;
    // The wait armed by the last StartAt has ended: its instant came (a Stop
    // since then does not undo that). A timer that cannot tell says no.
    virtual bool HasEnded() const { return false; }
};

// A wait that is never really armed: it remembers where it would end. The
// simulator ends it by hand (ended) when its clock reaches the target.
class RecordingEventTimer final : public IEventTimer {
public:
    bool StartAt(const COleDateTime& when) override {
        ++starts;
        if (fail) return false; // as a timer the system refuses
        armed = true;
        ended = false;
        target = when;
        return true;
    }
    void Stop() override { armed = false; }
    bool HasEnded() const override { return ended; }

    bool armed = false;
    bool ended = false;
    COleDateTime target;
    int starts = 0;
    bool fail = false; // StartAt fails and arms nothing
};
