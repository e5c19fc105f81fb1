/*
 * Builds a list of alarms with varied names, two-line messages, schedules and optional media, run,
 * mail, speech and expiry settings, drawn from a fixed-seed Mersenne Twister. The sequence of
 * choices depends only on the count. The base times are offsets from the clock's current time,
 * which is read once for the whole list. Each alarm's schedule is set inside one
 * BeginChange/EndChange bracket, and its RTF message is made from the plain message.
 */
#include "AlarmGenerator.h"

#include "Rtf.h"

#include <random>
#include <string>

AlarmList GenerateAlarms(std::size_t count) {
    // pick(20) indexes this table, so it must hold exactly twenty entries: with fewer the index
    // runs past the end, and with more the extra words are never drawn. Some entries are UTF-8
    // byte sequences for non-ASCII text.
    static const char* const kWords[] = {"Call",          "dentist", "Team",   "stand-up",    "Pay",
                                         "rent",          "Water",   "the",    "plants",      "Take",
                                         "pills",         "Review",  "budget", "Caf\xC3\xA9", "with",
                                         "J\xC3\xBCrgen", "Backup",  "laptop", "Renew",       "passport"};
    // A fixed seed gives the same draws on every run, so alarms from two runs differ only through
    // the clock's time.
    std::mt19937 random(12345);
    // Returns an index in [0, n), so pick(3) gives 0, 1 or 2.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Joins n picked words with single spaces and no leading or trailing space.
    const auto words = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += std::string(i ? " " : "") + kWords[pick(20)];
        return text;
    };
    const COleDateTime now = COleDateTime::GetCurrentTime();
    AlarmList alarms;
    alarms.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto a = std::make_unique<CAlarm>();
        // The " #i" suffix makes every name distinct: alarm 42 ends in " #42".
        a->name = words(2 + pick(3)) + " #" + std::to_string(i);
        // The message has two lines, so both it and its RTF form carry a line break.
        a->message = words(6 + pick(10)) + "\n" + words(4 + pick(8));
        a->message_rtf = PlainTextToRtf(a->message);
        Chronos& c = a->chronos;
        c.BeginChange();
        // The day offset ranges from 30 days before now to 369 days after it, and the minutes are
        // 0, 15, 30 or 45.
        c.SetBase(now + COleDateTimeSpan(pick(400) - 30, pick(24), pick(4) * 15, 0));
        // Eight schedule shapes, each with the same chance. Value 7 takes the default branch.
        switch (pick(8)) {
        case 0: // once
            break;
        case 1: // daily for a while
            c.SetRepeat({Interval::Days, 1});
            c.SetInstances(5 + pick(50));
            break;
        case 2: // weekly on some weekdays
            c.SetRepeat({Interval::Weeks, 1 + pick(2)});
            c.SetWeekday(1 + pick(5), true);
            c.SetWeekday(1 + pick(5), true);
            c.SetForever();
            break;
        case 3: // monthly until a date
            c.SetRepeat({Interval::Months, 1});
            c.SetUntil(now + COleDateTimeSpan(700, 0, 0, 0));
            break;
        case 4: // every few minutes in office hours
            c.SetRepeat({Interval::Minutes, 15 * (1 + pick(4))});
            c.SetTimeRestriction(true);
            // Only the time of day matters for the window. 1899-12-30 is COleDateTime's zero date,
            // so these values carry hours and no day.
            c.SetBegin(COleDateTime(1899, 12, 30, 9, 0, 0));
            c.SetEnd(COleDateTime(1899, 12, 30, 17, 0, 0));
            c.SetForever();
            break;
        case 5: // daily on workdays, reminded before
            c.SetRepeat({Interval::Days, 1});
            c.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
            c.SetOffset({Interval::Minutes, -15});
            c.SetForever();
            break;
        case 6: // yearly
            c.SetRepeat({Interval::Years, 1});
            c.SetForever();
            break;
        default: // hourly in the first week of some months
            c.SetRepeat({Interval::Hours, 2});
            c.SetWeekOfMonth(0, true);
            c.SetMonth(pick(12), true);
            c.SetInstances(100);
            break;
        }
        // Closes the bracket opened by BeginChange, so all the setters above form one change.
        c.EndChange();
        if (pick(4) == 0) {
            a->media.type = CAlarm::MediaFile;
            a->media.file = "/usr/share/sounds/alarm-" + std::to_string(pick(5)) + ".ogg";
        }
        if (pick(6) == 0) {
            a->run.first_event = true;
            a->run.application = "/usr/bin/xdg-open";
            a->run.arguments = "https://example.org/item/" + std::to_string(i);
        }
        if (pick(5) == 0) {
            a->addresslist_to.SetFromText("Ann Lee <ann@example.org>; Bob <bob@example.org>");
            if (pick(2)) a->attachments.push_back("/home/user/report-" + std::to_string(i) + ".pdf");
        }
        if (pick(5) == 0) a->speech.text = words(5);
        if (pick(3) == 0) a->expiration = {Interval::Hours, 1 + pick(12)};
        // Every 500th alarm is a template, starting with i = 0, so 10,000 alarms include 20
        // templates.
        if (i % 500 == 0) a->is_template = true;
        alarms.push_back(std::move(a));
    }
    return alarms;
}
