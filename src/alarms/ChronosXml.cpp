/*
 * Converts a schedule to and from its XML element, and the process-wide workday calendar to and
 * from its element. Flag sets such as weekdays, months and weeks of the month are stored as empty
 * child elements named by the tables below, so each index is tied to a name by position. Reading
 * fills the schedule in a fixed order and runs CalcPostOffset partway through. Dates that do not
 * parse are reported through the message sink and replaced, while a time window that does not
 * parse stops the read. Reading the calendar ends with RecalcAll.
 */
#include "ChronosXml.h"

#include "Chronos.h"
#include "DateOps.h"
#include "FileDateText.h"
#include "MyLog.h"
#include "UserMessages.h"
#include "WorkdayCalendar.h"
#include "XmlSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

using tinyxml2::XMLElement;

namespace {

// Each position is the index passed to the schedule's and calendar's getters and setters, so index
// 0 is written as sun and index 0 of months as jan; reordering would change what old files mean.
constexpr const char* kDays[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr const char* kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                     "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr const char* kWeeks[5] = {"first", "second", "third", "fourth", "last"};
// These exact texts are the attribute values of workdays, and their positions are the
// EWorkdayLimit values 0 to 4.
constexpr const char* kLimits[5] = {"Any day", "Only workdays (next workday)",
                                    "Never workdays (next non-workday)", "Only workdays (next event)",
                                    "Never workdays (next event)"};

void ReportBadDate(IMessageSink& messages, const std::string& text) {
    messages.Show({Strings::kInvalidDateFormat, text + " is an invalid date format.", MessageIcon::Warning});
}

// The text of a date element, or the replacement when it does not parse.
COleDateTime ReadDate(const XMLElement* element, COleDateTime (*parse)(std::string_view),
                      const COleDateTime& replacement, IMessageSink& messages) {
    // When the text does not parse, the raw text rather than the parsed value is reported, so the
    // message shows what the file held.
    const COleDateTime t = parse(Xml::TextView(element));
    if (t.IsValid()) return t;
    ReportBadDate(messages, Xml::Text(element));
    return replacement;
}

// The enumerators index kChronosChildren, so the two lists must stay in the same order.
enum ChronosChild {
    kBase,
    kRepeat,
    kConstraints,
    kPostOffset,
    kWorkdays,
    kOffset,
    kDuration,
    kSnoozeInterval,
    kSnoozeExpiration
};
constexpr const char* kChronosChildren[] = {"event_datetime_base",
                                            "repeat",
                                            "constraints",
                                            "event_datetime_post_offset",
                                            "workdays",
                                            "offset",
                                            "duration",
                                            "snooze_interval",
                                            "snooze_expiration"};

template <std::size_t N, typename Get>
void WriteSet(Xml::Writer& out, const char* name, const char* const (&members)[N], Get isSet) {
    // An empty set writes no element at all.
    bool any = false;
    for (std::size_t i = 0; i < N; ++i)
        any = any || isSet(static_cast<int>(i));
    if (!any) return;
    out.Open(name);
    for (std::size_t i = 0; i < N; ++i)
        if (isSet(static_cast<int>(i))) out.Empty(members[i]);
    out.Close();
}

template <std::size_t N, typename Set>
void ReadSet(const XMLElement* parent, const char* name, const char* const (&members)[N], Set set) {
    const XMLElement* element = parent ? parent->FirstChildElement(name) : nullptr;
    if (!element) return;
    // Only sets flags: a member absent from the element is never cleared, and a member name not in
    // the table is ignored.
    for (const XMLElement* member = element->FirstChildElement(); member;
         member = member->NextSiblingElement())
        for (std::size_t i = 0; i < N; ++i)
            if (std::strcmp(member->Name(), members[i]) == 0) set(static_cast<int>(i));
}

int LimitIndex(DTOffset::EWorkdayLimit limit) {
    const auto value = static_cast<int>(limit);
    // A value outside 0 to 4 is written as Any day.
    return value >= 0 && value < 5 ? value : 0;
}

// A time-window bound as the file holds it. The reader refuses a window it
// cannot parse, so a bound that is not a valid time is written as the same
// default the older file's reader puts in its place.
std::string WindowBoundText(const COleDateTime& t, const char* which, int defaultHour) {
    // Example: an invalid begin is written as 8 o'clock and an invalid end as 17 o'clock, each
    // with a log line.
    if (t.IsValid()) return FormatFileTime(t);
    COleDateTime fallback;
    fallback.SetTime(defaultHour, 0, 0);
    const std::string text = FormatFileTime(fallback);
    Brask::LogPrintf("\tThe time window's %s time is not valid; %s is written instead.", which, text.c_str());
    return text;
}

} // namespace

void WriteChronosXml(Xml::Writer& out, const Chronos& c) {
    out.Open("chronos");
    out.Open("event_datetime_base");
    out.Attribute("found_event", c.GetFoundEvent() ? "true" : "false");
    out.Text(FormatFileDateTime(c.GetBase()));
    out.Close();
    out.IntervalElement("repeat", c.GetRepeat());

    out.Open("constraints");
    WriteSet(out, "weekdays", kDays, [&](int i) { return c.GetWeekday(i); });
    WriteSet(out, "months", kMonths, [&](int i) { return c.GetMonth(i); });
    WriteSet(out, "weeks_of_month", kWeeks, [&](int i) { return c.GetWeekOfMonth(i); });
    if (c.GetTimeRestriction()) {
        out.Open("time_restriction");
        out.TextElement("begin", WindowBoundText(c.GetBegin(), "begin", 8));
        out.TextElement("end", WindowBoundText(c.GetEnd(), "end", 17));
        out.Close();
    }
    out.Close();

    out.TextElement("event_datetime_post_offset", FormatFileDateTime(c.GetPostOffset()));
    out.Open("workdays");
    out.Attribute("value", kLimits[LimitIndex(c.GetWorkdayLimit())]);
    out.Close();
    out.IntervalElement("offset", c.GetOffset());

    switch (c.GetDurationType()) {
    case DTDuration::Instances:
        out.Open("duration");
        out.Attribute("type", "instances");
        out.UnsignedAttribute("number", static_cast<std::uint32_t>(c.GetNumber()));
        out.Close();
        break;
    case DTDuration::Until:
        out.Open("duration");
        out.Attribute("type", "until");
        out.TextElement("datetime", FormatFileDate(c.GetUntil()));
        out.Close();
        break;
    case DTDuration::Forever:
        out.Open("duration");
        out.Attribute("type", "forever");
        out.Close();
        break;
    default:
        break;
    }

    out.IntervalElement("snooze_interval", c.GetSnoozeInterval());
    // The expiration is written only while snoozing; the reader cancels any snooze first, so the
    // element's absence reads back as not snoozing.
    if (c.IsSnoozing()) out.TextElement("snooze_expiration", FormatFileDateTime(c.GetSnoozeExpiration()));
    out.Close();
}

void ReadChronosXml(const XMLElement& element, Chronos& c, IMessageSink& messages) {
    // Taken once, so every date replaced during this read gets the same instant.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const Xml::ChildIndex child(element, kChronosChildren);

    const XMLElement* base = child[kBase];
    c.SetBase(base ? ReadDate(base, ParseFileDateTime, now, messages) : now);
    // Without the attribute the flag keeps its value; any text other than true, in any letter
    // case, sets it false.
    if (const char* found = base ? base->Attribute("found_event") : nullptr)
        c.SetFoundEvent(Xml::EqualsNoCase(found, "true"));

    Interval repeat = c.GetRepeat();
    Xml::ReadInterval(child[kRepeat], repeat);
    c.SetRepeat(repeat);

    if (const XMLElement* constraints = child[kConstraints]) {
        ReadSet(constraints, "weekdays", kDays, [&](int i) { c.SetWeekday(i, true); });
        ReadSet(constraints, "months", kMonths, [&](int i) { c.SetMonth(i, true); });
        ReadSet(constraints, "weeks_of_month", kWeeks, [&](int i) { c.SetWeekOfMonth(i, true); });
        if (const XMLElement* window = constraints->FirstChildElement("time_restriction")) {
            const std::string beginText = Xml::Text(window->FirstChildElement("begin"));
            const std::string endText = Xml::Text(window->FirstChildElement("end"));
            const COleDateTime begin = ParseFileTime(beginText);
            const COleDateTime end = ParseFileTime(endText);
            // Both bounds are parsed before anything is set, so a bad window throws without
            // leaving a half-set restriction.
            if (!begin.IsValid() || !end.IsValid())
                throw FileFormatError("time window \"" + beginText + "\" to \"" + endText +
                                      "\" does not parse");
            c.SetTimeRestriction(true);
            c.SetBegin(begin);
            c.SetEnd(end);
        }
    }

    if (const XMLElement* post = child[kPostOffset])
        c.SetPostOffset(ReadDate(post, ParseFileDateTime, now, messages));

    if (const XMLElement* limit = child[kWorkdays]) {
        // Every label is compared; when none matches, the limit keeps its value.
        for (int i = 0; i < 5; ++i)
            if (Xml::EqualsNoCase(limit->Attribute("value"), kLimits[i]))
                c.SetWorkdayLimit(static_cast<DTOffset::EWorkdayLimit>(i));
    }

    Interval offset = c.GetOffset();
    Xml::ReadInterval(child[kOffset], offset);
    c.SetOffset(offset);

    // Runs after base, repeat, constraints, post offset, workday limit and offset have been read,
    // and before duration and snooze.
    c.CalcPostOffset();

    if (const XMLElement* duration = child[kDuration]) {
        std::int32_t number = c.GetNumber();
        // The value attribute is read into number first; for instances, a number attribute then
        // overrides it, and number is the one the writer puts out.
        Xml::ReadInt(duration, "value", number);
        c.SetNumber(number);
        const char* type = duration->Attribute("type");
        if (Xml::EqualsNoCase(type, "instances")) {
            Xml::ReadInt(duration, "number", number);
            c.SetInstances(number);
        } else if (Xml::EqualsNoCase(type, "until")) {
            const XMLElement* date = duration->FirstChildElement("datetime");
            const COleDateTime until = ParseFileDate(Xml::Text(date));
            if (until.IsValid()) {
                c.SetUntil(until);
            } else {
                ReportBadDate(messages, Xml::Text(date));
                c.SetForever();
            }
        } else if (Xml::EqualsNoCase(type, "forever")) {
            c.SetForever();
        }
    } else {
        // No duration element means SetNone; an element with an unknown type keeps the duration it
        // had, with only its number set.
        c.SetNone();
    }

    Interval snooze = c.GetSnoozeInterval();
    Xml::ReadInterval(child[kSnoozeInterval], snooze);
    c.SetSnoozeInterval(snooze);

    // Clears any snooze before reading the optional expiration, so a file without that element
    // gives a schedule that is not snoozing.
    c.CancelSnooze();
    if (const XMLElement* expiration = child[kSnoozeExpiration])
        c.SetSnoozeExpiration(ReadDate(expiration, ParseFileDateTime, COleDateTime::Null(), messages));
}

void WriteCalendarXml(Xml::Writer& out) {
    const WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    WriteSet(out, "work_weekdays", kDays, [&](int i) { return calendar.IsWorkWeekday(i); });
    // With no non-workdays, the non_workdays element is left out.
    if (calendar.GetNonWorkdayCount() == 0) return;
    out.Open("non_workdays");
    for (std::size_t i = 0; i < calendar.GetNonWorkdayCount(); ++i)
        out.TextElement("non_workday", FormatFileDate(calendar.GetNonWorkday(i)));
    out.Close();
}

void SetNonWorkdays(std::vector<COleDateTime> dates) {
    // Sorting and then dropping repeats gives distinct dates in ascending order. Example: 5, 3, 5
    // becomes 3, 5.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    calendar.ClearNonWorkdays();
    for (const COleDateTime& d : dates)
        calendar.AddNonWorkday(d);
}

void ReadCalendarXml(const XMLElement* workdays, IMessageSink& messages) {
    WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    if (const XMLElement* weekdays = workdays ? workdays->FirstChildElement("work_weekdays") : nullptr) {
        // A present work_weekdays element sets all seven days, so a day without its child becomes
        // a non-workday; a missing element leaves the week as it was.
        for (int i = 0; i < 7; ++i)
            calendar.SetWorkWeekday(i, weekdays->FirstChildElement(kDays[i]) != nullptr);
    }
    if (const XMLElement* list = workdays ? workdays->FirstChildElement("non_workdays") : nullptr) {
        std::vector<COleDateTime> dates;
        for (const XMLElement* e = list->FirstChildElement("non_workday"); e; e = e->NextSiblingElement()) {
            const COleDateTime date = ParseFileDate(Xml::Text(e));
            // Bad dates are reported and skipped, and the remaining dates still replace the whole
            // list.
            if (date.IsValid())
                dates.push_back(date);
            else
                ReportBadDate(messages, Xml::Text(e));
        }
        SetNonWorkdays(std::move(dates));
    }
    // Runs whether or not a workdays element was given.
    calendar.RecalcAll();
}
