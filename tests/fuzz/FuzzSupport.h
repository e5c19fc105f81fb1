#pragma once
// Every input is read on the same fixed date and a fresh workday calendar, so
// that a finding can be replayed. The milliseconds are real: the search
// budgets bound slow inputs as they do in the program.

#include "Clock.h"
#include "WorkdayCalendar.h"

inline void PrepareFuzzInput() {
    static FixedNowClock clock(COleDateTime(2024, 5, 6, 12, 0, 0));
    SetClock(&clock);
    WorkdayCalendar::Instance().ResetToDefault();
}
