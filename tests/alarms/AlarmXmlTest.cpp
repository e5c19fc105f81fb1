/*
 * Tests for the XML alarm format: AlarmFile::BuildXml and ParseXml in memory, and StoreAsXML and
 * ReadFromXML on disk. The AlarmXml fixture parses text and checks the result against the expected
 * success, round-trips lists, and builds one alarm with every stored field set to an awkward
 * value. The tests check five things: what survives a save and reload, how odd or out-of-range
 * values are read, which bad alarms are dropped and with which messages, which whole files are
 * rejected, and that the workday calendar travels with the alarms. Reader messages build up in the
 * fixture's sink across a test.
 */
#include "AlarmFile.h"
#include "AlarmTestSupport.h"
#include "FileDateText.h"
#include "Rtf.h"
#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A file with the given alarm elements (and optional workdays) in the current format.
std::string File(const std::string& alarms, const std::string& workdays = "", const char* version = "10") {
    // The root element carries the version; the workdays and alarm fragments are spliced in as raw
    // text with no escaping, so a test controls every byte of them.
    return std::string("<?xml version=\"1.0\"?><document_belvane belvane=\"1.0.0.0\" version=\"") + version +
           "\"><workdays>" + workdays + "</workdays><alarms>" + alarms + "</alarms></document_belvane>";
}

class AlarmXml : public AlarmTest {
protected:
    AlarmList Read(const std::string& text, bool expectOk = true) {
        AlarmList alarms;
        std::string error;
        // The parse result is compared with expectOk, and the list is returned either way, so
        // rejection tests can check that nothing was kept.
        EXPECT_EQ(AlarmFile::ParseXml(alarms, text.data(), text.size(), messages, &error), expectOk) << error;
        return alarms;
    }
    AlarmList RoundTrip(const AlarmList& alarms) { return Read(AlarmFile::BuildXml(alarms)); }

    std::unique_ptr<CAlarm> FullAlarm() {
        auto a = std::make_unique<CAlarm>();
        // The name holds &, quotes, the CDATA end sequence "]]>" and angle brackets, and the
        // message holds newlines and multi-byte UTF-8, so the round trip tests that the writer's
        // escaping and splitting bring them back unchanged.
        a->name = "Caf\xC3\xA9 & \"tea\" ]]> <now>";
        a->message = "Line one\nLine two \xE2\x82\xAC\n\xE6\x97\xA5\xE6\x9C\xAC";
        a->message_rtf = PlainTextToRtf(a->message);
        Chronos& c = a->chronos;
        // The schedule setters sit between BeginChange and EndChange; the snooze values are set
        // after EndChange.
        c.BeginChange();
        c.SetBase(DT("2024-05-06 09:45"));
        c.SetRepeat({Interval::Hours, 3});
        c.SetWeekday(1, true);
        c.SetWeekday(5, true);
        c.SetMonth(0, true);
        c.SetMonth(11, true);
        c.SetWeekOfMonth(4, true);
        c.SetTimeRestriction(true);
        // Both bounds fall on 1899-12-30, the zero date of COleDateTime, so only their times
        // count. The begin, 22:00, is later than the end, 06:30: the window spans midnight.
        c.SetBegin(DT("1899-12-30 22:00"));
        c.SetEnd(DT("1899-12-30 06:30"));
        c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
        c.SetOffset({Interval::Minutes, -45});
        c.SetUntil(DT("2030-01-31"));
        c.EndChange();
        c.SetSnoozeInterval({Interval::Hours, 2});
        c.SetSnoozeExpiration(DT("2024-05-06 08:10"));
        a->snooze_recent = {Interval::Minutes, 25};
        a->media = {CAlarm::MediaFile, "/home/\xC3\xA5sa/bell.ogg", true, 880, 125};
        a->run = {true, false, true, false, true, "/bin/sh", "https://example.org/?a=1&b=\xC3\xA9"};
        a->event_window = {false, CAlarm::PositionBottomRight, CAlarm::SizeTiny,
                           180,   CAlarm::AnimationSlideUp,    450};
        a->balloon_display = true;
        a->addresslist_to.SetFromText("Ann <ann@example.org>; Bj\xC3\xB6rn <bjorn@example.org>");
        a->addresslist_cc.SetFromText("Carl <carl@example.org>");
        a->addresslist_bc.SetFromText("Dee");
        a->attachments = {"/home/ann/a.pdf", "/home/ann/\xC3\xA9.txt"};
        a->delete_when_inactive = true;
        a->expiration = {Interval::Days, 2};
        a->speech = {"Time for tea", "Fl\xC3\xAEte", 55};
        a->datetime_original = DT("2024-05-05 09:45");
        return a;
    }
};

TEST_F(AlarmXml, EveryFieldSurvivesASaveAndReload) {
    SetNow("2024-05-06 08:00:00");
    AlarmList alarms;
    alarms.push_back(FullAlarm());
    for (int i = 0; i < 2; ++i) {
        // Every alarm reaches a document through an edit or a file, which computes its next event.
        alarms.push_back(std::make_unique<CAlarm>());
        alarms.back()->chronos.BeginChange();
        alarms.back()->chronos.EndChange();
    }
    alarms[1]->is_template = true;
    // Alarm 1 is a template with no schedule. Alarm 2 is the default template with an empty name,
    // which exercises the writer's handling of a blank name.
    alarms[1]->chronos.SetNone();
    alarms[2]->is_template = alarms[2]->default_template = true;
    alarms[2]->name = "";
    // The calendar changes are written into the file with the alarms: Monday (1) stops being a
    // work weekday and two non-workdays are added.
    auto& calendar = WorkdayCalendar::Instance();
    calendar.SetWorkWeekday(1, false);
    calendar.AddNonWorkday(DT("2024-12-25"));
    calendar.AddNonWorkday(DT("2025-01-01"));

    const std::string text = AlarmFile::BuildXml(alarms);
    // The calendar is reset before reading, so the checks that follow pass only if the file
    // restored Monday and the two non-workdays.
    calendar.ResetToDefault();
    const AlarmList back = Read(text);
    ASSERT_EQ(back.size(), alarms.size());
    for (std::size_t i = 0; i < alarms.size(); ++i)
        ExpectSameAlarm(*alarms[i], *back[i], "alarm " + std::to_string(i));
    EXPECT_FALSE(calendar.IsWorkWeekday(1));
    EXPECT_EQ(calendar.GetNonWorkdayCount(), 2u);
    EXPECT_TRUE(messages.messages.empty());
    // Written again, the file is the same to the byte.
    EXPECT_EQ(AlarmFile::BuildXml(back), text);
}

TEST_F(AlarmXml, WriterShape) {
    SetNow("2024-05-06 08:00:00");
    AlarmList alarms;
    alarms.push_back(std::make_unique<CAlarm>());
    alarms[0]->attachments = {"/home/ann/x"}; // no recipients: not stored
    alarms[0]->chronos.BeginChange();
    alarms[0]->chronos.SetBase(DT("2024-05-06 10:26:40"));
    alarms[0]->chronos.EndChange();
    // SetNone after EndChange leaves no duration, so the writer emits an empty constraints element
    // and no duration element but keeps found_event. The base's 40 seconds are not written, so it
    // reads back as 10:26.
    alarms[0]->chronos.SetNone();
    const std::string text = AlarmFile::BuildXml(alarms);
    // rfind with position 0 succeeds only when the text starts with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    // The timestamp comes from the clock set by SetNow, 08:00.
    EXPECT_NE(text.find("version=\"10\" timestamp=\"Monday 6 May 2024 8:00 AM\""), std::string::npos);
    // An alarm that was never named is written with the name "(New Alarm)".
    EXPECT_NE(text.find("<name><![CDATA[(New Alarm)]]></name>"), std::string::npos);
    EXPECT_NE(text.find("<event_datetime_base found_event=\"true\">6 May 2024 10:26</event_datetime_base>"),
              std::string::npos);
    EXPECT_NE(text.find("<constraints/>"), std::string::npos);
    EXPECT_EQ(text.find("<duration"), std::string::npos);
    EXPECT_EQ(text.find("<run"), std::string::npos);
    EXPECT_EQ(text.find("<email"), std::string::npos);
    EXPECT_EQ(text.find("message_rtf"), std::string::npos);
    // An untouched alarm still writes its speech element: an empty voice and volume 80.
    EXPECT_NE(text.find("<speech voice=\"\" volume=\"80\"/>"), std::string::npos);

    const AlarmList back = Read(text);
    EXPECT_EQ(back[0]->chronos.GetDurationType(), DTDuration::DurationNone);
    EXPECT_EQ(back[0]->chronos.GetBase(), DT("2024-05-06 10:26"));
    EXPECT_TRUE(back[0]->attachments.empty());
    EXPECT_FALSE(back[0]->run.first_event);
}

TEST_F(AlarmXml, ReaderRulesForValues) {
    SetNow("2024-05-06 08:00:00");
    // The attribute values are matched without regard to case ("YES", "FADE", "WEEKS"), and
    // unknown values fall back: size huge gives small, media bogus gives beep, snooze type
    // fortnights gives minutes. The third element is named note and carries a negative version.
    const AlarmList alarms = Read(File(
        R"(<alarm version="30" template="YES"><name>t</name>
             <event_window position="Top-Left" size="huge" transparency="300"><animation type="FADE"/></event_window>
             <media type="bogus" repeat="Yes"/><speech volume="0"/>
             <snooze_recent magnitude="3" type="fortnights"/><expiration type="hours"/></alarm>
           <alarm version="7" default_template="yes"><event_window/><speech volume="250" voice="V"/>
             <chronos><repeat magnitude="2" type="WEEKS"/></chronos></alarm>
           <note version="-4"><message>line one
line two</message></note>)"));
    ASSERT_EQ(alarms.size(), 3u);
    const CAlarm& a = *alarms[0];
    EXPECT_TRUE(a.is_template);
    EXPECT_FALSE(a.default_template);
    EXPECT_FALSE(a.event_window.display); // present element, no attribute: hidden
    EXPECT_EQ(a.event_window.position, CAlarm::PositionTopLeft);
    EXPECT_EQ(a.event_window.size, CAlarm::SizeSmall);
    // The transparency 300 reads as 44, which is 300 modulo 256.
    EXPECT_EQ(a.event_window.transparency, 44);
    EXPECT_EQ(a.event_window.animation_type, CAlarm::AnimationFade);
    EXPECT_EQ(a.media.type, CAlarm::MediaBeep);
    EXPECT_TRUE(a.media.repeat);
    // The speech volume is held to 1..100: 0 reads as 1 here and 250 as 100 for the second alarm.
    EXPECT_EQ(a.speech.volume, 1);
    EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 3}));
    // An expiration with a type and no magnitude reads as 0 of that unit.
    EXPECT_EQ(a.expiration, (Interval{Interval::Hours, 0}));
    EXPECT_TRUE(a.message_rtf.empty());
    const CAlarm& b = *alarms[1];
    // default_template="yes" alone also makes the alarm a template.
    EXPECT_TRUE(b.is_template && b.default_template);
    EXPECT_EQ(b.speech.volume, 100);
    EXPECT_EQ(b.speech.voice, "V");
    EXPECT_EQ(b.chronos.GetRepeat(), (Interval{Interval::Weeks, 2}));
    EXPECT_EQ(b.chronos.GetDurationType(), DTDuration::DurationNone);
    EXPECT_EQ(b.name, "(New Alarm)");
    // Whatever its name, the element reads as an alarm; no RTF in the file: built from the text.
    EXPECT_EQ(alarms[2]->message_rtf, PlainTextToRtf("line one\nline two"));
    EXPECT_NE(alarms[2]->message_rtf.find("line one\\par line two"), std::string::npos);
}

TEST_F(AlarmXml, WhatTheReaderAcceptsWritesOutAndReadsBackTheSame) {
    // Values only a hand-made file holds; the written file must read them back
    // as they were read, without a message.
    SetNow("2024-05-06 08:00:00");
    // These values come from a hand-made file: a negative instance count, -1 and -2 milliseconds,
    // and a hexadecimal frequency. The control characters sit in an ordinary literal because a raw
    // string cannot spell \v and \f.
    const AlarmList alarms = Read(File(
        R"(<alarm version="30"><name>big numbers</name>
             <chronos><event_datetime_base>6 May 2024 09:00</event_datetime_base>
               <duration type="instances" number="-3"/></chronos>
             <event_window><animation duration_ms="-1"/></event_window>
             <media><beep frequency_hz="0xB2D05E00" duration_ms="-2"/></media></alarm>
           <alarm version="30"><name>empty rich text</name><message>Hot</message><message_rtf/></alarm>
           <alarm version="30"><name>no schedule</name>
             )"
        "<run><application><![CDATA[ \v\f ]]></application>"
        R"(<arguments><![CDATA[

]]></arguments></run></alarm>)"));
    ASSERT_EQ(alarms.size(), 3u);
    EXPECT_EQ(alarms[2]->run.application, " \v\f "); // white space alone survives too
    EXPECT_EQ(alarms[0]->chronos.GetNumber(), -3);
    // The negative durations wrap to unsigned 32-bit values: -1 reads as 4294967295 and -2 as
    // 4294967294. The hexadecimal 0xB2D05E00 reads as 3000000000.
    EXPECT_EQ(alarms[0]->event_window.animation_duration_ms, 4294967295u);
    EXPECT_EQ(alarms[0]->media.frequency_hz, 3000000000u);
    EXPECT_EQ(alarms[0]->media.duration_ms, 4294967294u);
    // An empty text reads like a missing one: the writer never writes an empty one.
    EXPECT_EQ(alarms[1]->message_rtf, PlainTextToRtf("Hot"));
    // The default schedule is computed as a read one is.
    EXPECT_EQ(alarms[2]->chronos.GetPostOffset(), alarms[2]->chronos.GetBase());
    EXPECT_TRUE(messages.messages.empty());
    ExpectFileRoundTrip(alarms);
    const AlarmList back = RoundTrip(alarms);
    ASSERT_EQ(back.size(), alarms.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        ExpectSameAlarm(*alarms[i], *back[i]);
}

TEST_F(AlarmXml, BadAlarmsAreDroppedAndTheRestRead) {
    SetNow("2024-05-06 08:00:00");
    // An alarm without a version, with a version that is not a number, or with an unreadable
    // datetime_original is dropped with an incorrect-schema message. In the kept alarm, each of
    // the three bad dates is replaced and reported: the base becomes the current time, the until
    // duration becomes forever, and the snooze expiration is cleared.
    const AlarmList alarms = Read(File(R"(<alarm><name>no version</name></alarm>
                     <alarm version="x"/>
                     <alarm version="30"><name>bad original</name><datetime_original>soon</datetime_original></alarm>
                     <alarm version="30"><name>good</name>
                       <chronos><event_datetime_base>31 June 2024 10:00</event_datetime_base>
                         <duration type="until"><datetime>someday</datetime></duration>
                         <snooze_expiration>later</snooze_expiration></chronos></alarm>)"));
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0]->name, "good");
    EXPECT_EQ(alarms[0]->chronos.GetBase(), DT("2024-05-06 08:00")); // replaced by now
    EXPECT_EQ(alarms[0]->chronos.GetDurationType(), DTDuration::Forever);
    EXPECT_FALSE(alarms[0]->chronos.IsSnoozing());
    std::vector<int> ids;
    for (const auto& m : messages.messages)
        ids.push_back(m.stringId);
    EXPECT_EQ(ids, (std::vector<int>{Strings::kIncorrectSchema, Strings::kIncorrectSchema,
                                     Strings::kIncorrectSchema, Strings::kInvalidDateFormat,
                                     Strings::kInvalidDateFormat, Strings::kInvalidDateFormat}));
    // Message 3 is the first date message, the one for the impossible base date of 31 June.
    EXPECT_EQ(messages.messages[3].text, "31 June 2024 10:00 is an invalid date format.");
}

TEST_F(AlarmXml, WholeFileRejections) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"not XML", "<document_belvane version=\"10\">"},
        {"wrong root", "<?xml version=\"1.0\"?><alarms/>"},
        {"no version", "<document_belvane><alarms/></document_belvane>"},
        {"version 11", File("", "", "11")},
        {"version 0", File("", "", "0")},
        {"bad time window", File(R"(<alarm version="30"/><alarm version="30"><chronos><constraints>
                                   <time_restriction><begin>8 o'clock</begin><end>17:00</end></time_restriction>
                                   </constraints></chronos></alarm>)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AlarmList alarms = Read(c.text, false);
        EXPECT_TRUE(alarms.empty());
    }
    // Version 7 reads like 10, so a file from an earlier format is accepted.
    EXPECT_EQ(Read(File(R"(<alarm version="30"/>)", "", "7")).size(), 1u); // older versions read alike
}

TEST_F(AlarmXml, ScheduleElementRules) {
    SetNow("2024-05-06 08:00:00");
    // The raw string uses a ~( delimiter because the workdays value contains )" , which would end
    // a plain R"( string early. The repeat type parsecs is unknown and falls back to minutes.
    const AlarmList alarms = Read(File(
        R"~(<alarm version="30"><chronos>
             <event_datetime_base found_event="false">6 May 2024 10:00</event_datetime_base>
             <repeat magnitude="5" type="parsecs"/>
             <workdays value="only WORKDAYS (next workday)"/>
             <duration type="instances" number="4"/>
           </chronos></alarm>)~",
        "<work_weekdays><sat/></work_weekdays><non_workdays><non_workday>1 January 2025</non_workday>"
        "<non_workday>25 December 2024</non_workday><non_workday>bad</non_workday></non_workdays>"));
    ASSERT_EQ(alarms.size(), 1u);
    const Chronos& c = alarms[0]->chronos;
    EXPECT_FALSE(c.GetFoundEvent());
    EXPECT_EQ(c.GetRepeat(), (Interval{Interval::Minutes, 5}));
    EXPECT_EQ(c.GetWorkdayLimit(), DTOffset::OnlyWorkdaysNextWorkday);
    EXPECT_EQ(c.GetPostOffset(), DT("2024-05-06 10:00")); // no search: found_event is false
    EXPECT_EQ(c.GetNumber(), 4);
    auto& calendar = WorkdayCalendar::Instance();
    // Weekday 6 is Saturday and 1 is Monday. A work_weekdays list naming only sat makes Saturday
    // the only work weekday, so Monday stops being one.
    EXPECT_TRUE(calendar.IsWorkWeekday(6));
    EXPECT_FALSE(calendar.IsWorkWeekday(1));
    ASSERT_EQ(calendar.GetNonWorkdayCount(), 2u);
    // The non-workdays are sorted on reading. The entry "bad" is dropped, and it gives the single
    // message counted below.
    EXPECT_EQ(calendar.GetNonWorkday(0), DT("2024-12-25")); // put in order
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(AlarmXml, MissingApplicationIsReportedOnlyForLiveAlarms) {
    SetNow("2024-05-06 08:00:00");
    const TestSupport::TempDir program("belvane-xml-program"); // a path that exists
    const std::string existing = program.path().string();
    const std::string alarm =
        R"(<alarm version="30"%s><name>Run</name><chronos><duration type="forever"/></chronos>
                                 <run first_event="yes"><application>%s</application></run></alarm>)";
    // Each call fills the two %s holes in order, first the extra alarm attributes and then the
    // application path.
    const auto make = [&](const std::string& attributes, const std::string& app) {
        std::string s = alarm;
        s.replace(s.find("%s"), 2, attributes);
        s.replace(s.find("%s"), 2, app);
        return s;
    };
    const AlarmList alarms =
        Read(File(make("", "/no/such/program") + make("", "C:\\Program Files\\x.exe") +
                  make(" template=\"yes\"", "/no/such/program") + make("", existing) + make("", "firefox")));
    ASSERT_EQ(alarms.size(), 5u);
    // Of the five alarms, two raise the missing-application message. The template naming the same
    // missing path is not among them, and the first message names /no/such/program.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].stringId, Strings::kApplicationMissing);
    EXPECT_NE(messages.messages[0].text.find("Alarm \"Run\" specifies an application that does not exist:\n\n"
                                             "/no/such/program\n\n"),
              std::string::npos);
    EXPECT_EQ(alarms[0]->run.application, "/no/such/program"); // read all the same
}

TEST_F(AlarmXml, OlderRtfBytesAreStoredAsAscii) {
    SetNow("2024-05-06 08:00:00");
    AlarmList alarms;
    alarms.push_back(std::make_unique<CAlarm>());
    // The message_rtf holds the single byte 0xE9, which is not valid UTF-8 on its own.
    alarms[0]->message_rtf = "{\\rtf1 caf\xE9}";
    const std::string text = AlarmFile::BuildXml(alarms);
    // The writer turns the byte into the RTF hex escape \'e9, so the stored text is plain ASCII.
    EXPECT_NE(text.find("<![CDATA[{\\rtf1 caf\\'e9}]]>"), std::string::npos);
}

TEST_F(AlarmXml, StoreAndReadAFile) {
    SetNow("2024-05-06 08:00:00");
    const TestSupport::TempDir dir("belvane-xml");
    const std::string path = (dir / "alarms.alarm").string();
    AlarmList alarms;
    alarms.push_back(FullAlarm());
    std::string error;
    ASSERT_TRUE(AlarmFile::StoreAsXML(alarms, path, &error)) << error;
    AlarmList back;
    ASSERT_TRUE(AlarmFile::ReadFromXML(back, path, messages, &error)) << error;
    ASSERT_EQ(back.size(), 1u);
    ExpectSameAlarm(*alarms[0], *back[0]);

    // A failed read leaves the list as it was: it still holds the one alarm read before.
    EXPECT_FALSE(AlarmFile::ReadFromXML(back, (dir / "missing.alarm").string(), messages, &error));
    EXPECT_EQ(back.size(), 1u);
    // A folder that does not exist: every attempt fails at once when there is no wait.
    EXPECT_FALSE(AlarmFile::StoreAsXML(alarms, (dir / "no" / "x.alarm").string(), &error, {3, {}}));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

} // namespace

TEST_F(AlarmXml, ATimeWindowBoundThatIsNotATimeIsWrittenAsTheDefault) {
    SetNow("2024-05-06 08:00:00");
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    const COleDateTime ten = DT("1899-12-30 10:00");
    const COleDateTime noon = DT("1899-12-30 12:00");
    struct Case {
        COleDateTime begin, end;
        const char* wantBegin;
        const char* wantEnd;
    };
    // A begin that is not valid is written and read back as 08:00, an invalid end as 17:00, and a
    // null end also as 17:00. A valid bound, such as 10:00 or 12:00, is kept.
    for (const Case& test : {Case{bad, noon, "08:00", "12:00"}, Case{ten, bad, "10:00", "17:00"},
                             Case{bad, COleDateTime::Null(), "08:00", "17:00"}}) {
        AlarmList alarms;
        alarms.push_back(std::make_unique<CAlarm>());
        Chronos& c = alarms[0]->chronos;
        c.BeginChange();
        c.SetTimeRestriction(true);
        c.SetBegin(test.begin);
        c.SetEnd(test.end);
        c.EndChange();
        const std::string text = AlarmFile::BuildXml(alarms);
        const AlarmList back = Read(text);
        ASSERT_EQ(back.size(), 1u) << text;
        EXPECT_TRUE(back[0]->chronos.GetTimeRestriction());
        // FormatFileTime gives the hours and minutes as the file writes them, so each case's
        // expected text is compared directly.
        EXPECT_EQ(FormatFileTime(back[0]->chronos.GetBegin()), test.wantBegin);
        EXPECT_EQ(FormatFileTime(back[0]->chronos.GetEnd()), test.wantEnd);
    }
}
