#pragma once
// Every input is read on the same fixed date and a fresh workday calendar, so
// that a finding can be replayed. The milliseconds are real: the search
// budgets bound slow inputs as they do in the program.

#include "Clock.h"
#include "WorkdayCalendar.h"

class FuzzClock final : public IClock {
public:
    COleDateTime Now() const override { return COleDateTime(2024, 5, 6, 12, 0, 0); }
    std::int64_t TickMs() const override { return m_system.TickMs(); }

private:
    SystemClock m_system;
};

inline void PrepareFuzzInput() {
    static FuzzClock clock;
    SetClock(&clock);
    WorkdayCalendar::Instance().ResetToDefault();
}
