#include "DTSnooze.h"

#include "DateOps.h"

void DTSnooze::Snooze(const Interval& interval) {
    snooze_expiration = RoundToMinute(COleDateTime::GetCurrentTime() + interval.GetSpan());
    DropObsoleteSnooze();
}

void DTSnooze::DropObsoleteSnooze() {
    if (IsSnoozing() && Repeats() && snooze_expiration >= event_datetime_post_offset) CancelSnooze();
}

void DTSnooze::SkipEvent() {
    NextInstance();
    DropObsoleteSnooze();
}
