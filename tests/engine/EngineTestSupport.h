#pragma once

#include "COleDateTime.h"
#include "Chronos.h"
#include "Clock.h"
#include "WorkdayCalendar.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A date-time from "YYYY-MM-DD[ HH:MM[:SS]]"; fails the test when the text is not valid.
COleDateTime DT(const std::string& iso);

void PrintTo(const COleDateTime& t, std::ostream* os);

// Every engine test runs on a manual clock with the default workday calendar.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : m_scopedClock(clock) { WorkdayCalendar::Instance().ResetToDefault(); }
    ~EngineTest() override { WorkdayCalendar::Instance().ResetToDefault(); }

    void SetNow(const std::string& iso) { clock.Set(DT(iso)); }

    // Post-offset date-times of the next count events, as the editor's preview lists them.
    static std::vector<std::string> Upcoming(Chronos& c, std::size_t count);

    ManualClock clock;

private:
    ScopedClock m_scopedClock;
};
