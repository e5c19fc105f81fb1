#pragma once
// The values an alarm's property sheet edits, as a plain working copy: the
// sheet's pages read and write it, and nothing reaches the alarm until OK
// stores it with ApplyTo. No Qt here, so the opening rules, the storing order
// and the sheet's checks are tested without widgets.

#include "CAlarm.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

class IMessageSink;

// The sheet's pages, in the order the navigation lists them.
enum class SheetPage { General, Repeat, Advanced, Media, Speech, Window, Application, Mail };

// The schedule fields that the General, Repeat and Advanced pages edit.
struct ScheduleFields {
    // General: the base date-time (date picker's date, time picker's time).
    COleDateTime base;
    // General: the offset as shown, a magnitude of 0 or more and before/after.
    Interval offset{Interval::Days, 0};
    bool offsetBefore = true;
    // Repeat.
    Interval repeat{Interval::Days, 1};
    DTDuration::EDurationType durationType = DTDuration::Instances;
    std::int32_t number = 1;
    COleDateTime until;
    // Advanced: Sunday first; January first; first week ... last week.
    std::bitset<7> weekdays;
    std::bitset<12> months;
    std::bitset<5> weeksOfMonth;
    DTOffset::EWorkdayLimit workdayLimit = DTOffset::AnyDay;
    bool timeRestriction = false;
    COleDateTime begin{1899, 12, 30, 8, 0, 0};
    COleDateTime end{1899, 12, 30, 17, 0, 0};
    bool operator==(const ScheduleFields&) const = default;
};

struct AlarmProperties {
    // What the sheet was opened for (not edited).
    bool isTemplate = false;

    // General.
    std::string name;
    std::string message;    // the plain text, taken from the rich text on OK
    std::string messageRtf; // RTF bytes
    ScheduleFields schedule;
    Interval snooze{Interval::Minutes, 10};
    Interval expiration{Interval::Days, 0}; // "Ignore if": 0 never ignores
    bool deleteWhenInactive = false;

    // Media, Window, Application, Speech: the alarm's own settings structs.
    CAlarm::MediaSettings media;
    CAlarm::EventWindowSettings window;
    bool balloon = false;
    CAlarm::RunSettings run;
    CAlarm::SpeechSettings speech;

    // Mail.
    Orrin::CMailAddressList to;
    Orrin::CMailAddressList cc;
    Orrin::CMailAddressList bcc;
    std::vector<std::string> attachments;

    // The values the sheet opens with, by the opening rules: today's date for
    // a template or an inactive alarm, the until date moved up to today (each
    // with its log line), "before" for an offset of 0 or less.
    static AlarmProperties FromAlarm(const CAlarm& alarm);

    // Stores the values into the alarm in the order of its EditProperties:
    // name and message, the schedule in one edit bracket, then in a second
    // one the snooze interval, then every activity's settings.
    void ApplyTo(CAlarm& alarm) const;

    // The temporary schedule the Repeat page's preview and the sheet's checks
    // use: the General, Repeat and Advanced values applied in one edit bracket.
    Chronos BuildSchedule() const;

    bool operator==(const AlarmProperties&) const = default;
};

// One finding of the checks the sheet runs when the user presses OK.
struct SheetFinding {
    enum class Kind {
        Refuse, // message with OK; the named page becomes current, the sheet stays open
        Ask,    // Yes/No: Yes shows the named page and keeps the sheet open, No goes on
        Inform, // message with OK, then go on
    };
    int stringId = 0; // 1506, 1600, 1601, 1511, 1503, 1603
    SheetPage page = SheetPage::General;
    Kind kind = Kind::Refuse;
    bool operator==(const SheetFinding&) const = default;
};

// The findings for these values, in the order the sheet shows them. Checks
// after a refusal are still listed; the sheet stops at the first refusal.
std::vector<SheetFinding> CheckSheet(const AlarmProperties& props, bool mailConfigured);

// The Repeat page's check on leaving it: with "Until:", the until date lies
// before the date of the first event of BuildSchedule (string 1507).
bool UntilBeforeFirstEvent(const AlarmProperties& props);

// The text of a finding's message, and of string 1507.
std::string SheetFindingText(int stringId);
