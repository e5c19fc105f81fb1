/*
 * Reads the older binary alarm archive field by field through CArchiveReader. Which fields exist
 * depends on the document or alarm version, so the reads must follow the file's exact order. Read
 * loads the bytes, and Parse turns any exception into a false result. ReadDocument reads window
 * placement, list views, font and workday calendar before the alarms, and reads each alarm through
 * ReadAlarm and ReadSchedule. Values the model cannot take pass through a Repairs object, which
 * either reports the replacement or logs it. Alarms appended before a failure are removed again.
 */
#include "LegacyFile.h"

#include "AsciiText.h"
#include "CArchiveReader.h"
#include "ChronosXml.h"
#include "DateOps.h"
#include "MyLog.h"
#include "Rtf.h"
#include "UserMessages.h"
#include "WaitCursor.h"
#include "WorkdayCalendar.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace LegacyFile {

namespace {

// An invalid date-time passes through untouched; ZeroSeconds only ever sees valid ones.
COleDateTime TruncateSeconds(const COleDateTime& t) {
    return t.IsValid() ? ZeroSeconds(t) : t;
}

// Bit d of the mask sets weekday d, so only the low seven bits matter.
void SetWeekdayFlags(std::uint32_t mask) {
    for (int d = 0; d < 7; ++d)
        WorkdayCalendar::Instance().SetWorkWeekday(d, (mask >> d) & 1u);
}

LegacyListBlock ReadListBlock(CArchiveReader& ar) {
    LegacyListBlock block;
    block.version = ar.Word();
    // Versions 0 and 9 are refused. Versions above 10 read nothing after the version word and
    // leave columns and order empty.
    if (block.version == 0 || block.version == 9)
        throw ArchiveError(ArchiveError::BadSchema, "list block version " + std::to_string(block.version));
    if (block.version <= 8) {
        for (const std::uint16_t width : ar.WordArray())
            block.columns.push_back({width, 1});
    } else if (block.version == 10) {
        // A word and a byte in front of the column count are skipped unread.
        ar.Word();
        ar.Byte();
        const std::uint16_t count = ar.Word();
        for (std::uint16_t i = 0; i < count; ++i) {
            // Each column record starts with a tag word that must be 1.
            if (ar.Word() != 1) throw ArchiveError(ArchiveError::BadSchema, "list column record");
            const std::int32_t width = ar.Int32();
            std::uint16_t alignment = ar.Word();
            // An alignment outside 1 to 3 becomes 1 (left).
            if (alignment < 1 || alignment > 3) alignment = 1;
            block.columns.push_back({width, alignment});
        }
        block.order = ar.WordArray();
    }
    return block;
}

// Values the alarm file cannot hold, replaced as its reader would replace
// them: those the user must know of are reported, the others logged.
class Repairs {
public:
    // m_name refers to the caller's string, so that string must outlive this object; ReadAlarm
    // creates one only after the alarm's name is read.
    Repairs(IMessageSink& messages, const std::string& alarmName) : m_messages(messages), m_name(alarmName) {}

    // "Alarm "Tea": <what> is not valid; <instead> instead."
    void Report(const std::string& what, const std::string& instead) {
        const std::string text =
            "Alarm \"" + m_name + "\": " + what + " is not valid; " + instead + " instead.";
        Brask::LogPrintf("\t%s", text.c_str());
        m_messages.Show({Strings::kInvalidValueReplaced, text, MessageIcon::Warning});
    }
    // A number outside its enumeration reads as the alarm file reads an unknown keyword.
    template <typename E>
    E Enumerated(std::int64_t value, std::int64_t count, E fallback, const char* field) {
        // Unknown enumeration values are only logged and, unlike Report, never shown to the user.
        if (value >= 0 && value < count) return static_cast<E>(value);
        Brask::LogPrintf("\tAlarm \"%s\": %s %lld is unknown; the default is used.", m_name.c_str(), field,
                         static_cast<long long>(value));
        return fallback;
    }
    // An unknown unit is minutes, as an unknown unit name in the alarm file.
    Interval Unit(Interval interval, const char* field) {
        // Eight units, 0 to 7, are known.
        interval.type = Enumerated(interval.type, 8, Interval::Minutes, field);
        return interval;
    }

private:
    IMessageSink& m_messages;
    const std::string& m_name;
};

// A date-time of the schedule that has no text form gets the alarm file's replacement.
COleDateTime ValidBase(const COleDateTime& t, Repairs& repairs) {
    // The replacement is the moment of reading, so two loads of the same file can give different
    // bases.
    if (t.IsValid()) return t;
    repairs.Report("the event date", "the current time is used");
    return COleDateTime::GetCurrentTime();
}

// A time-window bound that the alarm file could not hold gets the default
// bound; the user hears of it when the window is in use.
COleDateTime ValidBound(const COleDateTime& t, const char* which, const char* fallback, bool inUse,
                        Repairs& repairs) {
    if (t.IsValid()) return t;
    if (inUse)
        repairs.Report(std::string("the time window's ") + which + " time",
                       std::string(fallback) + " is used");
    COleDateTime bound;
    // The fallback text supplies both numbers. For "08:00", stoi stops at the colon and gives 8,
    // and the text from index 3, "00", gives 0 minutes.
    bound.SetTime(std::stoi(fallback), std::stoi(fallback + 3), 0);
    return bound;
}

void ReadSchedule(CArchiveReader& ar, std::uint16_t v, Chronos& c, Repairs& repairs) {
    // Version 19 and later keep the schedule as one block of packed bit masks and whole intervals,
    // then return. The code after this block reads the older layouts.
    if (v >= 19) {
        c.SetBase(ValidBase(ar.DateTime(), repairs));
        c.SetFoundEvent(ar.Word() != 0);
        c.SetRepeat(repairs.Unit(ar.ReadInterval(), "repetition unit"));
        const std::uint32_t weekdays = ar.DWord();
        const std::uint32_t months = ar.DWord();
        const std::uint32_t weeks = ar.DWord();
        // Seven weekday bits, twelve month bits and five week-of-month bits, bit 0 first in each
        // mask.
        for (int i = 0; i < 7; ++i)
            c.SetWeekday(i, (weekdays >> i) & 1u);
        for (int i = 0; i < 12; ++i)
            c.SetMonth(i, (months >> i) & 1u);
        for (int i = 0; i < 5; ++i)
            c.SetWeekOfMonth(i, (weeks >> i) & 1u);
        if (v >= 20) {
            // The restriction flag is set first because it decides whether an invalid bound is
            // reported.
            c.SetTimeRestriction(ar.Word() != 0);
            c.SetBegin(ValidBound(ar.DateTime(), "begin", "08:00", c.GetTimeRestriction(), repairs));
            c.SetEnd(ValidBound(ar.DateTime(), "end", "17:00", c.GetTimeRestriction(), repairs));
        }
        c.SetPostOffset(ar.DateTime());
        c.SetWorkdayLimit(repairs.Enumerated(ar.Word(), 5, DTOffset::AnyDay, "workday limit"));
        c.SetOffset(repairs.Unit(ar.ReadInterval(), "offset unit"));
        // Runs only after the base, workday limit and offset are in place.
        c.CalcPostOffset();
        const auto type = repairs.Enumerated(ar.Word(), 4, DTDuration::DurationNone, "duration type");
        const std::int32_t number = ar.Int32();
        c.SetDuration(type, number, ar.DateTime());
        // A stored number of zero turns the duration off, whatever type was stored.
        if (number == 0) c.SetNone();
        c.SetSnoozeInterval(repairs.Unit(ar.ReadInterval(), "snooze unit"));
        COleDateTime expiration = ar.DateTime();
        // An invalid expiration is stored as the null date-time rather than as an invalid one.
        if (!expiration.IsValid()) expiration = COleDateTime::Null();
        c.SetSnoozeExpiration(expiration);
        return;
    }

    const COleDateTime base = ValidBase(ar.DateTime(), repairs);
    // Versions up to 14 drop the seconds from the base time.
    c.SetBase(v <= 14 ? TruncateSeconds(base) : base);
    for (int i = 0; i < 7; ++i)
        c.SetWeekday(i, ar.Int32() != 0);
    for (int i = 0; i < 5; ++i)
        c.SetWeekOfMonth(i, ar.Int32() != 0);
    // Month flags exist only after version 10; version 10 itself has none.
    if (v > 10)
        for (int i = 0; i < 12; ++i)
            c.SetMonth(i, ar.Int32() != 0);

    if (v < 10) {
        // One count: 0 none, 65535 forever, else that many instances.
        const std::uint16_t count = ar.Word();
        // All three cases start the duration today, the date the file is read.
        const COleDateTime today = DateOf(COleDateTime::GetCurrentTime());
        if (count == 0)
            c.SetDuration(DTDuration::DurationNone, 1, today);
        else if (count == 0xFFFF)
            c.SetDuration(DTDuration::Forever, 1, today);
        else
            c.SetDuration(DTDuration::Instances, count, today);
    } else {
        const auto type = repairs.Enumerated(ar.Word(), 4, DTDuration::DurationNone, "duration type");
        // In this layout the number is a 16-bit word, unlike the 32-bit number of the newer
        // layout.
        const std::uint16_t number = ar.Word();
        c.SetDuration(type, number, ar.DateTime());
    }

    // The magnitude comes before the unit in the file. Reading it into its own variable keeps that
    // order, which the unspecified evaluation order of constructor arguments would not.
    const std::uint16_t magnitude = ar.Word();
    c.SetRepeat(
        repairs.Unit(Interval(static_cast<Interval::EInterval>(ar.Word()), magnitude), "repetition unit"));

    // Versions 10 to 14 store the offset as a positive count of days or workdays before the event,
    // hence the negation: a stored 3 with the workday flag becomes -3 workdays.
    if (v >= 10 && v <= 14) {
        const std::uint16_t value = ar.Word();
        const bool workdays = ar.Word() != 0;
        c.SetOffset(
            Interval(workdays ? Interval::Workdays : Interval::Days, -static_cast<std::int32_t>(value)));
    } else if (v >= 15) {
        const std::int32_t offset = ar.Int32();
        const std::uint16_t field = ar.Word();
        // Version 15 keeps only a workday flag in this word; from version 16 on it holds the full
        // unit.
        const auto unit = v <= 15 ? (field ? Interval::Workdays : Interval::Days)
                                  : repairs.Enumerated(field, 8, Interval::Minutes, "offset unit");
        c.SetOffset(Interval(unit, offset));
    }
    // Versions before 18 store no workday limit.
    if (v >= 18) c.SetWorkdayLimit(repairs.Enumerated(ar.Word(), 5, DTOffset::AnyDay, "workday limit"));
    // The older layouts keep no found-event flag, so every such schedule is marked found.
    c.SetFoundEvent(true);
    c.CalcPostOffset();

    // Magnitude first, then unit. Before version 9 there is no unit word and minutes are assumed.
    const std::uint16_t snooze = ar.Word();
    const auto snoozeUnit =
        v >= 9 ? repairs.Enumerated(ar.Word(), 8, Interval::Minutes, "snooze unit") : Interval::Minutes;
    c.SetSnoozeInterval(Interval(snoozeUnit, snooze));
}

// The end date of an "until" repetition that the alarm file could not hold:
// its reader would repeat for ever.
void RepairUntil(Chronos& c, Repairs& repairs) {
    // Only an Until duration with an invalid end date is changed.
    if (c.GetDurationType() != DTDuration::Until || c.GetUntil().IsValid()) return;
    repairs.Report("the last date of the repetition", "it repeats for ever");
    c.SetForever();
}

} // namespace

void ReadCalendar(CArchiveReader& ar, std::uint16_t d) {
    WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    std::vector<COleDateTime> dates;
    // Document versions above 5 pack the work weekdays into one mask, and versions 3 to 5 store
    // seven 32-bit flags. Earlier versions store no calendar, so nothing is read and Monday to
    // Friday apply with no extra non-workdays.
    if (d > 5) {
        SetWeekdayFlags(ar.DWord());
        dates = ar.DateArray();
    } else if (d >= 3) {
        for (int i = 0; i < 7; ++i)
            calendar.SetWorkWeekday(i, ar.Int32() != 0);
        dates = ar.DateArray();
    } else {
        SetWeekdayFlags(0x3E); // Monday to Friday
    }
    // Invalid dates are dropped and the rest cut to their date before the list is handed over.
    // RecalcAll comes last, so it sees both the new weekdays and the new dates.
    std::erase_if(dates, [](const COleDateTime& t) { return !t.IsValid(); });
    for (COleDateTime& t : dates)
        t = DateOf(t);
    SetNonWorkdays(std::move(dates));
    calendar.RecalcAll();
}

void ReadAlarm(CArchiveReader& ar, std::uint16_t v, CAlarm& a, IMessageSink& messages) {
    Brask::LogPrintf("alarm archive version = %u, THIS_VERSION = %u", v, CAlarm::kVersion);
    // Only alarm versions 3 to 30 are read.
    if (v < 3 || v > 30) throw ArchiveError(ArchiveError::BadSchema, "alarm version " + std::to_string(v));
    // Version 3 has one extra leading word, skipped.
    if (v == 3) ar.Word();
    if (v >= 15) {
        a.is_template = ar.Byte() != 0;
        a.default_template = ar.Byte() != 0;
    }
    a.name = ar.String();
    Brask::LogPrintf("\treading alarm \"%s\"", a.name.c_str());
    a.message = ar.String();
    if (v >= 9) {
        a.message_rtf = ar.ByteArray();
        // The rich text ends at its first NUL. When there is none, find gives npos and min keeps
        // the whole array.
        a.message_rtf.erase(std::min(a.message_rtf.size(), a.message_rtf.find('\0')));
    }
    // Without rich text the message gets it from its plain text, as in the alarm file.
    if (a.message_rtf.empty() && !a.message.empty()) a.message_rtf = PlainTextToRtf(a.message);

    // Created only after the name is read, since Repairs keeps a reference to a.name.
    Repairs repairs(messages, a.name);
    ReadSchedule(ar, v, a.chronos, repairs);
    // Must follow ReadSchedule, which sets the duration it checks.
    RepairUntil(a.chronos, repairs);

    if (v >= 19) {
        a.snooze_recent = repairs.Unit(ar.ReadInterval(), "snooze unit");
        // A zero magnitude becomes 10.
        if (a.snooze_recent.magnitude == 0) a.snooze_recent.magnitude = 10;
    }
    if (v <= 5) {
        a.run.application = ar.String();
        // Up to version 5 there is no flag: a non-empty application means the program runs on the
        // first event.
        a.run.first_event = !a.run.application.empty();
    } else {
        a.run.first_event = ar.Int32() != 0;
        if (v >= 12) {
            a.run.snooze_event = ar.Int32() != 0;
            a.run.snooze_click = ar.Int32() != 0;
            a.run.off_click = ar.Int32() != 0;
            if (v >= 22) a.run.run_click = ar.Int32() != 0;
        }
        a.run.application = ar.String();
    }
    a.run.arguments = ar.String();

    a.event_window.display = ar.Int32() != 0;
    if (v >= 9) {
        a.event_window.position =
            repairs.Enumerated(ar.Word(), 13, CAlarm::PositionCenterOfScreen, "position");
        a.event_window.size = repairs.Enumerated(ar.Word(), 4, CAlarm::SizeSmall, "window size");
    } else {
        // Before version 9 neither position nor size is stored.
        a.event_window.position = CAlarm::PositionDefault;
        a.event_window.size = CAlarm::SizeSmall;
    }
    // Before version 16 the window is fully opaque (255).
    a.event_window.transparency = v >= 16 ? ar.Byte() : 255;
    if (v >= 21) {
        a.event_window.animation_type = repairs.Enumerated(ar.Word(), 7, CAlarm::AnimationNone, "animation");
        a.event_window.animation_duration_ms = static_cast<std::uint32_t>(ar.Int32());
    }
    if (v >= 22) {
        a.balloon_display = ar.Int32() != 0;
        // A word after the balloon flag is skipped unread.
        ar.Word();
    }

    if (v <= 5) {
        const bool on = ar.Int32() != 0;
        a.media.file = ar.String();
        // Up to version 5: off means no media, on with an empty file name means a beep, and
        // otherwise the file plays.
        a.media.type = !on ? CAlarm::MediaNone : a.media.file.empty() ? CAlarm::MediaBeep : CAlarm::MediaFile;
    } else if (v <= 16) {
        const std::int32_t type = ar.Int32();
        a.media.file = ar.String();
        // Versions 6 to 16: 1 is a beep, 2 a file, and any other value means no media.
        a.media.type = type == 1 ? CAlarm::MediaBeep : type == 2 ? CAlarm::MediaFile : CAlarm::MediaNone;
    } else {
        // From version 17 the type is an enumeration of three values, and unknown values fall back
        // to a beep.
        a.media.type = repairs.Enumerated(ar.Word(), 3, CAlarm::MediaBeep, "media type");
        if (v >= 19) {
            a.media.frequency_hz = ar.DWord();
            a.media.duration_ms = ar.DWord();
        }
        a.media.file = ar.String();
    }
    a.media.repeat = ar.Int32() != 0;

    if (v >= 13) {
        a.addresslist_to = ar.AddressList();
        a.addresslist_cc = ar.AddressList();
        a.addresslist_bc = ar.AddressList();
    }
    if (v >= 5) a.attachments = ar.StringArray();

    // Up to version 18 the recent snooze interval and the snooze expiration come after the
    // attachments, not in the schedule. This block therefore sets the expiration that ReadSchedule
    // leaves out for these versions.
    if (v <= 18) {
        // Read before the unit for the same evaluation-order reason as in ReadSchedule; zero
        // becomes 10.
        std::uint16_t magnitude = ar.Word();
        if (magnitude == 0) magnitude = 10;
        const auto unit =
            v >= 9 ? repairs.Enumerated(ar.Word(), 8, Interval::Minutes, "snooze unit") : Interval::Minutes;
        a.snooze_recent = Interval(unit, magnitude);
        // The schedule's snooze time.
        COleDateTime expiration = ar.DateTime();
        if (v <= 14) expiration = TruncateSeconds(expiration);
        if (expiration.GetStatus() == COleDateTime::invalid) expiration = COleDateTime::Null();
        a.chronos.SetSnoozeExpiration(expiration);
        // A snoozing, repeating alarm whose post-offset time has passed is caught up, which can
        // only be done once the expiration is known.
        if (a.chronos.IsSnoozing() && a.chronos.Repeats() && IsPast(a.chronos.GetPostOffset()))
            a.chronos.CatchUp();
    }
    if (v >= 8) {
        const COleDateTime original = ar.DateTime();
        a.datetime_original = !original.IsValid() ? COleDateTime::Null()
                              : v <= 14           ? TruncateSeconds(original)
                                                  : original;
    } else {
        // Before version 8 the original time is taken from the snooze expiration while snoozing,
        // and is null otherwise.
        a.datetime_original = a.chronos.IsSnoozing() ? a.chronos.GetSnoozeExpiration() : COleDateTime::Null();
    }
    if (v >= 13) a.delete_when_inactive = ar.Int32() != 0;
    if (v >= 19) {
        a.expiration = repairs.Unit(ar.ReadInterval(), "expiration unit");
    } else if (v >= 14) {
        // Magnitude before unit, read separately so the file order holds.
        const std::uint16_t magnitude = ar.Word();
        a.expiration =
            repairs.Unit(Interval(static_cast<Interval::EInterval>(ar.Word()), magnitude), "expiration unit");
    } else {
        // Before version 14 there is no expiration: zero days.
        a.expiration = Interval(Interval::Days, 0);
    }
    if (v >= 23) {
        a.speech.text = ar.String();
        a.speech.voice = ar.String();
        // The alarm file's volume is 1 to 100.
        a.speech.volume = std::clamp<std::uint8_t>(ar.Byte(), 1, 100);
    }
}

void ReadDocument(CArchiveReader& ar, AlarmList& alarms, LegacyDocument& doc, IMessageSink& messages,
                  const Progress& progress) {
    Brask::LogInOut scope("CAlarmDoc::Serialize(read)");
    const std::uint16_t v = ar.Word();
    doc.version = v;
    Brask::LogPrintf("doc archive version = %u, THIS_VERSION = %u", v, kDocumentVersion);
    // Document versions 1 to kDocumentVersion (10) are accepted.
    if (v == 0 || v > kDocumentVersion)
        throw ArchiveError(ArchiveError::BadSchema, "document version " + std::to_string(v));

    // Up to version 7 the file holds one window placement and a single list block, kept as view 1.
    // The placement's leading field is skipped, and its fields are words up to version 6 and
    // double words in version 7.
    if (v <= 7) {
        LegacyWindowPlacement p;
        if (v <= 6) {
            ar.Word();
            p.flags = ar.Word();
            p.showCommand = ar.Word();
        } else {
            ar.DWord();
            p.flags = ar.DWord();
            p.showCommand = ar.DWord();
        }
        p.minX = ar.Int32(), p.minY = ar.Int32(), p.maxX = ar.Int32(), p.maxY = ar.Int32();
        p.left = ar.Int32(), p.top = ar.Int32(), p.right = ar.Int32(), p.bottom = ar.Int32();
        doc.placement = p;
        doc.views.emplace_back(1, ReadListBlock(ar));
    } else {
        // From version 8 each view has its own version word, which must be 1, and its position in
        // the file becomes its index.
        const std::uint16_t count = ar.Word();
        for (int i = 0; i < count; ++i) {
            const std::uint16_t viewVersion = ar.Word();
            Brask::LogPrintf("view archive version = %u", viewVersion);
            if (viewVersion != 1) throw ArchiveError(ArchiveError::BadSchema, "view version");
            doc.views.emplace_back(i, ReadListBlock(ar));
        }
    }
    // Only versions 2 and 3 hold a font, led by a skipped 32-bit value; an empty face leaves
    // doc.font unset.
    if (v == 2 || v == 3) {
        LegacyFont font;
        ar.Int32();
        font.face = ar.String();
        font.height = ar.Int32();
        font.weight = ar.Int32();
        font.italic = ar.Byte() != 0;
        if (!font.face.empty()) doc.font = font;
    }
    // Versions before 3 pass 0, so ReadCalendar reads nothing and sets the default week.
    ReadCalendar(ar, v >= 3 ? v : 0);

    WaitCursorScope waitCursor;
    const std::uint16_t count = ar.Word();
    // Any file older than the current version counts as a conversion. Only a conversion reports
    // progress, once before each alarm, with the number of alarms read so far.
    doc.converted = v < kDocumentVersion;
    const std::size_t before = alarms.size();
    try {
        for (int i = 0; i < count; ++i) {
            if (doc.converted && progress) progress(i, count);
            const auto schema = ar.ObjectTag("CAlarm");
            // A null object tag skips the entry without counting as an error.
            if (!schema) {
                Brask::LogPrintf("Loaded alarm %d of %u from archive and got NULL.", i + 1, count);
                continue;
            }
            // The alarm joins the list only once it is fully read, so a throw never leaves a
            // half-read alarm behind.
            auto alarm = std::make_unique<CAlarm>();
            ReadAlarm(ar, *schema, *alarm, messages);
            alarms.push_back(std::move(alarm));
        }
    } catch (...) {
        // Every alarm appended by this call is removed before the exception goes on. The calendar
        // and the document fields set so far stay as they are.
        alarms.resize(before);
        throw;
    }
}

bool IsLegacyPath(const std::string& path) {
    return Brask::EndsWithNoCase(path, ".alm");
}

bool Parse(const std::uint8_t* data, std::size_t size, AlarmList& alarms, LegacyDocument& document,
           IMessageSink& messages, std::string* error, const Progress& progress) {
    // The list is trimmed back here as well, and any std::exception becomes false with its reason
    // in error. Messages already shown for replaced values stay shown.
    const std::size_t before = alarms.size();
    try {
        CArchiveReader ar(data, size);
        ReadDocument(ar, alarms, document, messages, progress);
        return true;
    } catch (const std::exception& fault) {
        alarms.resize(before);
        if (error) *error = std::string("unexpected file format: ") + fault.what();
        messages.Show({Strings::kUnexpectedFileFormat, "Unexpected file format.", MessageIcon::Warning});
        return false;
    }
}

bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error) {
    bytes.clear();
    // errno is cleared so that a failed open cannot report a stale reason; with no reason at all,
    // a generic text is used.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = errno ? std::strerror(errno) : "cannot open the file";
        return false;
    }
    // A read error (a folder, a failing disk) sets badbit; it must not pass for a short file.
    char buffer[64 * 1024];
    // A full 64 KiB read returns true. The final short read fails, but gcount is above zero, so
    // its bytes are kept and the loop then stops. A 100 KiB file is read as 65536 bytes, then
    // 36864.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // As bytes: a char-by-char conversion would cost more than the reading itself.
        const auto* read = reinterpret_cast<const std::uint8_t*>(buffer);
        bytes.insert(bytes.end(), read, read + in.gcount());
        if (!in) break;
    }
    // Only badbit counts as a failure; eof and failbit from the final short read are the normal
    // end.
    if (in.bad()) {
        if (error) *error = errno ? std::strerror(errno) : "cannot read the file";
        bytes.clear();
        return false;
    }
    return true;
}

bool Read(const std::string& path, AlarmList& alarms, LegacyDocument& document, IMessageSink& messages,
          std::string* error, const Progress& progress) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(path, bytes, error)) return false;
    return Parse(bytes.data(), bytes.size(), alarms, document, messages, error, progress);
}

} // namespace LegacyFile
