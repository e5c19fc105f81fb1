#include "DTSnooze.h"

#include "DateOps.h"

void DTSnooze::Snooze(const Interval& interval) {
    snooze_expiration = RoundToMinute(COleDateTime::GetCurrentTime() + interval.GetSpan());
    // Only a file's interval reaches past the year 9999: the snooze lasts to the last minute a file can hold.
    if (snooze_expiration.IsValid() && !snooze_expiration.IsInRange())
        snooze_expiration = COleDateTime(9999, 12, 31, 23, 59, 0);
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
