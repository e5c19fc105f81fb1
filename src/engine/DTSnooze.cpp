#include "DTSnooze.h"

#include "DateOps.h"

void DTSnooze::Snooze(const Interval& interval) {
    snooze_expiration = RoundToMinute(COleDateTime::GetCurrentTime() + interval.GetSpan());
    DropObsoleteSnooze();
}

void DTSnooze::DropObsoleteSnooze() {
    // Without a scheduled event (none left, or none can be found) nothing can overtake the snooze.
    if (IsSnoozing() && HasScheduledEvent() && snooze_expiration >= event_datetime_post_offset)
        CancelSnooze();
}

void DTSnooze::SkipEvent() {
    NextInstance();
    DropObsoleteSnooze();
}
