// Alarms as iCalendar: what is exported gives, expanded by libical itself,
// the events the schedule steps through over a year; what is refused says
// why; a calendar imported back gives the same schedules.

#include "ICalendar.h"

#include "../engine/EngineTestSupport.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each row describes one alarm to export. An empty until means no end date, and an empty rrule
// means a single event is expected.
struct Row {
    const char* label;
    const char* base;
    Interval repeat;
    std::function<void(Chronos&)> rules; // constraints, offset
    DTDuration::EDurationType duration;
    std::int32_t number;
    const char* until;
    const char* rrule; // the rule expected in the file, as libical writes it ("" for a single event)
};

// Weekday, week-of-month and month flags by index.
std::function<void(Chronos&)> Days(std::vector<int> weekdays, std::vector<int> weeks = {},
                                   std::vector<int> months = {},
                                   std::optional<Interval> offset = std::nullopt) {
    // Captures by copy so the setter outlives its arguments. As the row labels show, weekday 0 is
    // Sunday, week 0 is the first week of the month and week 4 the last, and month 0 is January.
    return [=](Chronos& c) {
        for (const int d : weekdays)
            c.SetWeekday(d, true);
        for (const int w : weeks)
            c.SetWeekOfMonth(w, true);
        for (const int m : months)
            c.SetMonth(m, true);
        if (offset) c.SetOffset(*offset);
    };
}

const std::vector<Row>& Rows() {
    // Rows are exported in this order, and the tests match exported VEVENTs and imported alarms to
    // rows by position. Week-of-month constraints become seven-day BYMONTHDAY ranges: the first
    // week is 1–7 and the third is 15–21. The last week with Friday becomes -1FR. The "until" row
    // fires 30 minutes before each 00:15 start, and its expected UNTIL is 2025-03-02 00:29:59,
    // which is the last second of 1 March moved 30 minutes later. The single-instance row expects
    // no RRULE at all.
    static const std::vector<Row> rows = {
        {"daily",
         "2025-01-06 09:00",
         {Interval::Days, 1},
         Days({}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=DAILY"},
        {"every 3 days",
         "2025-01-06 07:15",
         {Interval::Days, 3},
         Days({}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=DAILY;INTERVAL=3"},
        {"weekdays only, daily",
         "2025-01-06 07:15",
         {Interval::Days, 1},
         Days({1, 2, 3, 4, 5}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"},
        {"weekly Mon Wed every 2 weeks",
         "2025-01-06 18:00",
         {Interval::Weeks, 2},
         Days({1, 3}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=SU"},
        {"weekly",
         "2025-01-08 12:00",
         {Interval::Weeks, 1},
         Days({}),
         DTDuration::Instances,
         20,
         "",
         "FREQ=WEEKLY;COUNT=20"},
        {"monthly on the 31st",
         "2025-01-31 08:00",
         {Interval::Months, 1},
         Days({}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=MONTHLY"},
        {"monthly on Friday 13th",
         "2025-06-13 13:13",
         {Interval::Months, 1},
         Days({5}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"},
        {"monthly last Friday",
         "2025-01-31 16:00",
         {Interval::Months, 1},
         Days({5}, {4}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=MONTHLY;BYDAY=-1FR"},
        {"first week, every 2 months",
         "2025-01-01 10:00",
         {Interval::Months, 2},
         Days({}, {0}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=1,2,3,4,5,6,7"},
        {"yearly 29 February",
         "2028-02-29 09:00",
         {Interval::Years, 1},
         Days({}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=YEARLY"},
        {"yearly",
         "2025-03-05 14:30",
         {Interval::Years, 1},
         Days({}),
         DTDuration::Instances,
         3,
         "",
         "FREQ=YEARLY;COUNT=3"},
        {"count",
         "2025-01-06 09:00",
         {Interval::Days, 2},
         Days({}),
         DTDuration::Instances,
         10,
         "",
         "FREQ=DAILY;COUNT=10;INTERVAL=2"},
        {"until, with an offset before",
         "2025-01-06 00:15",
         {Interval::Days, 1},
         Days({}, {}, {}, Interval(Interval::Minutes, -30)),
         DTDuration::Until,
         1,
         "2025-03-01",
         "FREQ=DAILY;UNTIL=20250302T002959"},
        {"hourly on weekends in summer",
         "2025-06-07 00:00",
         {Interval::Hours, 5},
         Days({0, 6}, {}, {5, 6, 7}),
         DTDuration::Forever,
         1,
         "",
         "FREQ=HOURLY;INTERVAL=5;BYDAY=SA,SU;BYMONTH=6,7,8"},
        {"every 45 minutes, third week",
         "2025-01-15 00:00",
         {Interval::Minutes, 45},
         Days({}, {2}),
         DTDuration::Instances,
         400,
         "",
         "FREQ=MINUTELY;COUNT=400;INTERVAL=45;BYMONTHDAY=15,16,17,18,19,20,21"},
        {"once, a day after",
         "2025-02-01 09:00",
         {Interval::Days, 1},
         Days({}, {}, {}, Interval(Interval::Days, 1)),
         DTDuration::Instances,
         1,
         "",
         ""},
    };
    return rows;
}

// The name and message come from the label. All schedule settings go in one BeginChange/EndChange
// pair.
std::unique_ptr<CAlarm> MakeAlarm(const Row& row) {
    auto alarm = std::make_unique<CAlarm>();
    alarm->name = row.label;
    alarm->message = std::string("Message of ") + row.label;
    Chronos& c = alarm->chronos;
    c.BeginChange();
    c.SetBase(DT(row.base));
    c.SetRepeat(row.repeat);
    row.rules(c);
    // An until date is parsed only when the row gives one; otherwise a default date is passed.
    c.SetDuration(row.duration, row.number, row.until[0] ? DT(row.until) : COleDateTime());
    c.EndChange();
    return alarm;
}

// The events of a schedule over the year from its first, as belvane-cli upcoming steps them.
std::vector<COleDateTime> YearOfEvents(Chronos c) {
    // c is a copy, so stepping it with NextInstance leaves the alarm's own schedule as it was.
    std::vector<COleDateTime> events;
    // The window runs 366 days from the first event and excludes its end, the same window
    // YearOfIcalEvents uses.
    const COleDateTime end = c.GetPostOffset() + COleDateTimeSpan(366, 0, 0, 0);
    while (c.HasScheduledEvent() && c.GetPostOffset() < end) {
        events.push_back(c.GetPostOffset());
        c.NextInstance();
    }
    return events;
}

// Copies the fields as they are, with no zone conversion.
COleDateTime FromIcal(const icaltimetype& t) {
    return COleDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The VEVENT's alarm times over a year, expanded by libical from the file's own text.
std::vector<COleDateTime> YearOfIcalEvents(icalcomponent* event) {
    const icaltimetype start = icalcomponent_get_dtstart(event);
    icalcomponent* valarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
    const icaltriggertype trigger =
        icalproperty_get_trigger(icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY));
    // The alarm trigger's duration, in seconds, is added to every occurrence of the event's start.
    const COleDateTimeSpan offset = COleDateTimeSpan::FromSeconds(icaldurationtype_as_int(trigger.duration));
    const COleDateTime end = FromIcal(start) + offset + COleDateTimeSpan(366, 0, 0, 0);
    std::vector<COleDateTime> events;
    icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    // Without a rule the event occurs once, at its start plus the trigger.
    if (!rrule) return {FromIcal(start) + offset};
    icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        const COleDateTime event_time = FromIcal(t) + offset;
        // Stops at the first occurrence at or past the window's end.
        if (!(event_time < end)) break;
        events.push_back(event_time);
    }
    icalrecur_iterator_free(it);
    return events;
}

// Import's conversion callback in these tests; it gives the Null date for every value.
COleDateTime NoConversion(std::int64_t) {
    return COleDateTime::Null();
}

class ICalendarTest : public EngineTest {
protected:
    // A fixed now, before every row's base.
    ICalendarTest() { SetNow("2025-01-01 00:00"); }
};

TEST_F(ICalendarTest, ExportedRulesGiveTheScheduleEventsAndImportBack) {
    AlarmList alarms;
    for (const Row& row : Rows())
        alarms.push_back(MakeAlarm(row));
    const ICalendar::ExportResult exported = ICalendar::Export(alarms, DT("2025-01-01 08:00"));
    for (const auto& refusal : exported.refused)
        ADD_FAILURE() << refusal.name << ": " << refusal.reason;
    ASSERT_EQ(exported.exported, static_cast<int>(Rows().size()));

    icalcomponent* calendar = icalparser_parse_string(exported.text.c_str());
    ASSERT_NE(calendar, nullptr);
    // i advances with each VEVENT, so the nth event is checked against the nth row.
    std::size_t i = 0;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++i) {
        ASSERT_LT(i, Rows().size());
        const Row& row = Rows()[i];
        SCOPED_TRACE(row.label);
        EXPECT_STREQ(icalcomponent_get_summary(event), row.label);
        icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        // An empty expected rule means the event must carry no RRULE.
        if (row.rrule[0]) {
            ASSERT_NE(rrule, nullptr);
            icalrecurrencetype recur = icalproperty_get_rrule(rrule);
            // libical allocates the rule text, and it is freed back through
            // icalmemory_free_buffer.
            char* text = icalrecurrencetype_as_string_r(&recur);
            EXPECT_EQ(std::string(text), row.rrule);
            icalmemory_free_buffer(text);
        } else {
            EXPECT_EQ(rrule, nullptr);
        }
        icalcomponent* valarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
        ASSERT_NE(valarm, nullptr);
        EXPECT_EQ(std::string(icalproperty_get_description(
                      icalcomponent_get_first_property(valarm, ICAL_DESCRIPTION_PROPERTY))),
                  std::string("Message of ") + row.label);
        const std::vector<COleDateTime> engine = YearOfEvents(alarms[i]->chronos);
        EXPECT_GT(engine.size(), 0u);
        // libical's own expansion of the written rule must give exactly the engine's events.
        EXPECT_EQ(YearOfIcalEvents(event), engine);
    }
    // The calendar holds exactly one VEVENT per row.
    EXPECT_EQ(i, Rows().size());
    icalcomponent_free(calendar);

    // Read back, each gives the same schedule rules and the same events.
    const ICalendar::ImportResult imported = ICalendar::Import(exported.text, "", NoConversion);
    ASSERT_TRUE(imported.parsed) << imported.error;
    for (const auto& refusal : imported.refused)
        ADD_FAILURE() << refusal.name << ": " << refusal.reason;
    ASSERT_EQ(imported.alarms.size(), Rows().size());
    for (std::size_t k = 0; k < Rows().size(); ++k) {
        SCOPED_TRACE(Rows()[k].label);
        const Chronos& original = alarms[k]->chronos;
        const Chronos& back = imported.alarms[k].schedule;
        EXPECT_EQ(imported.alarms[k].name, alarms[k]->name);
        EXPECT_EQ(imported.alarms[k].message, alarms[k]->message);
        EXPECT_EQ(back.GetBase(), original.GetBase());
        EXPECT_EQ(back.GetOffset().GetSpan(), original.GetOffset().GetSpan());
        EXPECT_EQ(back.GetDurationType(), original.GetDurationType());
        if (original.GetDurationType() == DTDuration::Until) {
            EXPECT_EQ(back.GetUntil(), original.GetUntil());
        }
        // Rules are compared field by field only when the original counts more than one instance.
        // Every row is still checked by its year of events below.
        if (original.GetNumber() > 1) {
            EXPECT_EQ(back.GetRepeat(), original.GetRepeat());
            for (int d = 0; d < 7; ++d)
                EXPECT_EQ(back.GetWeekday(d), original.GetWeekday(d)) << d;
            for (int w = 0; w < 5; ++w)
                EXPECT_EQ(back.GetWeekOfMonth(w), original.GetWeekOfMonth(w)) << w;
            for (int m = 0; m < 12; ++m)
                EXPECT_EQ(back.GetMonth(m), original.GetMonth(m)) << m;
        }
        EXPECT_EQ(YearOfEvents(back), YearOfEvents(original));
    }
}

// Each schedule below has something iCalendar cannot express, so nothing is exported. Each refusal
// names its alarm and its reason, and the refusals come in table order.
TEST_F(ICalendarTest, SchedulesIcalendarCannotGiveAreRefusedWithTheirReason) {
    struct Refused {
        const char* label;
        std::function<void(Chronos&)> rules;
        const char* reason;
    };
    const std::vector<Refused> table = {
        {"workdays", [](Chronos& c) { c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday); }, "workdays"},
        {"workday offset", [](Chronos& c) { c.SetOffset(Interval(Interval::Workdays, 2)); },
         "offset counts workdays"},
        {"window",
         [](Chronos& c) {
             c.SetRepeat(Interval(Interval::Minutes, 30));
             c.SetTimeRestriction(true);
         },
         "time-of-day window"},
        {"weeks of month every 2 weeks",
         [](Chronos& c) {
             c.SetRepeat(Interval(Interval::Weeks, 2));
             c.SetWeekday(1, true);
             c.SetWeekOfMonth(0, true);
         },
         "every 2 weeks on certain days"},
        {"no events", [](Chronos& c) { c.SetNone(); }, "no events left"},
    };
    AlarmList alarms;
    for (const Refused& r : table) {
        auto alarm = std::make_unique<CAlarm>();
        alarm->name = r.label;
        Chronos& c = alarm->chronos;
        // Every alarm starts from the same base and repeats forever, then gets the one rule that
        // causes its refusal.
        c.BeginChange();
        c.SetBase(DT("2025-01-06 09:00"));
        c.SetForever();
        r.rules(c);
        c.EndChange();
        alarms.push_back(std::move(alarm));
    }
    const ICalendar::ExportResult exported = ICalendar::Export(alarms, DT("2025-01-01 08:00"));
    EXPECT_EQ(exported.exported, 0);
    ASSERT_EQ(exported.refused.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(exported.refused[i].name, table[i].label);
        // Only a substring of the reason is required, so the rest of the wording may change.
        EXPECT_NE(exported.refused[i].reason.find(table[i].reason), std::string::npos)
            << exported.refused[i].reason;
    }
}

// Nine components are given. Only the to-do "Due" and the rule "Second Tuesday" import; the other
// seven are refused in order, each with a reason. "Second Tuesday" (2TU) is accepted while "Fifth
// Monday" (5MO) is refused. "Off the rule" is refused because it starts on a Tuesday while its
// rule names only Mondays.
TEST_F(ICalendarTest, CalendarEntriesThatDoNotMapAreRefusedWithTheirReason) {
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
        "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Hours\r\nDTSTART:20250106T090000\r\n"
        "RRULE:FREQ=DAILY;BYHOUR=9,17\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2\r\nSUMMARY:Excluded\r\nDTSTART:20250106T090000\r\n"
        "RRULE:FREQ=DAILY\r\nEXDATE:20250107T090000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:3\r\nSUMMARY:All day\r\nDTSTART;VALUE=DATE:20250106\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:4\r\nSUMMARY:Past\r\nDTSTART:20241206T090000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:5\r\nSUMMARY:Zoned\r\nDTSTART;TZID=Asia/Tokyo:20250106T090000\r\n"
        "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:6\r\nSUMMARY:Due\r\nDUE:20250110T170000\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=END:-PT1H\r\nDESCRIPTION:Hand it in\r\n"
        "END:VALARM\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nUID:7\r\nSUMMARY:Second Tuesday\r\nDTSTART:20250114T090000\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=2TU;COUNT=14\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:8\r\nSUMMARY:Fifth Monday\r\nDTSTART:20250331T090000\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=5MO\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:9\r\nSUMMARY:Off the rule\r\nDTSTART:20250107T090000\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    // Berlin is the local zone here, so the Tokyo-zoned event is refused.
    const ICalendar::ImportResult result = ICalendar::Import(text, "Europe/Berlin", NoConversion);
    ASSERT_TRUE(result.parsed) << result.error;
    ASSERT_EQ(result.alarms.size(), 2u);
    EXPECT_EQ(result.alarms[0].name, "Due");
    EXPECT_EQ(result.alarms[0].message, "Hand it in");
    // The alarm fires one hour before the 17:00 due time, because the trigger is related to the
    // end.
    EXPECT_EQ(result.alarms[0].schedule.GetPostOffset(), DT("2025-01-10 16:00"));
    EXPECT_EQ(result.alarms[1].name, "Second Tuesday");
    EXPECT_EQ(result.alarms[1].schedule.GetNumber(), 14);
    EXPECT_EQ(
        ICalendar::ScheduleEvents(result.alarms[1].schedule, 3, DT("2026-01-01")),
        (std::vector<COleDateTime>{DT("2025-01-14 09:00"), DT("2025-02-11 09:00"), DT("2025-03-11 09:00")}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Hours", "BYHOUR"},
        {"Excluded", "EXDATE"},
        {"All day", "all-day"},
        {"Past", "passed"},
        {"Zoned", "Asia/Tokyo"},
        {"Fifth Monday", "numbered weekdays"},
        {"Off the rule", "start is not one of its rule's events"}};
    ASSERT_EQ(result.refused.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.refused[i].name, expected[i].first);
        EXPECT_NE(result.refused[i].reason.find(expected[i].second), std::string::npos)
            << result.refused[i].reason;
    }
}

TEST_F(ICalendarTest, PastEventsOfACountAreCountedOff) {
    // Ten daily events from the 6th at 09:00 run through the 15th. By the 10th at 12:00, the
    // events of the 6th through the 10th have passed, so the base moves to the 11th and 5 events
    // are left.
    SetNow("2025-01-10 12:00");
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Ten days\r\nDTSTART:20250106T090000\r\n"
                             "RRULE:FREQ=DAILY;COUNT=10\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const ICalendar::ImportResult result = ICalendar::Import(text, "", NoConversion);
    ASSERT_EQ(result.alarms.size(), 1u);
    EXPECT_EQ(result.alarms[0].schedule.GetBase(), DT("2025-01-11 09:00"));
    EXPECT_EQ(result.alarms[0].schedule.GetNumber(), 5); // the 11th to the 15th
}

TEST_F(ICalendarTest, AComponentOfUnknownKindIsRefusedByItsName) {
    // "VT DO" is not a known component kind. The calendar still parses, and only that entry is
    // refused.
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VT DO\r\nUID:2\r\nSUMMARY:Due\r\n"
                             "DUE:20250305T170000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    const ICalendar::ImportResult result = ICalendar::Import(text, "", NoConversion);
    ASSERT_TRUE(result.parsed) << result.error;
    EXPECT_TRUE(result.alarms.empty());
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_NE(result.refused[0].reason.find("neither an event nor a to-do"), std::string::npos)
        << result.refused[0].reason;
}

TEST_F(ICalendarTest, TextThatIsNoCalendarIsRejected) {
    // Empty text, text that is not a calendar, and a VEVENT outside any VCALENDAR all fail to
    // parse, each with an error and no alarms.
    for (const std::string& text :
         {std::string(""), std::string("hello\n"), std::string("BEGIN:VEVENT\r\nEND:VEVENT\r\n")}) {
        const ICalendar::ImportResult result = ICalendar::Import(text, "", NoConversion);
        EXPECT_FALSE(result.parsed) << text;
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.alarms.empty());
    }
}

} // namespace
