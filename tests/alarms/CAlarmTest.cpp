/*
 * Unit tests for CAlarm, run on a fixture whose SetNow moves the current time and whose
 * FakeWindows collects each event window an alarm opens. Each test builds alarms, edits their
 * chronos schedule, advances the clock and checks defaults, copy rules, the choice between snooze
 * and schedule, expiry, sort orders and the event window life cycle. Schedule edits are made
 * between BeginChange and EndChange, and a window's answer is given by closing it through the
 * fake, after which the alarm reads it.
 */
#include "AlarmTestSupport.h"

namespace {

class Alarm : public AlarmTest {
protected:
    // An ordinary alarm, edited as the property sheet does.
    static void Schedule(CAlarm& a, const char* base, Interval repeat, bool forever = true) {
        a.chronos.BeginChange();
        a.chronos.SetBase(DT(base));
        a.chronos.SetRepeat(repeat);
        if (forever) a.chronos.SetForever();
        a.chronos.EndChange();
    }
    // Records every window an alarm opens, so tests can inspect its request and close it with an
    // answer.
    FakeWindows windows;
    int notified = 0;
    // Counts each call of the callback handed to DoEvent and TestEvent.
    std::function<void()> notify = [this] { ++notified; };
};

TEST_F(Alarm, Defaults) {
    CAlarm a;
    EXPECT_EQ(a.name, "(New Alarm)");
    EXPECT_EQ(a.media.type, CAlarm::MediaBeep);
    EXPECT_EQ(a.media.frequency_hz, 500u);
    EXPECT_EQ(a.media.duration_ms, 250u);
    EXPECT_TRUE(a.event_window.display);
    EXPECT_EQ(a.event_window.position, CAlarm::PositionCenterOfScreen);
    EXPECT_EQ(a.event_window.size, CAlarm::SizeSmall);
    EXPECT_EQ(a.event_window.transparency, 255);
    EXPECT_EQ(a.event_window.animation_type, CAlarm::AnimationNone);
    EXPECT_EQ(a.event_window.animation_duration_ms, 200u);
    EXPECT_EQ(a.speech.volume, 80);
    EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 10}));
    // A zero-day expiration means a due event never expires, as the first IgnoreIfLimit case
    // shows.
    EXPECT_EQ(a.expiration, (Interval{Interval::Days, 0}));
    EXPECT_FALSE(a.is_template);
    // Null until an event has fired or been tested.
    EXPECT_EQ(a.datetime_original, COleDateTime::Null());
}

TEST_F(Alarm, CopyOfTheDefaultTemplateStartsAtTheNextHalfHour) {
    struct Case {
        const char* now;
        const char* base;
    } cases[] = {{"2024-05-06 10:27:40", "2024-05-06 11:00"},
                 {"2024-05-06 10:20:00", "2024-05-06 10:30"},
                 {"2024-05-06 10:55:00", "2024-05-06 11:00"},
                 {"2024-05-06 10:56:00", "2024-05-06 11:30"},
                 {"2024-05-06 23:57:00", "2024-05-07 00:30"}};
    CAlarm source;
    // Copying drops both template flags but keeps the name.
    source.is_template = source.default_template = true;
    source.name = "Tea";
    for (const auto& c : cases) {
        SetNow(c.now);
        CAlarm copy(source);
        EXPECT_EQ(copy.chronos.GetBase(), DT(c.base)) << c.now;
        EXPECT_FALSE(copy.is_template);
        EXPECT_FALSE(copy.default_template);
        EXPECT_EQ(copy.name, "Tea");
    }
}

TEST_F(Alarm, CopyOfAnAlarmKeepsItsTimeOfDay) {
    // The source is set up in 2020 so that its base and end date are both in the past when the
    // copy is made.
    SetNow("2020-02-01 00:00");
    CAlarm source;
    source.is_template = true;
    Schedule(source, "2020-03-01 07:15", {Interval::Days, 1});
    source.chronos.SetUntil(DT("2020-03-05"));
    source.snooze_recent = {Interval::Hours, 2};
    source.speech.text = "Stand up";
    source.addresslist_to.Set("Ann", "ann@example.org");

    SetNow("2024-05-06 10:27");
    // The copy keeps only the time of day: at 10:27 today's 07:15 is gone, so tomorrow's is used;
    // a past end date becomes today, the snooze choice returns to its ten-minute default, and
    // speech and recipients are carried over.
    CAlarm copy(source);
    EXPECT_EQ(copy.chronos.GetBase(), DT("2024-05-07 07:15")); // today's 07:15 is past
    EXPECT_EQ(copy.chronos.GetUntil(), DT("2024-05-06"));
    EXPECT_EQ(copy.snooze_recent, (Interval{Interval::Minutes, 10}));
    EXPECT_EQ(copy.speech.text, "Stand up");
    EXPECT_EQ(copy.addresslist_to, source.addresslist_to);
    EXPECT_FALSE(copy.is_template);

    // An end date still in the future is copied unchanged.
    source.chronos.SetUntil(DT("2024-06-01"));
    CAlarm later(source);
    EXPECT_EQ(later.chronos.GetUntil(), DT("2024-06-01"));
}

TEST_F(Alarm, NextEventTimeWeighsSnoozeAgainstTheSchedule) {
    SetNow("2024-05-06 10:00");
    CAlarm once;
    // Repeat without forever, then SetNone, leaves the alarm with no scheduled events, so only the
    // snooze can supply a time.
    Schedule(once, "2024-05-06 10:30", {Interval::Days, 1}, false);
    once.chronos.SetNone();
    once.chronos.SetSnoozeExpiration(DT("2024-05-06 12:00"));
    EXPECT_EQ(once.GetNextEventTime(), DT("2024-05-06 12:00")); // no events left: the snooze

    CAlarm daily;
    Schedule(daily, "2024-05-06 10:30", {Interval::Days, 1});
    daily.chronos.SetSnoozeExpiration(DT("2024-05-06 12:00"));
    // Both exist, so the earlier of scheduled event and snooze expiration wins: 10:30 before
    // 12:00, then 10:15 before 10:30.
    EXPECT_EQ(daily.GetNextEventTime(), DT("2024-05-06 10:30")); // the scheduled event comes first
    daily.chronos.SetSnoozeExpiration(DT("2024-05-06 10:15"));
    EXPECT_EQ(daily.GetNextEventTime(), DT("2024-05-06 10:15"));

    CAlarm inactive;
    inactive.chronos.SetNone();
    EXPECT_EQ(inactive.GetNextEventTime(), COleDateTime::Null());
    EXPECT_FALSE(inactive.IsEventDue());
}

TEST_F(Alarm, IgnoreIfLimit) {
    struct Case {
        Interval expiration;
        const char* now;
        bool expired;
    } cases[] = {
        {{Interval::Days, 0}, "2024-05-08 10:00", false},
        {{Interval::Minutes, 30}, "2024-05-06 10:31", true},
        {{Interval::Minutes, 30}, "2024-05-06 10:29", false},
        {{Interval::Minutes, 30}, "2024-05-06 10:30", true},
        {{Interval::Months, 1}, "2024-05-06 10:00", true}, // no span: every due event
        {{Interval::Workdays, 2}, "2024-05-06 10:00", true},
    };
    for (const auto& c : cases) {
        // The clock is set before Schedule so the 10:00 base is still ahead when it is set; the
        // clock is then moved to the case's time.
        SetNow("2024-05-06 09:00");
        CAlarm a;
        Schedule(a, "2024-05-06 10:00", {Interval::Days, 1});
        a.expiration = c.expiration;
        SetNow(c.now);
        EXPECT_TRUE(a.IsEventDue()) << c.now;
        // With a 30-minute span the limit is inclusive: 10:29 is live, 10:30 and 10:31 are
        // expired. Months and Workdays give no span, so the event counts as expired at its own due
        // time.
        EXPECT_EQ(a.IsEventExpired(), c.expired) << Interval::UnitName(c.expiration.type) << " " << c.now;
    }
}

// Calendars under which a workday rule can find no allowed day at all.
struct NoEventCase {
    const char* name;
    unsigned workWeekdays;  // bit 0 = Sunday
    const char* nonWorkday; // the one listed non-workday, or none
    DTOffset::EWorkdayLimit limit;
    Interval offset;
};
// The first case's only non-workday lies before the test's 2024 date, so no next non-workday
// exists; the second asks for a non-workday where none exists; the third has no work weekday at
// all.
const NoEventCase kNoEventCases[] = {
    {"next non-workday; every weekday works, the only non-workday is past",
     0x7F,
     "2024-01-01",
     DTOffset::NeverWorkdaysNextNonWorkday,
     {Interval::Days, 0}},
    {"one non-workday after; every weekday works, none listed",
     0x7F,
     nullptr,
     DTOffset::AnyDay,
     {Interval::NonWorkdays, 1}},
    {"next workday; no work weekday", 0x00, nullptr, DTOffset::OnlyWorkdaysNextWorkday, {Interval::Days, 0}},
};

TEST_F(Alarm, AScheduleThatCanFindNoEventNeverFiresButItsSnoozeDoes) {
    for (const auto& c : kNoEventCases) {
        // The calendar is a shared instance, so each case resets it first to keep earlier settings
        // from leaking in.
        WorkdayCalendar& calendar = WorkdayCalendar::Instance();
        calendar.ResetToDefault();
        for (int d = 0; d < 7; ++d)
            calendar.SetWorkWeekday(d, (c.workWeekdays >> d) & 1u);
        if (c.nonWorkday) calendar.AddNonWorkday(DT(c.nonWorkday));

        SetNow("2024-03-05 09:00");
        CAlarm a;
        a.chronos.BeginChange();
        a.chronos.SetBase(DT("2024-03-05 15:00"));
        a.chronos.SetRepeat({Interval::Days, 1});
        a.chronos.SetForever();
        a.chronos.SetWorkdayLimit(c.limit);
        a.chronos.SetOffset(c.offset);
        a.chronos.EndChange();
        // No event is found even though the rule still repeats, so there is no next time, and four
        // days later nothing is due.
        EXPECT_FALSE(a.chronos.GetFoundEvent()) << c.name;
        EXPECT_TRUE(a.chronos.Repeats()) << c.name;
        EXPECT_EQ(a.GetNextEventTime(), COleDateTime::Null()) << c.name;
        SetNow("2024-03-09 15:00");
        EXPECT_FALSE(a.IsEventDue()) << c.name;

        // A snooze is its own event: nothing scheduled can overtake it, so it stays and fires.
        a.chronos.Snooze({Interval::Minutes, 10});
        EXPECT_TRUE(a.chronos.IsSnoozing()) << c.name;
        EXPECT_EQ(a.GetNextEventTime(), DT("2024-03-09 15:10")) << c.name;
        SetNow("2024-03-09 15:10");
        ASSERT_TRUE(a.IsEventDue()) << c.name;
        // Firing the snooze opens a window; answering Off leaves neither snooze nor scheduled
        // event, so the next time goes back to null.
        a.DoEvent(windows, notify);
        ASSERT_FALSE(windows.windows.empty());
        windows.windows.back()->Close(false); // Off
        EXPECT_EQ(a.GetNextEventTime(), COleDateTime::Null()) << c.name;
    }
}

TEST_F(Alarm, EqualTimesAreNotEarlierEitherWay) {
    SetNow("2024-05-06 09:00");
    CAlarm a, b, none;
    Schedule(a, "2024-05-06 10:00", {Interval::Days, 1});
    Schedule(b, "2024-05-06 10:00", {Interval::Days, 1});
    none.chronos.SetNone();
    // Equal next times compare false both ways, so sorting with this order stays stable.
    EXPECT_FALSE(a.IsEarlierThan(&b));
    EXPECT_FALSE(b.IsEarlierThan(&a));
    // Any alarm with a next time is earlier than no alarm; one without a next time is not.
    EXPECT_TRUE(a.IsEarlierThan(nullptr));
    EXPECT_FALSE(none.IsEarlierThan(nullptr));
    b.chronos.SetSnoozeExpiration(DT("2024-05-06 09:30"));
    EXPECT_TRUE(b.IsEarlierThan(&a));
}

TEST_F(Alarm, MenuNameDoublesAmpersands) {
    CAlarm a;
    a.name = "Tom & Jerry";
    // The doubled ampersand shows a literal & in a Windows menu instead of marking an access key.
    EXPECT_EQ(a.GetMenuName(), "Tom && Jerry");
    a.name = "Plain";
    EXPECT_EQ(a.GetMenuName(), "Plain");
}

TEST_F(Alarm, EventWindowLifecycle) {
    SetNow("2024-05-06 09:00");
    CAlarm a;
    Schedule(a, "2024-05-06 10:00", {Interval::Hours, 1});
    a.chronos.SetSnoozeInterval({Interval::Minutes, 7});

    // The event fires 20 seconds late, yet the window's event time is the scheduled 10:00, and the
    // alarm's snooze choice takes the chronos snooze interval of 7 minutes.
    SetNow("2024-05-06 10:00:20");
    ASSERT_TRUE(a.IsEventDue());
    a.DoEvent(windows, notify);
    ASSERT_EQ(windows.windows.size(), 1u);
    const auto first = windows.windows[0];
    EXPECT_TRUE(first->request.firstEvent);
    EXPECT_FALSE(first->request.test);
    EXPECT_EQ(*first->request.eventTime, DT("2024-05-06 10:00"));
    EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 7}));
    EXPECT_EQ(a.chronos.GetPostOffset(), DT("2024-05-06 11:00")); // caught up
    EXPECT_TRUE(a.HasEventDlg());

    // The next hour comes while the window is still open: no second window.
    SetNow("2024-05-06 11:00");
    EXPECT_TRUE(a.IsEventDue());
    a.DoEvent(windows, notify);
    EXPECT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(a.chronos.GetPostOffset(), DT("2024-05-06 12:00"));

    // Snooze for 25 minutes: the answer is applied at the next check.
    first->Close(true, {Interval::Minutes, 25});
    EXPECT_FALSE(a.HasEventDlg());
    EXPECT_EQ(a.chronos.GetSnoozeExpiration(), DT("2024-05-06 11:25"));
    EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 25}));
    EXPECT_EQ(a.GetNextEventTime(), DT("2024-05-06 11:25"));

    // The snooze returns: not a first event; the original time is kept.
    SetNow("2024-05-06 11:25");
    a.DoEvent(windows, notify);
    ASSERT_EQ(windows.windows.size(), 2u);
    EXPECT_FALSE(windows.windows[1]->request.firstEvent);
    EXPECT_EQ(a.GetDatetimeOriginal(), DT("2024-05-06 10:00"));
    windows.windows[1]->Close(false);
    // After Off is answered and the window checked, the snooze is cleared and the schedule's 12:00
    // is next.
    a.CheckEventDlg();
    EXPECT_FALSE(a.chronos.IsSnoozing());
    EXPECT_EQ(a.GetNextEventTime(), DT("2024-05-06 12:00"));
}

TEST_F(Alarm, DestroyingAnAlarmClosesItsWindow) {
    SetNow("2024-05-06 10:00");
    auto a = std::make_unique<CAlarm>();
    // DoEvent is called on a default alarm without checking IsEventDue and still opens a window.
    a->DoEvent(windows, notify);
    const auto window = windows.windows.at(0);
    a.reset();
    EXPECT_TRUE(window->destroyed);
}

TEST_F(Alarm, TestEventTouchesNoSchedule) {
    SetNow("2024-05-06 10:00:45");
    CAlarm a;
    Schedule(a, "2024-05-06 12:00", {Interval::Days, 1});
    // A test event opens a window marked as a test, stamps the original time as now truncated to
    // the minute (10:00:45 gives 10:00), keeps no window on the alarm and leaves the schedule at
    // 12:00.
    const auto window = a.TestEvent(windows, notify);
    ASSERT_TRUE(window);
    EXPECT_TRUE(windows.windows.at(0)->request.test);
    EXPECT_EQ(a.GetDatetimeOriginal(), DT("2024-05-06 10:00"));
    EXPECT_FALSE(a.HasEventDlg());
    EXPECT_EQ(a.chronos.GetPostOffset(), DT("2024-05-06 12:00"));
}

TEST_F(Alarm, SortOrders) {
    SetNow("2024-05-06 09:00");
    CAlarm early, late, tmpl, done;
    early.name = "b";
    Schedule(early, "2024-05-06 10:00", {Interval::Days, 1});
    late.name = "A";
    Schedule(late, "2024-05-07 10:00", {Interval::Days, 1});
    late.chronos.SetInstances(2);
    tmpl.name = "a template";
    tmpl.is_template = true;
    done.name = "c";
    done.chronos.SetNone();

    // Name comparison ignores case, so "A" sorts before "b"; a template sorts after any alarm even
    // when its name would sort first.
    EXPECT_LT(late.CompareByName(early), 0); // case-insensitive
    EXPECT_GT(tmpl.CompareByName(early), 0); // templates after alarms
    EXPECT_LT(early.CompareByDate(late), 0);
    // An alarm with an event sorts before one without.
    EXPECT_LT(late.CompareByDate(done), 0); // alarms with events first
    EXPECT_LT(early.CompareByOffsetDate(late), 0);
    EXPECT_LT(done.CompareByEvents(late), 0);  // no events first
    // Alarms with no events come first, then a fixed instance count before a forever repeat.
    EXPECT_LT(late.CompareByEvents(early), 0); // instances before forever
    early.chronos.SetSnoozeExpiration(DT("2024-05-08 10:00"));
    // A snooze two days out puts early after late, which is not snoozing.
    EXPECT_GT(early.CompareBySnooze(late), 0);
    EXPECT_EQ(early.CompareByName(early), 0);
}

TEST_F(Alarm, RecipientsCount) {
    CAlarm a;
    a.addresslist_to.SetFromText("A <a@x>; B");
    a.addresslist_bc.SetFromText("C <c@x>");
    // Entries from the to and bc lists are counted together, and "B" counts without an address: A,
    // B and C make three.
    EXPECT_EQ(a.CountRecipients(), 3u);
}

} // namespace
