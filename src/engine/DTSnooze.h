#pragma once
// The fourth layer of a schedule: the snooze interval the event window
// proposes and, while snoozing, when the snoozed event fires again.

#include "DTDuration.h"

class DTSnooze : public DTDuration {
public:
    DTSnooze() = default;

    bool IsSnoozing() const { return snooze_expiration.GetStatus() == COleDateTime::valid; }
    // Fires again after the interval's fixed length, rounded to the minute.
    void Snooze(const Interval& interval);
    void CancelSnooze() { snooze_expiration = COleDateTime::Null(); }
    // A snooze of a repeating schedule that would not come before the next regular event is dropped.
    void DropObsoleteSnooze();
    void SkipEvent();

    const Interval& GetSnoozeInterval() const { return snooze_interval; }
    void SetSnoozeInterval(const Interval& interval) { snooze_interval = interval; }
    const COleDateTime& GetSnoozeExpiration() const { return snooze_expiration; }
    void SetSnoozeExpiration(const COleDateTime& t) { snooze_expiration = t; }

protected:
    Interval snooze_interval{Interval::Minutes, 10};
    COleDateTime snooze_expiration = COleDateTime::Null();
};
