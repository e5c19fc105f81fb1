/*
 * Exercises AlarmProperties, the editable working copy of an alarm that the sheet shows. FromAlarm
 * fills it from a CAlarm, moving stale dates of templates and inactive alarms to today and logging
 * each move, and ApplyTo writes it back. CheckSheet and UntilBeforeFirstEvent judge a copy before
 * it is stored, and SheetFindingText gives each finding id its message. The fixture fixes the
 * clock at Monday 2024-05-06 08:00 so that "today" is always that date, and LogOf captures the log
 * lines written during one call. The last tests store a fully edited copy, write it to XML, read
 * it back and rebuild the copy to show that no chosen value is lost.
 */
#include "AlarmProperties.h"

#include "AlarmFile.h"
#include "AlarmTestSupport.h"
#include "MyLog.h"
#include "Rtf.h"
#include "TestSupport.h"

#include <functional>

namespace {

// Monday 2024-05-06 08:00 throughout; 2024-05-11 is a Saturday.
class AlarmPropertiesTest : public AlarmTest {
protected:
    // SetNow pins the clock that FromAlarm uses for "today", so every date move below lands on
    // 2024-05-06.
    AlarmPropertiesTest() { SetNow("2024-05-06 08:00:00"); }
    // Resets the log so that no echo from LogOf outlives a test.
    ~AlarmPropertiesTest() override { Brask::MyLog::Get().Reset(); }

    // The texts of the log lines written while f runs.
    std::vector<std::string> LogOf(const std::function<void()>& f) {
        // The log is reset first so that lines from an earlier call cannot leak into this capture.
        Brask::MyLog& log = Brask::MyLog::Get();
        log.Reset();
        log.SetPath((tempDir / "alarm.log").string());
        log.SetEnabled(true);
        // The header is written before the echo is installed, so it never shows up in the captured
        // lines.
        log.WriteHeader();
        std::vector<std::string> lines;
        // Keeps only the text after the first "] ", dropping the prefix before it, and strips
        // trailing CR and LF so that lines compare equal to plain strings.
        log.SetEcho([&](const std::string& line) {
            const std::size_t start = line.find("] ");
            std::string text = start == std::string::npos ? line : line.substr(start + 2);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            lines.push_back(text);
        });
        f();
        // Resetting before returning removes the echo, which holds a reference to the local lines
        // vector that dies with this call.
        log.Reset();
        return lines;
    }

    // The working copy of a new alarm due on Friday 2024-05-10 at 09:00.
    static AlarmProperties Friday() {
        // Starts from a default CAlarm so that everything except the base is a fresh alarm's
        // value. 2024-05-10 is the Friday after the pinned Monday.
        AlarmProperties props = AlarmProperties::FromAlarm(CAlarm());
        props.schedule.base = DT("2024-05-10 09:00");
        return props;
    }

    TestSupport::TempDir tempDir{"belvane-props"};
};

TEST_F(AlarmPropertiesTest, OpeningMovesOldDatesToToday) {
    struct Case {
        const char* name;
        bool isTemplate;
        DTDuration::EDurationType type; // DurationNone: inactive
        const char* until;
        const char* base;   // what the sheet shows
        const char* until2; // what the sheet shows
        std::vector<std::string> log;
    };
    // An active alarm keeps its base date even when it is in the past. An inactive alarm
    // (DurationNone) or a template moves its base to today but keeps its old time of day. A past
    // until date moves to today when the alarm is a template, is inactive or does not count by
    // Until. A past until date on an active Until alarm stays, as does one that is already today.
    // Each move writes exactly one log line, in the order shown.
    const std::vector<Case> cases = {
        {"an active alarm keeps its dates",
         false,
         DTDuration::Until,
         "2024-06-01",
         "2024-03-01 07:15:20",
         "2024-06-01",
         {}},
        {"an alarm counting by a past until date keeps it",
         false,
         DTDuration::Until,
         "2024-05-01",
         "2024-03-01 07:15:20",
         "2024-05-01",
         {}},
        {"an inactive alarm opens today at its old time",
         false,
         DTDuration::DurationNone,
         "2024-06-01",
         "2024-05-06 07:15:20",
         "2024-06-01",
         {"Alarm 'A' is inactive. Setting the date to today."}},
        {"a template opens today at its old time",
         true,
         DTDuration::Instances,
         "2024-06-01",
         "2024-05-06 07:15:20",
         "2024-06-01",
         {"Alarm 'A' is a template. Setting the date to today."}},
        {"a template's past until date",
         true,
         DTDuration::Until,
         "2024-05-01",
         "2024-05-06 07:15:20",
         "2024-05-06",
         {"Alarm 'A' is a template. Setting the date to today.",
          "Alarm 'A' is a template. Setting the repeat-until date to today."}},
        {"an inactive alarm's past until date",
         false,
         DTDuration::DurationNone,
         "2024-05-05",
         "2024-05-06 07:15:20",
         "2024-05-06",
         {"Alarm 'A' is inactive. Setting the date to today.",
          "Alarm 'A' is inactive. Setting the repeat-until date to today."}},
        {"a past until date that is not used",
         false,
         DTDuration::Forever,
         "2023-12-31",
         "2024-03-01 07:15:20",
         "2024-05-06",
         {"Alarm 'A' is not using Until. Setting the repeat-until date to today."}},
        {"today's until date stays",
         false,
         DTDuration::Forever,
         "2024-05-06",
         "2024-03-01 07:15:20",
         "2024-05-06",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarm alarm;
        alarm.name = "A";
        alarm.is_template = c.isTemplate;
        alarm.chronos.SetBase(DT("2024-03-01 07:15:20"));
        // Every case sets a count of 4 and an until date, so the count check below holds whatever
        // the duration type.
        alarm.chronos.SetDuration(c.type, 4, DT(c.until));
        AlarmProperties props;
        // The assignment runs inside LogOf so that only lines written by FromAlarm are collected.
        const std::vector<std::string> log = LogOf([&] { props = AlarmProperties::FromAlarm(alarm); });
        EXPECT_EQ(props.schedule.base, DT(c.base));
        // Checked on its own to show that the seconds of the old time survive the move to today,
        // here 20.
        EXPECT_EQ(props.schedule.base.GetSecond(), 20);
        EXPECT_EQ(props.schedule.until, DT(c.until2));
        EXPECT_EQ(props.schedule.durationType, c.type);
        EXPECT_EQ(props.schedule.number, 4);
        EXPECT_EQ(props.isTemplate, c.isTemplate);
        EXPECT_EQ(log, c.log);
    }
}

// The alarm stores a signed offset, negative meaning before. The sheet shows its magnitude plus a
// before flag, and zero shows as before. For example, -5 workdays shows as 5 with before set, and
// ApplyTo turns that back into -5.
TEST_F(AlarmPropertiesTest, OffsetIsShownAsMagnitudeAndStoredSigned) {
    struct Case {
        const char* name;
        Interval stored;
        Interval shown;
        bool before;
    };
    const std::vector<Case> cases = {
        {"0 shows before", {Interval::Days, 0}, {Interval::Days, 0}, true},
        {"5 workdays before", {Interval::Workdays, -5}, {Interval::Workdays, 5}, true},
        {"3 hours after", {Interval::Hours, 3}, {Interval::Hours, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarm alarm;
        alarm.chronos.SetBase(DT("2024-05-20 09:00"));
        alarm.chronos.SetOffset(c.stored);
        AlarmProperties props = AlarmProperties::FromAlarm(alarm);
        EXPECT_EQ(props.schedule.offset, c.shown);
        EXPECT_EQ(props.schedule.offsetBefore, c.before);
        CAlarm stored;
        props.ApplyTo(stored);
        EXPECT_EQ(stored.chronos.GetOffset(), c.stored);
        // The other direction negates the magnitude; 0 stays 0 either way.
        props.schedule.offsetBefore = !props.schedule.offsetBefore;
        props.ApplyTo(stored);
        EXPECT_EQ(stored.chronos.GetOffset().magnitude, -c.stored.magnitude);
    }
}

// CheckSheet lists its findings in a fixed order, whatever order the edits were made in. The last
// case shows that order: 1506, 1601, 1511, 1503, 1603. Each finding carries the page to show and
// whether the sheet refuses, asks or only informs.
TEST_F(AlarmPropertiesTest, CheckSheetListsFindingsInOrder) {
    using K = SheetFinding::Kind;
    using P = SheetPage;
    const SheetFinding f1506{1506, P::Repeat, K::Refuse}, f1600{1600, P::Window, K::Refuse},
        f1601{1601, P::Application, K::Refuse}, f1511{1511, P::Repeat, K::Refuse},
        f1503{1503, P::Repeat, K::Ask}, f1603{1603, P::Mail, K::Inform};
    const auto windowHidden = [](AlarmProperties& p) { p.window.display = false; };
    // A weekly repeat from Saturday 2024-05-11 that is limited to workdays leads to finding 1511.
    const auto weeklyFromSaturdayOnWorkdays = [](AlarmProperties& p) {
        p.schedule.base = DT("2024-05-11 09:00");
        p.schedule.repeat = {Interval::Weeks, 1};
        p.schedule.durationType = DTDuration::Forever;
        p.schedule.workdayLimit = DTOffset::OnlyWorkdaysNextEvent;
    };
    struct Case {
        const char* name;
        std::function<void(AlarmProperties&)> edit;
        bool mailConfigured;
        std::vector<SheetFinding> expected;
    };
    // A time window passes only with an hours or minutes repeat; the default repeat gets 1506. A
    // hidden window is refused (1601) when a Run, Snooze or Off button, or a snoozed event, relies
    // on it, but not for a first-event run. When repeated media with a hidden window already gives
    // 1600, the Off button adds no 1601. Mail recipients of any kind only inform (1603), and only
    // when mail is not configured.
    const std::vector<Case> cases = {
        {"a new alarm passes", [](AlarmProperties&) {}, false, {}},
        {"time window with days",
         [](AlarmProperties& p) { p.schedule.timeRestriction = true; },
         true,
         {f1506}},
        {"time window with hours",
         [](AlarmProperties& p) {
             p.schedule.timeRestriction = true;
             p.schedule.repeat = {Interval::Hours, 2};
         },
         true,
         {}},
        {"time window with minutes",
         [](AlarmProperties& p) {
             p.schedule.timeRestriction = true;
             p.schedule.repeat = {Interval::Minutes, 30};
         },
         true,
         {}},
        {"repeated media without the window, and a snooze action: only 1600",
         [&](AlarmProperties& p) {
             windowHidden(p);
             p.media = {CAlarm::MediaFile, "/x.ogg", true, 500, 250};
             p.run.off_click = true;
         },
         true,
         {f1600}},
        {"repeated media with the window",
         [](AlarmProperties& p) {
             p.media = {CAlarm::MediaFile, "/x.ogg", true, 500, 250};
         },
         true,
         {}},
        {"media once without the window",
         [&](AlarmProperties& p) {
             windowHidden(p);
             p.media = {CAlarm::MediaFile, "/x.ogg", false, 500, 250};
         },
         true,
         {}},
        {"Run button without the window",
         [&](AlarmProperties& p) {
             windowHidden(p);
             p.run.run_click = true;
         },
         true,
         {f1601}},
        {"snoozed event without the window",
         [&](AlarmProperties& p) {
             windowHidden(p);
             p.run.snooze_event = true;
         },
         true,
         {f1601}},
        {"Snooze button without the window",
         [&](AlarmProperties& p) {
             windowHidden(p);
             p.run.snooze_click = true;
         },
         true,
         {f1601}},
        {"Off button without the window",
         [&](AlarmProperties& p) {
             windowHidden(p);
             p.run.off_click = true;
         },
         true,
         {f1601}},
        {"first event runs without the window",
         [&](AlarmProperties& p) {
             windowHidden(p);
             p.run.first_event = true;
         },
         true,
         {}},
        {"weekly from Saturday only on workdays", weeklyFromSaturdayOnWorkdays, true, {f1511}},
        {"Never",
         [](AlarmProperties& p) { p.schedule.durationType = DTDuration::DurationNone; },
         true,
         {f1503}},
        {"recipient, mail not configured",
         [](AlarmProperties& p) { p.to.Set("Ann", "ann@example.org"); },
         false,
         {f1603}},
        {"copy recipient, mail not configured",
         [](AlarmProperties& p) { p.cc.Set("Ann", "ann@example.org"); },
         false,
         {f1603}},
        {"blind copy, mail not configured",
         [](AlarmProperties& p) { p.bcc.Set("Ann", "ann@example.org"); },
         false,
         {f1603}},
        {"recipient, mail configured",
         [](AlarmProperties& p) { p.to.Set("Ann", "ann@example.org"); },
         true,
         {}},
        {"everything at once",
         [&](AlarmProperties& p) {
             weeklyFromSaturdayOnWorkdays(p);
             p.schedule.timeRestriction = true;
             p.schedule.durationType = DTDuration::DurationNone;
             windowHidden(p);
             p.run.snooze_click = true;
             p.bcc.Set("Ann", "ann@example.org");
         },
         false,
         {f1506, f1601, f1511, f1503, f1603}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmProperties props = Friday();
        c.edit(props);
        // Mail configuration is passed in, so the result depends only on the copy and this flag.
        EXPECT_EQ(CheckSheet(props, c.mailConfigured), c.expected);
    }
}

// The seven ids checked here each have a non-empty text with no CR, and an unknown id gives an
// empty string.
TEST_F(AlarmPropertiesTest, EveryFindingHasItsText) {
    for (const int id : {1503, 1506, 1507, 1511, 1600, 1601, 1603}) {
        const std::string text = SheetFindingText(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(text.find('\r'), std::string::npos) << id;
    }
    EXPECT_EQ(SheetFindingText(1507), "Select a date AFTER the event date for the alarm to repeat until.");
    // rfind with a start position of 0 can only match at the beginning, so this tests that the
    // text starts with the given words.
    EXPECT_EQ(SheetFindingText(1506).rfind(
                  "In order to restrict events to a specific range of time, the alarm must "
                  "repeat by minutes or hours.\n\nPlease select \"Repeat by minutes\"",
                  0),
              0u);
    EXPECT_EQ(SheetFindingText(42), "");
}

// The first event is the base plus the offset: Friday 09:00 plus 2 days is Sunday 2024-05-12
// 09:00. The until date is compared by day, so 2024-05-12 passes even though its midnight comes
// before 09:00, while the base day itself is refused. An until date counts only when the duration
// type is Until.
TEST_F(AlarmPropertiesTest, UntilMustNotComeBeforeTheFirstEvent) {
    struct Case {
        const char* name;
        DTDuration::EDurationType type;
        const char* until;
        bool refused;
    };
    // Friday 09:00 two days after: the first event is on Sunday 2024-05-12.
    const std::vector<Case> cases = {
        {"until the day before the first event", DTDuration::Until, "2024-05-11", true},
        {"until the day of the base, before the offset", DTDuration::Until, "2024-05-10", true},
        {"until the day of the first event", DTDuration::Until, "2024-05-12", false},
        {"an unused until date", DTDuration::Instances, "2024-05-11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmProperties props = Friday();
        props.schedule.offset = {Interval::Days, 2};
        props.schedule.offsetBefore = false;
        props.schedule.durationType = c.type;
        props.schedule.until = DT(c.until);
        EXPECT_EQ(UntilBeforeFirstEvent(props), c.refused);
    }
}

// Every field gets a value other than its default, so any field that ApplyTo, the XML writer or
// the reader drops shows up as a difference.
TEST_F(AlarmPropertiesTest, EveryValueChosenIsStoredAndSurvivesTheFile) {
    AlarmList alarms;
    alarms.push_back(std::make_unique<CAlarm>());
    CAlarm& alarm = *alarms[0];
    AlarmProperties chosen = AlarmProperties::FromAlarm(alarm);
    chosen.name = "Tea & cake";
    chosen.message = "Put the kettle on";
    chosen.messageRtf = PlainTextToRtf(chosen.message);
    ScheduleFields& s = chosen.schedule;
    // With 45 minutes before, the first event is 10:30 - 0:45 = 09:45, which lies inside the 08:15
    // to 17:45 window set below.
    s.base = DT("2024-06-04 10:30"); // a Tuesday in the first week of June, inside the window
    s.offset = {Interval::Minutes, 45};
    s.offsetBefore = true;
    s.repeat = {Interval::Hours, 3};
    s.durationType = DTDuration::Until;
    s.number = 7; // kept for when the kind is switched back
    s.until = DT("2024-12-31");
    s.weekdays.set(2).set(4);
    s.months.set(5);
    s.weeksOfMonth.set(0);
    s.workdayLimit = DTOffset::OnlyWorkdaysNextWorkday;
    s.timeRestriction = true;
    // Only the time of day of begin and end is set; both share the same date.
    s.begin = DT("1899-12-30 08:15");
    s.end = DT("1899-12-30 17:45");
    chosen.snooze = {Interval::Hours, 2};
    chosen.expiration = {Interval::Weeks, 3};
    chosen.deleteWhenInactive = true;
    chosen.media = {CAlarm::MediaFile, "/home/ann/bell.ogg", true, 880, 125};
    chosen.window = {false, CAlarm::PositionBottomRight, CAlarm::SizeTiny,
                     180,   CAlarm::AnimationSlideUp,    450};
    chosen.balloon = true;
    chosen.run = {true, true, true, true, true, "/bin/true", "--now"};
    chosen.speech = {"Time for tea", "Flute", 55};
    chosen.to.Set("Ann", "ann@example.org");
    chosen.cc.Set("Carl", "carl@example.org");
    chosen.bcc.Set("Dee", "dee@example.org");
    chosen.attachments = {"/home/ann/a.pdf", "/home/ann/b.txt"};
    // Checks the schedule built from the sheet before it is stored, so a later failure points at
    // ApplyTo or the file rather than at the date arithmetic.
    ASSERT_EQ(chosen.BuildSchedule().GetPostOffset(), DT("2024-06-04 09:45"));

    chosen.ApplyTo(alarm);
    EXPECT_EQ(alarm.chronos.GetPostOffset(), DT("2024-06-04 09:45"));
    EXPECT_EQ(alarm.chronos.GetSnoozeInterval(), chosen.snooze);
    EXPECT_EQ(alarm.chronos.GetNumber(), 7);

    const std::string text = AlarmFile::BuildXml(alarms);
    AlarmList read;
    std::string error;
    // ParseXml reads from the buffer with an explicit length, and error explains any failure.
    ASSERT_TRUE(AlarmFile::ParseXml(read, text.data(), text.size(), messages, &error)) << error;
    ASSERT_EQ(read.size(), 1u);
    ExpectSameAlarm(*alarms[0], *read[0]);
    // The file keeps only the value of the chosen kind: a count is not written for "Until:".
    AlarmProperties expected = chosen;
    // The count of 7 is not written for an Until alarm, so after reading it comes back as 1.
    expected.schedule.number = 1;
    const AlarmProperties again = AlarmProperties::FromAlarm(*read[0]);
    EXPECT_EQ(again.schedule.base, s.base);
    EXPECT_EQ(again.schedule.until, s.until);
    // The schedule is compared on its own first, so a mismatch there is reported separately from
    // the rest of the copy.
    EXPECT_TRUE(again.schedule == expected.schedule);
    EXPECT_TRUE(again == expected);
}

// ApplyTo clears the default-template flag of an alarm that is not a template. A template keeps
// whichever flag it had.
TEST_F(AlarmPropertiesTest, StoringAnOrdinaryAlarmClearsItsDefaultTemplateFlag) {
    struct Case {
        const char* name;
        bool isTemplate;
        bool defaultBefore;
        bool defaultAfter;
    };
    const std::vector<Case> cases = {
        {"an ordinary alarm with a stale default flag", false, true, false},
        {"the default template stays default", true, true, true},
        {"another template stays not default", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarm alarm;
        alarm.is_template = c.isTemplate;
        alarm.default_template = c.defaultBefore;
        AlarmProperties::FromAlarm(alarm).ApplyTo(alarm);
        EXPECT_EQ(alarm.is_template, c.isTemplate);
        EXPECT_EQ(alarm.default_template, c.defaultAfter);
    }
}

} // namespace
