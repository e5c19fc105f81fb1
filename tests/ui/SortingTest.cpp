/*
 * Checks how the alarm list orders its rows. Each sortable column sorts by its own comparison, and
 * header clicks or View-by commands flip the direction. Alarms that can find no event sort last,
 * and ties fall back to a name order that ignores case. Added, renamed or refilled rows land in
 * their sorted place while the selection follows them. Most tests add alarms with AddFour before
 * MakeViews, so those alarms are loaded as if read from a file; alarms added after MakeViews go
 * through the document's Add.
 */
#include "UiTestSupport.h"

#include <QHeaderView>
#include <QSignalSpy>

namespace {

using Col = AlarmColumns::EColumn;
using Names_ = std::vector<std::string>;

// Fixture for the sort tests. The fixture clock stands at 08:00 on the day before the alarms'
// bases, so every base is still to come.
class Sorting : public ViewTest {
protected:
    // b: soonest by base, latest after the offset; c: snoozing; d: no events left.
    void AddFour() {
        CAlarm& b = AddAlarm("b", "2024-05-07 09:00");
        b.chronos.BeginChange();
        b.chronos.SetOffset({Interval::Hours, 5});
        b.chronos.SetInstances(4);
        b.chronos.EndChange();
        // A is bounded by an until date. The Events column therefore puts it between b, which has
        // a count of 4, and c, which repeats forever.
        CAlarm& a = AddAlarm("A", "2024-05-07 10:00");
        a.chronos.BeginChange();
        a.chronos.SetUntil(DT("2024-06-01"));
        a.chronos.EndChange();
        CAlarm& c = AddAlarm("c", "2024-05-07 11:00");
        // c's snooze expires at 08:30 on the fixture's current day, earlier than every base. That
        // is why c leads the snooze columns.
        c.chronos.SetSnoozeExpiration(DT("2024-05-06 08:30"));
        CAlarm& d = AddAlarm("d", "2024-05-07 08:00");
        // A duration of none leaves d without events, so d is last in every ascending time column.
        d.chronos.SetDuration(DTDuration::DurationNone, 0, COleDateTime::Null());
    }
    // Emits the header's sectionClicked signal directly, so the list's handler runs as it would on
    // a click, without any mouse events.
    void ClickHeader(int column) { emit alarms->List().header()->sectionClicked(column); }
};

TEST_F(Sorting, EachColumnSortsByItsComparison) {
    AddFour();
    MakeViews();
    struct Case {
        int column;
        Names_ order;
    } cases[] = {
        {Col::Name, {"A", "b", "c", "d"}},
        {Col::OffsetDate, {"A", "c", "b", "d"}}, // b goes off at 14:00
        {Col::OffsetTime, {"A", "c", "b", "d"}},
        {Col::Date, {"b", "A", "c", "d"}}, // without events last
        {Col::Time, {"b", "A", "c", "d"}},
        {Col::SnoozeDate, {"c", "A", "b", "d"}}, // c's snooze comes first
        {Col::SnoozeTime, {"c", "A", "b", "d"}},
        {Col::Events, {"d", "b", "A", "c"}}, // none, counted, until, forever
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Always ascending, so each expected order reads from the earliest or smallest value.
        alarms->List().SortBy(c.column, true);
        EXPECT_EQ(Names(*alarms), c.order);
    }
}

TEST_F(Sorting, ClickingTheSortColumnAgainReverses) {
    AddFour();
    MakeViews();
    // The list starts sorted ascending by Name, so this first click on Name gives descending
    // order.
    ClickHeader(Col::Name);
    EXPECT_EQ(Names(*alarms), (Names_{"d", "c", "b", "A"})); // Name was already the sort column
    // A column that was not the sort column starts ascending; the indicator checks below show the
    // header agrees.
    ClickHeader(Col::Date);
    EXPECT_EQ(Names(*alarms), (Names_{"b", "A", "c", "d"}));
    EXPECT_EQ(alarms->List().header()->sortIndicatorSection(), Col::Date);
    EXPECT_EQ(alarms->List().header()->sortIndicatorOrder(), Qt::AscendingOrder);
    ClickHeader(Col::Date);
    EXPECT_EQ(Names(*alarms), (Names_{"d", "c", "A", "b"}));
    EXPECT_EQ(alarms->List().header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(Sorting, ViewByTheSameCommandTwiceReverses) {
    AddFour();
    MakeViews();
    // ByName is checked at start because Name is the initial sort column.
    EXPECT_TRUE(alarms->QueryCommand(Cmd::ByName).checked);
    EXPECT_FALSE(alarms->QueryCommand(Cmd::ByDate).checked);
    alarms->ExecuteCommand(Cmd::ByDate); // the other direction than the list's
    EXPECT_EQ(Names(*alarms), (Names_{"d", "c", "A", "b"}));
    alarms->ExecuteCommand(Cmd::ByDate);
    EXPECT_EQ(Names(*alarms), (Names_{"b", "A", "c", "d"}));
    EXPECT_TRUE(alarms->QueryCommand(Cmd::ByDate).checked);
    EXPECT_FALSE(alarms->QueryCommand(Cmd::ByName).checked);
    struct Case {
        int command;
        int column;
    } cases[] = {{Cmd::ByName, Col::Name},
                 {Cmd::ByOffset, Col::OffsetDate},
                 {Cmd::BySnooze, Col::SnoozeDate},
                 {Cmd::ByEvents, Col::Events}};
    for (const auto& c : cases) {
        // Each command moves the sort to its own column and becomes the only checked View-by
        // entry.
        alarms->ExecuteCommand(c.command);
        EXPECT_EQ(alarms->Model().SortColumn(), c.column);
        EXPECT_TRUE(alarms->QueryCommand(c.command).checked);
    }
    // The template list does not handle the View-by commands at all.
    EXPECT_FALSE(templates->QueryCommand(Cmd::ByName).handled);
}

TEST_F(Sorting, AlarmsThatCanFindNoEventSortAsHavingNoTimeItGoesOff) {
    // Every weekday a work weekday: "next non-workday" never comes. Their
    // stored times are the earliest of all, yet they go off never.
    for (int d = 0; d < 7; ++d)
        WorkdayCalendar::Instance().SetWorkWeekday(d, true);
    AddFour();
    for (const char* name : {"f", "E"}) {
        CAlarm& a = AddAlarm(name, "2024-05-06 07:00");
        a.chronos.BeginChange();
        a.chronos.SetForever();
        a.chronos.SetWorkdayLimit(DTOffset::NeverWorkdaysNextNonWorkday);
        a.chronos.EndChange();
        // With the next non-workday never coming, these alarms find no event even though their
        // 07:00 base is the earliest.
        ASSERT_FALSE(a.chronos.GetFoundEvent());
    }
    MakeViews();
    for (const int column : {Col::OffsetDate, Col::OffsetTime}) {
        SCOPED_TRACE(column);
        alarms->List().SortBy(column, true);
        // E and f come after d, the alarm with no events left, and keep name order among
        // themselves.
        EXPECT_EQ(Names(*alarms), (Names_{"A", "c", "b", "d", "E", "f"}));
        alarms->List().SortBy(column, false);
        // Descending is the exact reverse, so the alarms without an event come first.
        EXPECT_EQ(Names(*alarms), (Names_{"f", "E", "d", "b", "c", "A"}));
    }
    // An added one goes to the same place.
    alarms->List().SortBy(Col::OffsetDate, true);
    CAlarm& g = AddAlarm("e2", "2024-05-06 06:00");
    g.chronos.BeginChange();
    g.chronos.SetForever();
    g.chronos.SetWorkdayLimit(DTOffset::NeverWorkdaysNextNonWorkday);
    g.chronos.EndChange();
    // The workday limit is set only after doc.Add has placed the row, so the model is refreshed to
    // place it by that limit.
    alarms->Model().Refresh();
    // e2 has the earliest base of all, yet it lands by name between E and f: E, then e2, then f,
    // ignoring case.
    EXPECT_EQ(Names(*alarms), (Names_{"A", "c", "b", "d", "E", "e2", "f"}));
}

TEST_F(Sorting, SameNextEventSortsByName) {
    AddAlarm("Zebra", "2024-05-07 09:00");
    AddAlarm("ant", "2024-05-07 09:00");
    MakeViews();
    alarms->List().SortBy(Col::Date, true);
    // Names are compared without case here: in byte order Z would come before a.
    EXPECT_EQ(Names(*alarms), (Names_{"ant", "Zebra"}));
}

TEST_F(Sorting, AddedAlarmsGoToTheirSortedPlaceAndAreSelected) {
    AddFour();
    MakeViews();
    alarms->List().SortBy(Col::Date, true);
    AddAlarm("new", "2024-05-07 10:30");
    // new goes off at 10:30, between A at 10:00 and c at 11:00, so it lands on row 2 and becomes
    // both selected and focused.
    EXPECT_EQ(Names(*alarms), (Names_{"b", "A", "new", "c", "d"}));
    EXPECT_EQ(alarms->List().SelectedRows(), QList<int>{2});
    EXPECT_EQ(alarms->List().FocusedRow(), 2);
    alarms->List().SortBy(Col::Date, false);
    EXPECT_EQ(Names(*alarms), (Names_{"d", "c", "new", "A", "b"}));
    const CAlarm& twin = AddAlarm("new", "2024-05-07 10:30");
    // An equal alarm goes after the existing equal row. In descending order new sits on row 2, so
    // the twin lands on row 3.
    EXPECT_EQ(alarms->Model().Find(&twin), 3); // after the equal row
}

// A whole file fills the list in one reset, not a row (and a toolbar
// refresh) at a time; equal alarms keep the file's order.
TEST_F(Sorting, FillingIsOneResetAndEqualAlarmsKeepTheFileOrder) {
    // Enough equal rows that an unstable sort would reorder them.
    std::vector<const CAlarm*> twins;
    for (int i = 0; i < 40; ++i) {
        // Even i gets 10:00 and odd i gets 11:00. Under the initial Name sort the time is no
        // tie-breaker, so the file order must hold all the same.
        twins.push_back(&AddAlarm("twin", i % 2 ? "2024-05-07 11:00" : "2024-05-07 10:00"));
        if (i == 20) AddAlarm("Alpha", "2024-05-07 12:00");
    }
    MakeViews();
    QSignalSpy inserted(&alarms->Model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&alarms->Model(), &QAbstractItemModel::modelReset);
    // A second initial update, after MakeViews, refills the list. The spies require that refill to
    // be one model reset with no row insertions.
    alarms->OnInitialUpdate();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(alarms->Model().rowCount(), 41);
    EXPECT_EQ(Names(*alarms).front(), "Alpha");
    for (std::size_t i = 0; i < twins.size(); ++i)
        EXPECT_EQ(alarms->Model().Find(twins[i]), static_cast<int>(i) + 1);
}

TEST_F(Sorting, TemplatesAreInNameOrder) {
    AddTemplate("Weekly");
    AddTemplate("daily");
    AddTemplate("Monthly");
    MakeViews();
    // Templates are always in name order ignoring case; the list has no sort column to choose.
    EXPECT_EQ(Names(*templates), (Names_{"daily", "Monthly", "Weekly"}));
    AddTemplate("Annual");
    EXPECT_EQ(Names(*templates), (Names_{"Annual", "daily", "Monthly", "Weekly"}));
}

TEST_F(Sorting, ARefreshSortsAgainAndKeepsTheSelection) {
    AddFour();
    MakeViews();
    alarms->List().SortBy(Col::Name, true);
    // Under the Name sort, row 1 is b, which is document alarm 0 because AddFour adds it first.
    Select(*alarms, {1}); // b
    doc.GetAlarm(0).name = "z";
    // Restarting the delayer brings the refresh that re-sorts the list: z moves to the bottom row
    // and the selection moves with it.
    doc.RestartDelayer();
    EXPECT_EQ(Names(*alarms), (Names_{"A", "c", "d", "z"}));
    EXPECT_EQ(alarms->List().SelectedRows(), QList<int>{3});
}

} // namespace
