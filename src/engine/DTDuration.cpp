#include "DTDuration.h"

#include "DateOps.h"

DTDuration::DTDuration() : until(DateOf(COleDateTime::GetCurrentTime())) {}

void DTDuration::SetNone() {
    duration_type = DurationNone;
    // So that switching back to a count offers one event.
    if (number <= 0) number = 1;
}

void DTDuration::SetInstances(std::int32_t n) {
    duration_type = Instances;
    number = n;
}

void DTDuration::SetUntil(const COleDateTime& date) {
    duration_type = Until;
    until = date;
}

void DTDuration::SetForever() {
    duration_type = Forever;
}

void DTDuration::NextInstance() {
    if (duration_type == Instances) {
        // A count of 0 or less can only come from a hand-edited file; it ends too.
        if (--number <= 0) {
            SetNone();
            return;
        }
    }
    const COleDateTime savedBase = event_datetime_base;
    const COleDateTime savedPost = event_datetime_post_offset;
    if (duration_type == Until && DateOf(event_datetime_post_offset) >= until) {
        SetNone();
        return;
    }
    NextLaterEvent();
    if (!found_event) {
        SetNone();
    } else if (duration_type == Until && DateOf(event_datetime_post_offset) > until) {
        // Keep showing the last event that occurred, not the step beyond the date.
        SetNone();
        event_datetime_base = savedBase;
        event_datetime_post_offset = savedPost;
    }
}

void DTDuration::CatchUp() {
    while (Repeats() && IsPast(event_datetime_post_offset))
        NextInstance();
}
