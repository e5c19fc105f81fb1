/*
 * Builds legacy archive files byte by byte with ArchiveBuilder and checks what LegacyFile::Parse
 * makes of them. WriteDocument lays down the document header up to the alarm count. WriteAlarm and
 * WriteSchedule lay down one alarm record whose fields depend on its version, and NewClass
 * introduces the record's class before it. The Legacy fixture clears alarms and document before
 * each parse and collects progress reports; One wraps a single record in a version 10 document.
 * Parsing also changes the shared WorkdayCalendar instance, which several tests read back, and
 * converted alarms are checked by writing them to the XML alarm file and reading them back.
 */
#include "LegacyFile.h"
#include "AlarmFile.h"
#include "AlarmTestSupport.h"
#include "Rtf.h"

#include <functional>

namespace {

// The values a test alarm record holds; the writer below stores those its version has.
struct Record {
    std::string name = "Tea";
    std::string message = "Hot\nwater";
    std::string rtf = "{\\rtf1 tea}";
    // Holds seconds, so a record of version 14 or older, which loses them, reads back as 09:30.
    COleDateTime base = DT("2024-05-06 09:30:42");
    std::uint16_t repeatUnit = Interval::Days;
    std::int32_t repeatMagnitude = 1;
    std::uint16_t durationType = DTDuration::Forever;
    std::int32_t number = 3;
    // Used only by the writer's version 10 and later branches; the offset cases set both values.
    std::uint16_t offsetValue = 0, offsetField = 0;
    std::uint16_t snoozeMagnitude = 5, snoozeUnit = Interval::Minutes;
    std::string application = "/bin/true";
    COleDateTime original = DT("2024-05-06 10:15:42");
    std::int32_t originalStatus = 0;
    // Values a damaged or hand-made record may hold.
    std::int32_t baseStatus = 0;
    std::uint16_t timeRestriction = 0;
    // Dated on day zero of the OLE calendar so only the time of day counts. These are also the
    // 08:00 and 17:00 the reader reports using for bounds that are not valid.
    COleDateTime begin = DT("1899-12-30 08:00"), end = DT("1899-12-30 17:00");
    // Written as the status of each DateTime, so a test can mark one date invalid or null while
    // the others stay valid.
    std::int32_t beginStatus = 0, endStatus = 0;
    std::uint16_t workdayLimit = 0;
    std::int32_t untilStatus = 0;
    // Read as bottom-right, large, fade and a sound file. The values 13, 4, 7 and 3 fall outside
    // their enumerations and become center of screen, small, no animation and beep, without a
    // message.
    std::uint16_t position = 6, size = 2, animation = 1, mediaType = 2;
    // Read as a speech volume of 70. The reader raises 0 to 1 and lowers 250 to 100.
    std::uint8_t volume = 70;
};

// Writes the schedule part of a record. From version 19 it uses Interval items and a weekday bit
// mask, with the time window added from version 20. Older versions write per-day flags, the
// duration and then the repeat as separate words.
void WriteSchedule(ArchiveBuilder& b, std::uint16_t v, const Record& r) {
    if (v >= 19) {
        b.DateTime(r.base, r.baseStatus).Word(1).Interval(r.repeatUnit, r.repeatMagnitude);
        b.DWord(0x22).DWord(0).DWord(0); // Monday and Friday
        if (v >= 20) b.Word(r.timeRestriction).DateTime(r.begin, r.beginStatus).DateTime(r.end, r.endStatus);
        b.DateTime(r.base).Word(r.workdayLimit).Interval(Interval::Days, 0);
        // The until date is fixed and only its status varies. A test can therefore make just this
        // date not valid, which turns an Until duration into Forever with a message.
        b.Word(r.durationType).Int32(r.number).DateTime(DT("2030-01-01"), r.untilStatus);
        // An empty time with status 2, the same not-snoozing value the older layout writes after
        // its snooze settings.
        b.Interval(r.snoozeUnit, r.snoozeMagnitude).DateTime(COleDateTime(), 2);
        return;
    }
    b.DateTime(r.base, r.baseStatus);
    // Seven Int32 day flags, set at index 1 and index 5: the same days as the 0x22 mask above.
    for (int d = 0; d < 7; ++d)
        b.Int32(d == 1 || d == 5);
    for (int w = 0; w < 5; ++w)
        b.Int32(0);
    // Twelve month flags exist only after version 10.
    if (v > 10)
        for (int m = 0; m < 12; ++m)
            b.Int32(0);
    // Before version 10 one word holds the duration: 0xFFFF for Forever, else the count, so a
    // count above 65535 cannot be written.
    if (v < 10)
        b.Word(r.durationType == DTDuration::Forever ? 0xFFFF : static_cast<std::uint16_t>(r.number));
    else
        b.Word(r.durationType).Word(static_cast<std::uint16_t>(r.number)).DateTime(DT("2030-01-01"));
    b.Word(static_cast<std::uint16_t>(r.repeatMagnitude)).Word(r.repeatUnit);
    // Versions 10 to 14 store the offset as an unsigned magnitude that the reader negates:
    // offsetValue 2 with field 1 reads as Workdays -2. From version 15 the negated Int32 is
    // stored, so 3 with Hours reads as Hours -3.
    if (v >= 10 && v <= 14) b.Word(r.offsetValue).Word(r.offsetField);
    if (v >= 15) b.Int32(-static_cast<std::int32_t>(r.offsetValue)).Word(r.offsetField);
    if (v >= 18) b.Word(0);
    b.Word(10);
    if (v >= 9) b.Word(Interval::Minutes);
}

// Writes one alarm record of version v in field order: texts, schedule, run settings, event
// window, media, address lists, attachments, snooze state, original date, expiration and speech.
// Each field appears only from the version that holds it.
void WriteAlarm(ArchiveBuilder& b, std::uint16_t v, const Record& r) {
    // Version 3 records start with an extra word.
    if (v == 3) b.Word(0);
    // From version 15 two bytes precede the name. The decoding test overwrites them together with
    // the name and message.
    if (v >= 15) b.Byte(0).Byte(0);
    b.Ansi(r.name).Ansi(r.message);
    if (v >= 9) {
        // The rich text is a counted byte run that includes its trailing zero. Records before
        // version 9 have none, and the reader builds the rich text from the plain message instead.
        b.Count(r.rtf.size() + 1);
        for (const char c : r.rtf)
            b.Byte(static_cast<std::uint8_t>(c));
        b.Byte(0);
    }
    WriteSchedule(b, v, r);
    // From version 19 the snooze interval follows the schedule rather than the snooze state
    // further down.
    if (v >= 19) b.Interval(r.snoozeUnit, r.snoozeMagnitude);
    // Version 5 and older hold only the application. The reader sets the first-event flag when it
    // is non-empty and leaves the other run flags off.
    if (v <= 5) {
        b.Ansi(r.application);
    } else {
        // Run flags in the order first event, snooze event, snooze click, off click and run click.
        // Version 6 has the first, 12 adds three and 22 adds the last, as the version 12 and 30
        // checks show.
        b.Int32(1);
        if (v >= 12) b.Int32(1).Int32(0).Int32(1);
        if (v >= 22) b.Int32(1);
        b.Ansi(r.application);
    }
    // The run arguments, read back as run.arguments.
    b.Ansi("--now");
    b.Int32(1);                                  // display
    if (v >= 9) b.Word(r.position).Word(r.size); // bottom-right, large
    if (v >= 16) b.Byte(200);                    // transparency
    if (v >= 21) b.Word(r.animation).Int32(300); // fade, 300 ms
    if (v >= 22) b.Int32(1).Word(0);             // balloon
    // An Int32 code 1 reads as a beep in version 5. From version 17 the code is a word, with
    // r.mediaType 2 reading as a file. Frequency and duration exist from version 19; versions 17
    // and 18 read the defaults of 500 Hz and 250 ms.
    if (v <= 5)
        b.Int32(1).Ansi(""); // beep
    else if (v <= 16)
        b.Int32(2).Ansi("bell.wav");
    else {
        b.Word(r.mediaType);
        if (v >= 19) b.DWord(880).DWord(120);
        b.Ansi("bell.wav");
    }
    b.Int32(1); // repeat media
    // From version 13 three address lists follow: to with one entry, cc empty, and bc with a name
    // and an empty address, which prints as "Bob <>".
    if (v >= 13) {
        b.Count(1).Ansi("Ann").Ansi("ann@example.org");
        b.Count(0);
        b.Count(1).Ansi("Bob").Ansi("");
    }
    // One counted attachment path, from version 5.
    if (v >= 5) b.Count(1).Ansi("C:\\report.txt");
    // Up to version 18 the snooze magnitude, its unit from version 9, and the snooze time sit
    // here. A magnitude of 0 reads as 10 minutes, as it does in the version 19 interval.
    if (v <= 18) {
        b.Word(r.snoozeMagnitude);
        if (v >= 9) b.Word(r.snoozeUnit);
        b.DateTime(COleDateTime(), 2); // not snoozing
    }
    // From version 8 the original date is kept with a status. When it is absent or not valid it
    // reads as null.
    if (v >= 8) b.DateTime(r.original, r.originalStatus);
    if (v >= 13) b.Int32(1);
    // Expiration is an Interval from version 19 and a magnitude and unit word from 14 to 18,
    // reading as 3 hours. It is absent before 14, which reads as Days 0.
    if (v >= 19)
        b.Interval(Interval::Hours, 2);
    else if (v >= 14)
        b.Word(3).Word(Interval::Hours);
    // Speech text, voice and volume exist from version 23.
    if (v >= 23) b.Ansi("Tea time").Ansi("kal").Byte(r.volume);
}

// Writes the document header of version v up to the alarm count: version, placement or views, the
// font for versions 2 and 3, and the workday calendar.
void WriteDocument(ArchiveBuilder& b, std::uint16_t v, std::uint16_t alarmCount) {
    b.Word(v);
    // Versions up to 6 hold three words here; version 7 holds the same values as DWords.
    if (v <= 6) b.Word(44).Word(0).Word(1);
    if (v == 7) b.DWord(44).DWord(0).DWord(1);
    if (v <= 7) {
        // Placement values and the view's column widths, present only up to version 7. The reader
        // fills document.placement from them.
        b.Int32(-1).Int32(-1).Int32(-1).Int32(-1).Int32(10).Int32(20).Int32(610).Int32(420);
        b.Word(1).Count(2).Word(120).Word(80); // widths only
    } else {
        // From version 8 views are stored instead. The reader yields two views, the first with a
        // column of width 150 and alignment 2.
        b.Word(2);
        b.Word(1).Word(10).Word(0).Byte(0).Word(1).Word(1).Int32(150).Word(2).Count(1).Word(0);
        b.Word(1).Word(11);
    }
    if (v == 2 || v == 3) b.Int32(0).Ansi("Tahoma").Int32(-11).Int32(400).Byte(1);
    // From version 6 the calendar is a weekday mask plus counted non-workday dates, here one OLE
    // date. Versions 3 to 5 hold seven day flags (Tuesday to Saturday) and a date count of 0.
    // Versions 1 and 2 hold no calendar.
    if (v > 5)
        b.DWord(0x7C).Count(1).Double(DT("2024-12-25").GetOleDate()).Int32(0).DWord(0);
    else if (v >= 3) {
        for (int d = 0; d < 7; ++d)
            b.Int32(d >= 2 && d <= 6);
        b.Count(0);
    }
    // The number of object entries that follow; a null object counts as one of them.
    b.Word(alarmCount);
}

class Legacy : public AlarmTest {
protected:
    // Clears alarms and document so each call starts empty. progress is not cleared, so reports
    // pile up across calls until a test clears them.
    bool Parse(const ArchiveBuilder& b, std::string* error = nullptr) {
        alarms.clear();
        document = {};
        return LegacyFile::Parse(b.Bytes().data(), b.Bytes().size(), alarms, document, messages, error,
                                 [this](int done, int total) { progress.emplace_back(done, total); });
    }
    // A document of version 10 holding one alarm record of version v.
    const CAlarm& One(std::uint16_t v, const Record& r = {}) {
        // A version 10 document is not converted, so One leaves progress empty.
        ArchiveBuilder b;
        WriteDocument(b, 10, 1);
        // Introduces the alarm class with schema v, which sets the version the record is read as.
        b.NewClass(v);
        WriteAlarm(b, v, r);
        std::string error;
        EXPECT_TRUE(Parse(b, &error)) << "version " << v << ": " << error;
        EXPECT_EQ(alarms.size(), 1u);
        // Returned when parsing fails so callers still get a reference. A reference into alarms is
        // used before the next Parse, which clears the list.
        static const CAlarm empty;
        return alarms.empty() ? empty : *alarms[0];
    }

    AlarmList alarms;
    LegacyDocument document;
    std::vector<std::pair<int, int>> progress;
};

TEST_F(Legacy, CurrentRecordReadsEveryField) {
    SetNow("2024-05-06 08:00");
    const CAlarm& a = One(30);
    EXPECT_EQ(a.name, "Tea");
    EXPECT_EQ(a.message, "Hot\nwater");
    EXPECT_EQ(a.message_rtf, "{\\rtf1 tea}");
    EXPECT_EQ(a.chronos.GetBase(), DT("2024-05-06 09:30:42"));
    EXPECT_TRUE(a.chronos.GetWeekday(1) && a.chronos.GetWeekday(5) && !a.chronos.GetWeekday(2));
    EXPECT_EQ(a.chronos.GetDurationType(), DTDuration::Forever);
    EXPECT_EQ(a.chronos.GetUntil(), DT("2030-01-01"));
    EXPECT_FALSE(a.chronos.IsSnoozing());
    EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 5}));
    EXPECT_TRUE(a.run.first_event && a.run.snooze_event && !a.run.snooze_click && a.run.off_click &&
                a.run.run_click);
    EXPECT_EQ(a.run.application, "/bin/true");
    EXPECT_EQ(a.run.arguments, "--now");
    EXPECT_EQ(a.event_window.position, CAlarm::PositionBottomRight);
    EXPECT_EQ(a.event_window.size, CAlarm::SizeLarge);
    EXPECT_EQ(a.event_window.transparency, 200);
    EXPECT_EQ(a.event_window.animation_type, CAlarm::AnimationFade);
    EXPECT_EQ(a.event_window.animation_duration_ms, 300u);
    EXPECT_TRUE(a.balloon_display);
    EXPECT_EQ(a.media, (CAlarm::MediaSettings{CAlarm::MediaFile, "bell.wav", true, 880, 120}));
    EXPECT_EQ(a.addresslist_to.ToText(), "Ann <ann@example.org>");
    EXPECT_TRUE(a.addresslist_cc.empty());
    EXPECT_EQ(a.addresslist_bc.ToText(), "Bob <>");
    EXPECT_EQ(a.attachments, std::vector<std::string>{"C:\\report.txt"});
    EXPECT_EQ(a.datetime_original, DT("2024-05-06 10:15:42"));
    EXPECT_TRUE(a.delete_when_inactive);
    EXPECT_EQ(a.expiration, (Interval{Interval::Hours, 2}));
    EXPECT_EQ(a.speech, (CAlarm::SpeechSettings{"Tea time", "kal", 70}));
    EXPECT_EQ(document.version, 10);
    EXPECT_FALSE(document.converted);
    // Version 10 needs no conversion, so no progress is reported.
    EXPECT_TRUE(progress.empty());
    ASSERT_EQ(document.views.size(), 2u);
    EXPECT_EQ(document.views[0].second.columns.at(0).width, 150);
    EXPECT_EQ(document.views[0].second.columns.at(0).alignment, 2);
    // The single date in the header's calendar list.
    EXPECT_EQ(WorkdayCalendar::Instance().GetNonWorkdayCount(), 1u);
    EXPECT_TRUE(WorkdayCalendar::Instance().IsWorkWeekday(6)); // mask 0x7C: Tuesday to Saturday
    EXPECT_FALSE(WorkdayCalendar::Instance().IsWorkWeekday(1));
}

TEST_F(Legacy, VersionGates) {
    SetNow("2024-05-06 08:00");
    struct Case {
        std::uint16_t v;
        std::function<void(Record&)> record;
        std::function<void(const CAlarm&)> check;
    };
    const auto noChange = [](Record&) {};
    const Case cases[] = {
        {5, noChange,
         [](const CAlarm& a) {
             EXPECT_TRUE(a.run.first_event);
             EXPECT_FALSE(a.run.snooze_event || a.run.snooze_click || a.run.off_click || a.run.run_click);
             EXPECT_EQ(a.media.type, CAlarm::MediaBeep);
             EXPECT_EQ(a.message_rtf, PlainTextToRtf("Hot\nwater"));
             EXPECT_EQ(a.event_window.position, CAlarm::PositionDefault);
             EXPECT_EQ(a.datetime_original, COleDateTime::Null());
             EXPECT_EQ(a.expiration, (Interval{Interval::Days, 0}));
             EXPECT_EQ(a.chronos.GetDurationType(), DTDuration::Forever);
             EXPECT_EQ(a.chronos.GetBase(), DT("2024-05-06 09:30")); // v14 and older: no seconds
         }},
        {5, [](Record& r) { r.application = ""; }, [](const CAlarm& a) { EXPECT_FALSE(a.run.first_event); }},
        {12, noChange,
         [](const CAlarm& a) {
             EXPECT_EQ(a.datetime_original, DT("2024-05-06 10:15"));
             EXPECT_TRUE(a.run.snooze_event && a.run.off_click && !a.run.run_click);
             EXPECT_EQ(a.chronos.GetDurationType(), DTDuration::Forever);
             EXPECT_EQ(a.event_window.transparency, 255);
         }},
        {15, noChange, [](const CAlarm& a) { EXPECT_EQ(a.datetime_original, DT("2024-05-06 10:15:42")); }},
        {14, [](Record& r) { r.offsetValue = 2, r.offsetField = 1; },
         [](const CAlarm& a) {
             EXPECT_EQ(a.chronos.GetOffset(), (Interval{Interval::Workdays, -2}));
         }},
        {16, [](Record& r) { r.offsetValue = 3, r.offsetField = Interval::Hours; },
         [](const CAlarm& a) {
             EXPECT_EQ(a.chronos.GetOffset(), (Interval{Interval::Hours, -3}));
         }},
        {17, noChange,
         [](const CAlarm& a) {
             EXPECT_EQ(a.media.frequency_hz, 500u);
             EXPECT_EQ(a.media.duration_ms, 250u);
             EXPECT_EQ(a.media.type, CAlarm::MediaFile);
         }},
        {18, [](Record& r) { r.snoozeMagnitude = 0; },
         [](const CAlarm& a) {
             EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 10}));
             EXPECT_EQ(a.expiration, (Interval{Interval::Hours, 3}));
         }},
        {19, noChange, [](const CAlarm& a) { EXPECT_EQ(a.media.frequency_hz, 880u); }},
        {19, [](Record& r) { r.snoozeMagnitude = 0; },
         [](const CAlarm& a) {
             EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 10}));
         }},
        {25, [](Record& r) { r.number = 0, r.durationType = DTDuration::Instances; },
         [](const CAlarm& a) { EXPECT_FALSE(a.chronos.Repeats()); }},
        {9, [](Record& r) { r.durationType = DTDuration::Instances, r.number = 4; },
         [](const CAlarm& a) {
             EXPECT_EQ(a.chronos.GetDurationType(), DTDuration::Instances);
             EXPECT_EQ(a.chronos.GetNumber(), 4);
             EXPECT_EQ(a.message_rtf, "{\\rtf1 tea}");
         }},
        {3, noChange, [](const CAlarm& a) { EXPECT_EQ(a.name, "Tea"); }},
        {30, [](Record& r) { r.originalStatus = COleDateTime::invalid; },
         [](const CAlarm& a) { EXPECT_EQ(a.datetime_original, COleDateTime::Null()); }},
    };
    // Each case starts from the default Record, changes it, then checks the alarm read from a
    // record of version c.v. Messages are not checked here.
    for (const Case& c : cases) {
        SCOPED_TRACE("alarm version " + std::to_string(c.v));
        Record r;
        c.record(r);
        c.check(One(c.v, r));
    }
}

TEST_F(Legacy, ValuesAnAlarmFileCannotHoldAreReplaced) {
    // What the reader accepts is written to the alarm file on conversion; every
    // value must read back the same from there. Replacements that change what
    // the alarm does are reported; the others follow the alarm file's own
    // reading rules (unknown keywords and units) silently.
    SetNow("2024-05-06 08:00");
    struct Case {
        const char* name;
        std::uint16_t v;
        std::function<void(Record&)> record;
        std::function<void(const CAlarm&)> check;
        const char* reported; // the message, or none
    };
    const Case cases[] = {
        {"a time window's begin that is not valid", 30,
         [](Record& r) {
             r.timeRestriction = 1, r.end = DT("1899-12-30 17:30"), r.beginStatus = COleDateTime::invalid;
         },
         [](const CAlarm& a) {
             EXPECT_TRUE(a.chronos.GetTimeRestriction());
             EXPECT_EQ(a.chronos.GetBegin(), DT("1899-12-30 08:00"));
             EXPECT_EQ(a.chronos.GetEnd(), DT("1899-12-30 17:30"));
         },
         "Alarm \"Tea\": the time window's begin time is not valid; 08:00 is used instead."},
        {"a time window's end that is null", 20,
         [](Record& r) {
             r.timeRestriction = 1, r.begin = DT("1899-12-30 08:30"), r.endStatus = COleDateTime::null;
         },
         [](const CAlarm& a) {
             EXPECT_EQ(a.chronos.GetBegin(), DT("1899-12-30 08:30"));
             EXPECT_EQ(a.chronos.GetEnd(), DT("1899-12-30 17:00"));
         },
         "Alarm \"Tea\": the time window's end time is not valid; 17:00 is used instead."},
        {"an unused time window with bounds that are not valid", 30,
         [](Record& r) { r.beginStatus = r.endStatus = COleDateTime::invalid; },
         [](const CAlarm& a) {
             EXPECT_FALSE(a.chronos.GetTimeRestriction());
             EXPECT_EQ(a.chronos.GetBegin(), DT("1899-12-30 08:00"));
             EXPECT_EQ(a.chronos.GetEnd(), DT("1899-12-30 17:00"));
         },
         nullptr},
        {"an event date that is not valid", 30, [](Record& r) { r.baseStatus = COleDateTime::invalid; },
         [](const CAlarm& a) { EXPECT_EQ(a.chronos.GetBase(), DT("2024-05-06 08:00")); },
         "Alarm \"Tea\": the event date is not valid; the current time is used instead."},
        {"an event date after the year 9999", 12,
         [](Record& r) {
             // Two days past the last serial day, beyond the year 9999, so the reader puts in the
             // current time of 08:00 and reports it.
             r.base = COleDateTime::FromSerialSeconds((COleDateTime::kLastSerialDay + 2) * 86400);
         },
         [](const CAlarm& a) { EXPECT_EQ(a.chronos.GetBase(), DT("2024-05-06 08:00")); },
         "Alarm \"Tea\": the event date is not valid; the current time is used instead."},
        {"an until date that is not valid", 30,
         [](Record& r) { r.durationType = DTDuration::Until, r.untilStatus = COleDateTime::invalid; },
         [](const CAlarm& a) { EXPECT_EQ(a.chronos.GetDurationType(), DTDuration::Forever); },
         "Alarm \"Tea\": the last date of the repetition is not valid; it repeats for ever instead."},
        {"numbers outside their enumerations", 30,
         [](Record& r) {
             // Each number lies outside its enumeration. The reader picks a default without a
             // message: any day, no duration, a Minutes repeat and a Minutes snooze keeping
             // magnitude 5.
             r.workdayLimit = 7, r.durationType = 9, r.repeatUnit = 12, r.snoozeUnit = 40;
             r.position = 13, r.size = 4, r.animation = 7, r.mediaType = 3;
         },
         [](const CAlarm& a) {
             EXPECT_EQ(a.chronos.GetWorkdayLimit(), DTOffset::AnyDay);
             EXPECT_EQ(a.chronos.GetDurationType(), DTDuration::DurationNone);
             EXPECT_EQ(a.chronos.GetRepeat(), (Interval{Interval::Minutes, 1}));
             EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 5}));
             EXPECT_EQ(a.event_window.position, CAlarm::PositionCenterOfScreen);
             EXPECT_EQ(a.event_window.size, CAlarm::SizeSmall);
             EXPECT_EQ(a.event_window.animation_type, CAlarm::AnimationNone);
             EXPECT_EQ(a.media.type, CAlarm::MediaBeep);
         },
         nullptr},
        {"a snooze unit outside the enumeration", 12, [](Record& r) { r.snoozeUnit = 99; },
         [](const CAlarm& a) {
             EXPECT_EQ(a.snooze_recent, (Interval{Interval::Minutes, 5}));
         },
         nullptr},
        {"a volume of 0", 30, [](Record& r) { r.volume = 0; },
         [](const CAlarm& a) { EXPECT_EQ(a.speech.volume, 1); }, nullptr},
        {"a volume of 250", 30, [](Record& r) { r.volume = 250; },
         [](const CAlarm& a) { EXPECT_EQ(a.speech.volume, 100); }, nullptr},
        {"a NUL character in a text", 30,
         [](Record& r) { r.application = std::string("/bin/true\0--x", 14); },
         [](const CAlarm& a) { EXPECT_EQ(a.run.application, "/bin/true"); }, nullptr},
        {"no rich text beside a message", 30, [](Record& r) { r.rtf = ""; },
         [](const CAlarm& a) { EXPECT_EQ(a.message_rtf, PlainTextToRtf("Hot\nwater")); }, nullptr},
        {"a negative count (only a hand-made file holds one)", 30,
         [](Record& r) { r.durationType = DTDuration::Instances, r.number = -3; },
         [](const CAlarm& a) { EXPECT_EQ(a.chronos.GetNumber(), -3); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One does not clear messages, and each case expects exactly one message or none.
        messages.messages.clear();
        Record r;
        c.record(r);
        const CAlarm& a = One(c.v, r);
        c.check(a);
        if (c.reported) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].stringId, Strings::kInvalidValueReplaced);
            EXPECT_EQ(messages.messages[0].text, c.reported);
        } else {
            // The streamed text is built only when the check fails, that is when messages is not
            // empty, so messages[0] exists then.
            EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
        }
        // The alarm as replaced must read back the same from the alarm file.
        ExpectFileRoundTrip(alarms);
    }
}

TEST_F(Legacy, DocumentVersions) {
    for (std::uint16_t v = 1; v <= 10; ++v) {
        SCOPED_TRACE("document version " + std::to_string(v));
        // Sunday is made a workday before each parse. The version 1 and 2 check that it is off
        // therefore shows that parsing replaced the calendar.
        WorkdayCalendar::Instance().SetWorkWeekday(0, true);
        ArchiveBuilder b;
        WriteDocument(b, v, 2);
        // Two version 30 records: the second refers back to the class by tag instead of
        // introducing it again.
        b.NewClass(30);
        WriteAlarm(b, 30, {});
        b.Word(0x8001); // the class introduced above
        WriteAlarm(b, 30, {});
        std::string error;
        ASSERT_TRUE(Parse(b, &error)) << error;
        EXPECT_EQ(alarms.size(), 2u);
        // Versions before 10 are converted and report progress twice for the two alarms; version
        // 10 reports none.
        EXPECT_EQ(document.converted, v < 10);
        EXPECT_EQ(progress.size(), v < 10 ? 2u : 0u);
        EXPECT_EQ(document.placement.has_value(), v <= 7);
        EXPECT_EQ(document.font.has_value(), v == 2 || v == 3);
        const auto& calendar = WorkdayCalendar::Instance();
        if (v <= 2) {
            EXPECT_FALSE(calendar.IsWorkWeekday(0));
            EXPECT_TRUE(calendar.IsWorkWeekday(1) && calendar.IsWorkWeekday(5));
        } else if (v <= 5) {
            EXPECT_TRUE(calendar.IsWorkWeekday(6));
            EXPECT_FALSE(calendar.IsWorkWeekday(1));
        }
        // Parse does not clear progress, so each version clears it.
        progress.clear();
    }
}

TEST_F(Legacy, DamagedFilesAreRejectedWhole) {
    struct Case {
        const char* name;
        std::function<void(ArchiveBuilder&)> build;
    };
    // Builds a version 10 document announcing two alarms with one valid record. A nonzero schema
    // introduces a second class of that schema with no record after it; 0 ends the file after the
    // first record.
    const auto docWith = [](std::uint16_t schema) {
        return [schema](ArchiveBuilder& b) {
            WriteDocument(b, 10, 2);
            b.NewClass(30);
            WriteAlarm(b, 30, {});
            if (schema == 0) return;
            b.NewClass(schema);
        };
    };
    const Case cases[] = {
        {"document version 11", [](ArchiveBuilder& b) { WriteDocument(b, 11, 0); }},
        {"document version 0", [](ArchiveBuilder& b) { b.Word(0); }},
        {"alarm version 31", docWith(31)},
        {"alarm version 2", docWith(2)},
        {"file ends early", docWith(0)},
        {"unknown class",
         [](ArchiveBuilder& b) {
             WriteDocument(b, 10, 1);
             // A class name the reader does not know.
             b.NewClass(30, "CWidget");
         }},
        {"class never introduced",
         [](ArchiveBuilder& b) {
             WriteDocument(b, 10, 1);
             // A class tag for which no class was introduced.
             b.Word(0x8005);
         }},
        {"object reference",
         [](ArchiveBuilder& b) {
             WriteDocument(b, 10, 2);
             b.NewClass(30);
             WriteAlarm(b, 30, {});
             // A word the test names an object reference, in place of a second record.
             b.Word(2);
         }},
        {"view version 2", [](ArchiveBuilder& b) { b.Word(10).Word(1).Word(2); }},
        {"list block 9", [](ArchiveBuilder& b) { b.Word(10).Word(1).Word(1).Word(9); }},
        {"huge count",
         [](ArchiveBuilder& b) { b.Word(10).Word(1).Word(1).Word(1).Word(0xFFFF).DWord(0xFFFFFFF0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveBuilder b;
        c.build(b);
        messages.messages.clear();
        // Rejection is whole: even a valid first record is not kept, and exactly one message is
        // reported.
        EXPECT_FALSE(Parse(b));
        EXPECT_TRUE(alarms.empty());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Unexpected file format.");
    }
}

TEST_F(Legacy, NullObjectsAreSkippedAndStringsDecoded) {
    SetNow("2024-05-06 08:00");
    ArchiveBuilder b;
    WriteDocument(b, 10, 2);
    // A null object takes one of the two announced entries and yields no alarm.
    b.Word(0); // a null object
    b.NewClass(30);
    // A UTF-16 name, a Windows-1252 message.
    ArchiveBuilder record;
    Record r;
    WriteAlarm(record, 30, r);
    std::vector<std::uint8_t> bytes = record.Bytes();
    // These replace the record's first bytes: the two bytes of version 15 and later, then a UTF-16
    // name and a Windows-1252 message.
    b.Byte(0).Byte(0).Wide(u"\u65e5\u672c").Ansi("caf\xE9 \x80");
    // The rest of the record after name and message.
    const std::size_t skip = 2 + 1 + r.name.size() + 1 + r.message.size();
    b.Raw(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(skip), bytes.end()));
    std::string error;
    ASSERT_TRUE(Parse(b, &error)) << error;
    ASSERT_EQ(alarms.size(), 1u);
    // The UTF-16 name comes back as UTF-8, three bytes per character.
    EXPECT_EQ(alarms[0]->name, "\xE6\x97\xA5\xE6\x9C\xAC");
    // The Windows-1252 bytes become UTF-8: 0xE9 turns into two bytes and 0x80 into three.
    EXPECT_EQ(alarms[0]->message, "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(Legacy, ConvertedDocumentKeepsEveryValue) {
    SetNow("2024-05-06 08:00");
    // The alarm file keeps minutes: these times have no seconds to lose.
    Record r;
    r.base = DT("2024-05-06 09:30");
    r.original = DT("2024-05-06 10:15");
    ArchiveBuilder b;
    WriteDocument(b, 10, 3);
    b.NewClass(30);
    WriteAlarm(b, 30, r);
    // Records of version 12 and 22 follow, so values the reader fills in for their missing fields
    // must also survive the round trip.
    for (std::uint16_t v : {12, 22}) {
        b.NewClass(v);
        WriteAlarm(b, v, r);
    }
    ASSERT_TRUE(Parse(b));
    ASSERT_EQ(alarms.size(), 3u);
    // Attachments are kept with the e-mail only; a version 12 alarm has no recipients.
    ASSERT_EQ(alarms[1]->CountRecipients(), 0u);
    // Without this, record 1 would keep attachments that its round-tripped copy loses.
    alarms[1]->attachments.clear();
    const std::string xml = AlarmFile::BuildXml(alarms);
    AlarmList back;
    ASSERT_TRUE(AlarmFile::ParseXml(back, xml.data(), xml.size(), messages));
    ASSERT_EQ(back.size(), alarms.size());
    // Each converted alarm must equal its copy read back from the XML.
    for (std::size_t i = 0; i < back.size(); ++i)
        ExpectSameAlarm(*alarms[i], *back[i], "converted " + std::to_string(i));
}

} // namespace
