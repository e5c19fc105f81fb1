/*
 * Maps a column number and an alarm to what the list shows: the fixed column table, the text of
 * each cell built from the alarm's schedule, the row pictures and the sort order. Date cells
 * receive Null for templates, for repeating schedules with no allowed event, and for alarms that
 * are not snoozing, and pass it on to the date formatters.
 */
#include "AlarmColumns.h"

#include "CAlarm.h"
#include "DateTexts.h"
#include "ListIcons.h"

namespace AlarmColumns {

namespace {

// The order follows EColumn, so each entry's index is its column number.
constexpr ColumnSpec kColumns[kCount] = {
    {"Name", 140, AlignLeft},        {"Offset Date", 200, AlignRight}, {"Offset Time", 80, AlignRight},
    {"Date", 200, AlignRight},       {"Time", 80, AlignRight},         {"Snooze Date", 200, AlignRight},
    {"Snooze Time", 80, AlignRight}, {"Events", 200, AlignLeft},
};

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

const ColumnSpec& ColumnOf(int column) {
    // An out-of-range column falls back to the Name entry instead of reading past the table.
    return kColumns[column >= 0 && column < kCount ? column : 0];
}

Qt::Alignment ToQt(int alignment) {
    switch (alignment) {
    case AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case AlignCentre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    // AlignLeft, and any stored value outside the enum, come here.
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString Text(int column, const CAlarm& alarm, const TextOptions& options) {
    const Chronos& c = alarm.chronos;
    // A template's dates are only the pattern for its copies.
    const bool dated = !alarm.is_template;
    const COleDateTime none = COleDateTime::Null();
    // A schedule whose criteria allow no event has no time at which it goes off;
    // its post-offset time would only be the base again, on a forbidden day.
    const bool goesOff = dated && (c.HasScheduledEvent() || !c.Repeats());
    const COleDateTime& offset = goesOff ? c.GetPostOffset() : none;
    const COleDateTime& base = dated ? c.GetBase() : none;
    // Snooze does not depend on dated, so a snoozing template still shows its snooze time.
    const COleDateTime& snooze = c.IsSnoozing() ? c.GetSnoozeExpiration() : none;
    switch (column) {
    case Name:
        return Utf8(alarm.name);
    case OffsetDate:
        return FormatListDate(offset, options.shortDates, options.locale);
    case OffsetTime:
        return FormatTime(offset, options.locale);
    case Date:
        return FormatListDate(base, options.shortDates, options.locale);
    case Time:
        return FormatTime(base, options.locale);
    case SnoozeDate:
        return FormatListDate(snooze, options.shortDates, options.locale);
    case SnoozeTime:
        return FormatTime(snooze, options.locale);
    case Events:
        return EventsText(alarm, options);
    default:
        return {};
    }
}

QString EventsText(const CAlarm& alarm, const TextOptions& options) {
    const Chronos& c = alarm.chronos;
    if (!c.Repeats()) return {};
    switch (c.GetDurationType()) {
    case DTDuration::Instances:
        // For example, a count of 1 gives "1 event" and a count of 3 gives "3 events".
        return c.GetNumber() == 1 ? QStringLiteral("1 event")
                                  : QStringLiteral("%1 events").arg(c.GetNumber());
    case DTDuration::Until:
        return QStringLiteral("Until %1")
            .arg(FormatListDate(c.GetUntil(), options.shortDates, options.locale));
    // Any duration type other than Instances and Until reads as Forever.
    default:
        return QStringLiteral("Forever");
    }
}

QString ToolTip(const CAlarm& alarm) {
    if (alarm.message.empty()) return Utf8(alarm.name);
    return Utf8(alarm.name) + QStringLiteral(": ") + Utf8(alarm.message);
}

int ItemIcon(const CAlarm& alarm) {
    const auto& r = alarm.run;
    // Any of the five run triggers counts, and the application field is not checked.
    const bool runs = r.first_event || r.snooze_event || r.snooze_click || r.off_click || r.run_click;
    const bool mails = alarm.CountRecipients() > 0;
    if (runs && mails) return ListIcons::ApplicationAndMail;
    if (runs) return ListIcons::Application;
    if (mails) return ListIcons::Mail;
    return ListIcons::Plain;
}

int OverlayIcon(const CAlarm& alarm) {
    if (alarm.default_template) return ListIcons::DefaultTemplate;
    if (alarm.is_template) return ListIcons::Template;
    return ListIcons::None;
}

int StateIcon(const CAlarm& alarm) {
    const Chronos& c = alarm.chronos;
    if (!c.Repeats()) return ListIcons::None;
    switch (c.GetDurationType()) {
    case DTDuration::Instances:
        // A count of one or less gets the few picture; 2 and above get the many picture.
        return c.GetNumber() < 2 ? ListIcons::CountedFew : ListIcons::CountedMany;
    case DTDuration::Until:
        return ListIcons::UntilDate;
    default:
        return ListIcons::Forever;
    }
}

int Compare(int column, const CAlarm& a, const CAlarm& b) {
    // A date column and its time column share one comparison, so sorting by either gives the same
    // order.
    switch (column) {
    case OffsetDate:
    case OffsetTime:
        return a.CompareByOffsetDate(b);
    case Date:
    case Time:
        return a.CompareByDate(b);
    case SnoozeDate:
    case SnoozeTime:
        return a.CompareBySnooze(b);
    case Events:
        return a.CompareByEvents(b);
    default:
        // Name, and any unknown column, sort by name.
        return a.CompareByName(b);
    }
}

} // namespace AlarmColumns
