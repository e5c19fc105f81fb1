#pragma once
// The third layer of a schedule: how many events there are (none, a number
// of instances, until a date, forever) and the counting of events as they occur.

#include "DTOffset.h"

class DTDuration : public DTOffset {
public:
    // The numbers are stored in legacy files and must not change.
    enum EDurationType : std::int32_t {
        DurationNone = 0,
        Instances = 1,
        Forever = 2,
        Until = 3,
    };

    DTDuration();

    // Wall time one CatchUp may spend, in milliseconds.
    static constexpr std::int64_t kCatchUpBudgetMs = 3000;

    bool Repeats() const { return duration_type != DurationNone; }
    // A regular event is pending: events remain and the last search found an
    // allowed one. A schedule whose criteria cannot be met keeps Repeats
    // (an edit or the next NextInstance decides) but has nothing to fire.
    bool HasScheduledEvent() const { return Repeats() && found_event; }
    void SetNone();
    void SetInstances(std::int32_t n);
    void SetUntil(const COleDateTime& date);
    void SetForever();
    // All three fields as stored in a file, without any rule applied.
    void SetDuration(EDurationType type, std::int32_t count, const COleDateTime& last) {
        duration_type = type;
        number = count;
        until = last;
    }

    // The current event has occurred: count it and move to the next one.
    void NextInstance();
    // Counts every regular event that is not in the future (within kCatchUpBudgetMs).
    void CatchUp();

    EDurationType GetDurationType() const { return duration_type; }
    std::int32_t GetNumber() const { return number; }
    void SetNumber(std::int32_t n) { number = n; }
    const COleDateTime& GetUntil() const { return until; }

    // Most regular events one CatchUp counts one by one; the rest wait for the next call.
    static constexpr std::int64_t kCatchUpMaxEvents = 100000;

private:
    void SkipUniformPastEvents();
    void SkipPeriodicPastEvents();

protected:
    EDurationType duration_type = Instances;
    std::int32_t number = 1;
    COleDateTime until;
};
