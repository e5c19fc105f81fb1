// The upcoming-events preview without widgets: where each listing stops and
// when it says that more events follow.

#include "SchedulePreview.h"
#include "../engine/EngineTestSupport.h"
#include "AlarmProperties.h"

#include <gtest/gtest.h>

namespace {

class SchedulePreviewTest : public EngineTest {
protected:
    SchedulePreviewTest() {
        SetNow("2024-01-01 08:00");
        props.schedule.base = DT("2024-01-01 09:00");
        // A daily repeat from 09:00 on the day the clock shows, one hour after now.
        props.schedule.repeat = {Interval::Days, 1};
    }
    AlarmProperties props;
    SchedulePreview preview;
};

TEST_F(SchedulePreviewTest, ListingStopsAtTwoHundredEventsOrTheLastOne) {
    // Each case gives the duration, its count, the expected number of listed events and whether
    // More reports further events.
    struct Case {
        const char* name;
        DTDuration::EDurationType type;
        int number;
        std::size_t events;
        bool more;
    };
    const Case cases[] = {
        {"never", DTDuration::DurationNone, 1, 0, false},
        {"exactly two hundred", DTDuration::Instances, 200, 200, false},
        {"one more than fits", DTDuration::Instances, 201, 200, true},
        {"forever", DTDuration::Forever, 1, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        props.schedule.durationType = c.type;
        props.schedule.number = c.number;
        preview.Compute(props.BuildSchedule());
        EXPECT_EQ(preview.Events().size(), c.events);
        EXPECT_EQ(preview.More(), c.more);
        // Idling adds nothing once the list shows more than two hundred rows.
        EXPECT_FALSE(preview.ExtendOne());
        preview.ExtendTo(DT("2025-01-01"));
        EXPECT_EQ(preview.Events().size(), c.events);
    }
}

TEST_F(SchedulePreviewTest, UsedUpBudgetLeavesTheRestToTheIdleSteps) {
    props.schedule.durationType = DTDuration::Instances;
    props.schedule.number = 3;
    props.schedule.base = DT("2024-01-01 09:00");
    const Chronos schedule = props.BuildSchedule();
    // Every tick read costs the whole budget, so Compute lists nothing and only reports that more
    // follow.
    clock.SetMsPerTickRead(SchedulePreview::kBudgetMs);
    preview.Compute(schedule);
    EXPECT_TRUE(preview.Events().empty());
    EXPECT_TRUE(preview.More());
    // ExtendTo lists nothing either once the budget is spent.
    preview.ExtendTo(DT("2024-02-10"));
    EXPECT_TRUE(preview.Events().empty());

    // Each ExtendOne adds one event and returns true. After the third, More is false, and a fourth
    // call returns false.
    EXPECT_TRUE(preview.ExtendOne());
    EXPECT_TRUE(preview.ExtendOne());
    EXPECT_TRUE(preview.More());
    EXPECT_TRUE(preview.ExtendOne());
    EXPECT_FALSE(preview.More());
    EXPECT_FALSE(preview.ExtendOne());
    ASSERT_EQ(preview.Events().size(), 3u);
    EXPECT_EQ(preview.Events()[2], DT("2024-01-03 09:00"));
}

} // namespace
