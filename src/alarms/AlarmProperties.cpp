// The working copy of an alarm's properties: what the sheet opens with, the
// order in which OK stores it, and the checks OK runs first.

#include "AlarmProperties.h"

#include "DateOps.h"
#include "MyLog.h"
#include "UserMessages.h"

namespace {

// Midnight of today by the program's clock.
COleDateTime Today() {
    return DateOf(COleDateTime::GetCurrentTime());
}

// The shown offset (magnitude 0 or more, before/after) as the schedule keeps it.
Interval StoredOffset(const ScheduleFields& fields) {
    // Before is kept as a negative magnitude: 2 days before becomes {Days, -2}, 2 days after
    // becomes {Days, 2}, and 0 stays 0 either way.
    const std::int32_t magnitude = fields.offset.magnitude;
    return {fields.offset.type, fields.offsetBefore ? -magnitude : magnitude};
}

// The General, Repeat and Advanced values in one edit bracket, so that the
// next event is computed once from all of them.
void ApplySchedule(const ScheduleFields& fields, Chronos& chronos) {
    // The bracket lets EndChange work out the next event once from all the new values, rather than
    // from a mix of old and new ones after each setter.
    chronos.BeginChange();
    chronos.SetBase(fields.base);
    chronos.SetOffset(StoredOffset(fields));
    chronos.SetRepeat(fields.repeat);
    // Both the count and the date are kept whatever the kind, so switching
    // the kind back later offers the values the user last chose.
    chronos.SetInstances(fields.number);
    chronos.SetUntil(fields.until);
    // Coming after both calls above, the switch's call is the last one made, so the chosen kind is
    // the one left in force.
    switch (fields.durationType) {
    case DTDuration::DurationNone:
        chronos.SetNone();
        break;
    case DTDuration::Instances:
        chronos.SetInstances(fields.number);
        break;
    case DTDuration::Until:
        chronos.SetUntil(fields.until);
        break;
    case DTDuration::Forever:
        chronos.SetForever();
        break;
    }
    // Bit i maps straight to the schedule's index i: weekdays from Sunday, months from January,
    // weeks of the month from the first.
    for (int i = 0; i < 7; ++i)
        chronos.SetWeekday(i, fields.weekdays.test(static_cast<std::size_t>(i)));
    for (int i = 0; i < 5; ++i)
        chronos.SetWeekOfMonth(i, fields.weeksOfMonth.test(static_cast<std::size_t>(i)));
    for (int i = 0; i < 12; ++i)
        chronos.SetMonth(i, fields.months.test(static_cast<std::size_t>(i)));
    chronos.SetWorkdayLimit(fields.workdayLimit);
    chronos.SetTimeRestriction(fields.timeRestriction);
    chronos.SetBegin(fields.begin);
    chronos.SetEnd(fields.end);
    chronos.EndChange();
}

ScheduleFields FieldsOf(const Chronos& chronos) {
    ScheduleFields fields;
    fields.base = chronos.GetBase();
    const Interval& offset = chronos.GetOffset();
    // This is the inverse of StoredOffset: the sign goes into offsetBefore, and the magnitude
    // shown is never negative.
    fields.offset = {offset.type, offset.magnitude < 0 ? -offset.magnitude : offset.magnitude};
    // A zero offset reads as before, which matches the default in ScheduleFields, so an unchanged
    // zero offset opens and stores as the same fields.
    fields.offsetBefore = offset.magnitude <= 0;
    fields.repeat = chronos.GetRepeat();
    fields.durationType = chronos.GetDurationType();
    fields.number = chronos.GetNumber();
    fields.until = chronos.GetUntil();
    for (int i = 0; i < 7; ++i)
        fields.weekdays.set(static_cast<std::size_t>(i), chronos.GetWeekday(i));
    for (int i = 0; i < 12; ++i)
        fields.months.set(static_cast<std::size_t>(i), chronos.GetMonth(i));
    for (int i = 0; i < 5; ++i)
        fields.weeksOfMonth.set(static_cast<std::size_t>(i), chronos.GetWeekOfMonth(i));
    fields.workdayLimit = chronos.GetWorkdayLimit();
    fields.timeRestriction = chronos.GetTimeRestriction();
    fields.begin = chronos.GetBegin();
    fields.end = chronos.GetEnd();
    return fields;
}

} // namespace

AlarmProperties AlarmProperties::FromAlarm(const CAlarm& alarm) {
    AlarmProperties props;
    props.isTemplate = alarm.is_template;
    props.name = alarm.name;
    props.message = alarm.message;
    props.messageRtf = alarm.message_rtf;
    props.schedule = FieldsOf(alarm.chronos);
    // The snooze interval lives in the schedule but is edited outside ScheduleFields, and ApplyTo
    // stores it in a bracket of its own.
    props.snooze = alarm.chronos.GetSnoozeInterval();
    props.expiration = alarm.expiration;
    props.deleteWhenInactive = alarm.delete_when_inactive;
    props.media = alarm.media;
    props.window = alarm.event_window;
    props.balloon = alarm.balloon_display;
    props.run = alarm.run;
    props.speech = alarm.speech;
    props.to = alarm.addresslist_to;
    props.cc = alarm.addresslist_cc;
    props.bcc = alarm.addresslist_bc;
    props.attachments = alarm.attachments;

    // A template's or a finished alarm's old date means nothing to the user:
    // offer today at the same time of day.
    const COleDateTime today = Today();
    // An alarm whose schedule no longer repeats counts as inactive here, and the until rule below
    // uses the same test.
    const bool inactive = !alarm.chronos.Repeats();
    ScheduleFields& fields = props.schedule;
    if (alarm.is_template || inactive) {
        Brask::LogPrintf("Alarm '%s' is %s. Setting the date to today.", alarm.name.c_str(),
                         alarm.is_template ? "a template" : "inactive");
        // Only the date changes: a template saved for 2020-01-05 09:30 opens on today at 09:30,
        // with the time of day taken from the old base.
        fields.base = today + COleDateTimeSpan::FromSeconds(fields.base.GetSecondOfDay());
    }
    // An until date in the past is only a leftover when the date is not in
    // force; a past date the alarm still counts by is shown as it is.
    const bool untilInForce = !alarm.is_template && !inactive && fields.durationType == DTDuration::Until;
    // A template, an inactive alarm, or an alarm counting by times or forever has a past until
    // date moved to today. An active alarm on Until keeps its past date. A future until date is
    // never changed.
    if (!untilInForce && fields.until < today) {
        const char* why = alarm.is_template ? "a template" : inactive ? "inactive" : "not using Until";
        Brask::LogPrintf("Alarm '%s' is %s. Setting the repeat-until date to today.", alarm.name.c_str(),
                         why);
        fields.until = today;
    }
    return props;
}

void AlarmProperties::ApplyTo(CAlarm& alarm) const {
    alarm.name = name;
    alarm.message = message;
    alarm.message_rtf = messageRtf;
    // ApplySchedule opens and closes its own bracket, so the snooze bracket below starts only
    // after the schedule's change has ended.
    ApplySchedule(schedule, alarm.chronos);
    alarm.chronos.BeginChange();
    alarm.chronos.SetSnoozeInterval(snooze);
    alarm.chronos.EndChange();
    alarm.media = media;
    alarm.event_window = window;
    alarm.balloon_display = balloon;
    alarm.run = run;
    alarm.addresslist_to = to;
    alarm.addresslist_cc = cc;
    alarm.addresslist_bc = bcc;
    alarm.attachments = attachments;
    alarm.delete_when_inactive = deleteWhenInactive;
    // Editing a real alarm clears its default_template flag, while a template keeps it; isTemplate
    // itself is never written back.
    if (!alarm.is_template) alarm.default_template = false;
    alarm.expiration = expiration;
    alarm.speech = speech;
}

Chronos AlarmProperties::BuildSchedule() const {
    // A fresh Chronos, so the preview and the checks never touch the alarm being edited.
    Chronos chronos;
    ApplySchedule(schedule, chronos);
    return chronos;
}

std::vector<SheetFinding> CheckSheet(const AlarmProperties& props, bool mailConfigured) {
    using Kind = SheetFinding::Kind;
    std::vector<SheetFinding> findings;
    const ScheduleFields& fields = props.schedule;
    // A time window is refused unless the schedule repeats by minutes or hours.
    if (fields.timeRestriction && fields.repeat.type != Interval::Minutes &&
        fields.repeat.type != Interval::Hours)
        findings.push_back({Strings::kTimeWindowNeedsMinutes, SheetPage::Repeat, Kind::Refuse});
    if (!props.window.display) {
        const CAlarm::RunSettings& run = props.run;
        // Because of the else if, the Run finding is left out when repeated media already calls
        // for the window, so at most one window finding appears.
        if (props.media.type == CAlarm::MediaFile && props.media.repeat)
            findings.push_back({Strings::kRepeatMediaNeedsWindow, SheetPage::Window, Kind::Refuse});
        else if (run.run_click || run.snooze_event || run.snooze_click || run.off_click)
            findings.push_back({Strings::kSnoozeActionNeedsWindow, SheetPage::Application, Kind::Refuse});
    }
    // The checks below look at the schedule OK would store, not at the raw fields, so
    // GetFoundEvent reflects every criterion together.
    const Chronos schedule = props.BuildSchedule();
    if (!schedule.GetFoundEvent())
        findings.push_back({Strings::kConflictingCriteria, SheetPage::Repeat, Kind::Refuse});
    if (schedule.GetDurationType() == DTDuration::DurationNone)
        findings.push_back({Strings::kNoEventsAskToEdit, SheetPage::Repeat, Kind::Ask});
    // Attachments alone do not count; only an address in To, Cc or Bcc requires mail to be
    // configured.
    if (!props.to.empty() || !props.cc.empty() || !props.bcc.empty()) {
        if (!mailConfigured) findings.push_back({Strings::kMailNotConfigured, SheetPage::Mail, Kind::Inform});
    }
    return findings;
}

bool UntilBeforeFirstEvent(const AlarmProperties& props) {
    if (props.schedule.durationType != DTDuration::Until) return false;
    const Chronos schedule = props.BuildSchedule();
    // Only dates are compared: an until date on the same day as the first event passes, and one a
    // day earlier fails. With any other duration kind the check returns false.
    return DateOf(props.schedule.until) < DateOf(schedule.GetPostOffset());
}

std::string SheetFindingText(int stringId) {
    switch (stringId) {
    case Strings::kNoEventsAskToEdit:
        return "There are no events specified for this alarm, so it will never go off. Do you want to "
               "continue "
               "to modify it and perhaps increase the number of events?\n\nClick Yes to edit the "
               "alarm.\nClick "
               "No to save the alarm with no events specified.";
    case Strings::kTimeWindowNeedsMinutes:
        return "In order to restrict events to a specific range of time, the alarm must repeat by minutes or "
               "hours.\n\nPlease select \"Repeat by minutes\" or \"hours\" on the Repeat page or uncheck the "
               "\"Only between these times\" option on the Advanced page.";
    case Strings::kUntilBeforeFirstEvent:
        return "Select a date AFTER the event date for the alarm to repeat until.";
    case Strings::kConflictingCriteria:
        return "There are conflicting criteria. For example, repeating every week starting on a non-workday "
               "but "
               "specifying that events can only occur on workdays.\n\nYou can resolve this conflict by "
               "modifying the settings on the Repeat page or the Advanced page.";
    case Strings::kRepeatMediaNeedsWindow:
        return "If the media file is specified to repeat, the event window must be displayed (so that the "
               "user "
               "can acknowledge the media).\n\nEither select the Display Event Window option on the Window "
               "page, deselect the Repeat Media option on the Media page, or change the Media option on the "
               "Media page.";
    case Strings::kSnoozeActionNeedsWindow:
        return "If the action is specified to occur on a snooze event (when the user presses the Snooze "
               "button "
               "or the Off button on the event window), the event window must be displayed.\n\nEither change "
               "the Run option on the Run page or select the Display Event Window option on the Window page.";
    case Strings::kMailNotConfigured:
        return "You have specified that this alarm is to send e-mail. Please configure outgoing e-mail "
               "option "
               "on the Setup | Options Mail page so that Belvane can send e-mail.";
    default:
        // An unknown id is logged and yields an empty text.
        Brask::LogPrintf("SheetFindingText: no text for string %d", stringId);
        return {};
    }
}
