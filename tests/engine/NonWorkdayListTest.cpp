/*
 * Tests the helpers that keep an edited list of non-workdays in date order and choose the row to
 * select, then a full replacement of the calendar. InsertNonWorkday reports the row where the date
 * sits and whether it was added. RemoveNonWorkday reports the row to select after a removal, or
 * none when the list becomes empty. The last test edits a snapshot of the calendar and hands it
 * back with Replace. It expects a live schedule to move at once and the stored list to be reduced
 * to sorted, whole days.
 */
#include "NonWorkdayList.h"
#include "EngineTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps the first ten characters, YYYY-MM-DD, of each date for comparison with the expected text.
std::vector<std::string> Dates(const std::vector<COleDateTime>& list) {
    std::vector<std::string> texts;
    for (const COleDateTime& d : list)
        texts.push_back(d.ToIsoString().substr(0, 10));
    return texts;
}

using NonWorkdayList = EngineTest;

TEST_F(NonWorkdayList, InsertKeepsDateOrderAndSelects) {
    struct Step {
        const char* add;
        std::size_t row;
        bool inserted;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> list;
    };
    // Rows count from 0. A date on a day already listed, at any time of day, returns that day's
    // row with inserted false and leaves the list unchanged.
    const Case cases[] = {
        {"24, 26, then 25 December",
         {{"2026-12-24", 0, true}, {"2026-12-26", 1, true}, {"2026-12-25", 1, true}},
         {"2026-12-24", "2026-12-25", "2026-12-26"}},
        {"a date already listed is selected, not added",
         {{"2026-12-24", 0, true}, {"2026-12-26", 1, true}, {"2026-12-26 15:30", 1, false}},
         {"2026-12-24", "2026-12-26"}},
        {"an earlier date goes first",
         {{"2026-12-24", 0, true}, {"2026-01-01", 0, true}},
         {"2026-01-01", "2026-12-24"}},
        {"the time of day is dropped", {{"2027-01-01 09:15", 0, true}}, {"2027-01-01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<COleDateTime> list;
        for (const Step& s : c.steps) {
            const NonWorkdayPlace place = InsertNonWorkday(list, DT(s.add));
            EXPECT_EQ(place.row, s.row) << s.add;
            EXPECT_EQ(place.inserted, s.inserted) << s.add;
        }
        EXPECT_EQ(Dates(list), c.list);
    }
}

TEST_F(NonWorkdayList, RemoveSelectsTheRowAtTheSamePlace) {
    struct Case {
        const char* name;
        std::vector<const char*> list;
        std::size_t remove;
        std::optional<std::size_t> selected;
        std::vector<std::string> after;
    };
    // After a removal, the selected row stays at the removed index unless that was the last row,
    // in which case it moves up one. An emptied list has nothing to select.
    const Case cases[] = {
        {"a middle row: the next one moves up",
         {"2026-12-24", "2026-12-25", "2026-12-26"},
         1,
         1,
         {"2026-12-24", "2026-12-26"}},
        {"the last row: the new last row",
         {"2026-12-24", "2026-12-25", "2026-12-26"},
         2,
         1,
         {"2026-12-24", "2026-12-25"}},
        {"the only row: nothing to select", {"2026-12-24"}, 0, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<COleDateTime> list;
        for (const char* d : c.list)
            list.push_back(DT(d));
        EXPECT_EQ(RemoveNonWorkday(list, c.remove), c.selected);
        EXPECT_EQ(Dates(list), c.after);
    }
}

TEST_F(NonWorkdayList, ReplaceRecomputesEverySchedule) {
    SetNow("2026-12-20 08:00");
    // Daily at 09:00 from Thursday 24 December, moved to the next workday.
    Chronos c;
    c.BeginChange();
    c.SetBase(DT("2026-12-24 09:00"));
    c.SetRepeat({Interval::Days, 1});
    c.SetForever();
    c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
    c.EndChange();
    // Thursday 24 December is a workday in the default calendar, so no move happens yet.
    ASSERT_EQ(c.GetPostOffset(), DT("2026-12-24 09:00"));

    WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    WorkdayCalendar::Workdays edited = calendar.Snapshot();
    // The default calendar works Monday to Friday, counting Sunday as index 0, and lists no
    // non-workdays.
    EXPECT_EQ(edited.weekdays, (std::array<bool, 7>{false, true, true, true, true, true, false}));
    EXPECT_TRUE(edited.nonWorkdays.empty());
    // A duplicate day and a time of day are left in the edit on purpose: the stored list checked
    // below keeps one entry per day, in date order.
    edited.nonWorkdays = {DT("2026-12-25"), DT("2026-12-24 12:00"), DT("2026-12-25")};
    calendar.Replace(edited);

    // Thursday and Friday are off now, the weekend always was: Monday.
    EXPECT_EQ(c.GetPostOffset(), DT("2026-12-28 09:00"));
    const WorkdayCalendar::Workdays stored = calendar.Snapshot();
    EXPECT_EQ(Dates(stored.nonWorkdays), (std::vector<std::string>{"2026-12-24", "2026-12-25"}));
    EXPECT_EQ(stored.weekdays, edited.weekdays);
}

} // namespace
