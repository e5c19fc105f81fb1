/*
 * Carries out the edits that scripts make on a document's alarms. Each edit on an existing alarm
 * first resolves it through Find, then checks the request, changes the alarm's schedule or removes
 * it, and logs a line. It then marks the document modified, refreshes the views and restarts the
 * delayer. Add builds a new alarm as a copy of a template (the named one, or else the default one,
 * or else a blank alarm), sets its name, message, sound and schedule, and refuses it if no event
 * would follow; the document's Add then takes ownership. Failures return an Outcome with a
 * one-line message and a Problem kind, and the document is not marked modified.
 */
#include "AlarmEdits.h"

#include "CAlarmDoc.h"
#include "DateOps.h"
#include "MyLog.h"
#include "Rtf.h"

#include <sstream>

namespace AlarmEdits {

namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The text a list shows for an alarm's next event.
std::string WhenText(CAlarm& alarm) {
    const COleDateTime next = alarm.GetNextEventTime();
    return next.IsValid() ? next.ToIsoString().substr(0, 16) : "no event";
}

// With no template name, the default template is the source, and it may be null, which gives a
// blank alarm. With a name, only a template of exactly that name qualifies, and a miss sets the
// error. The caller must therefore tell "no source" from "failed" by the error text, not by the
// pointer.
CAlarm* FindSource(const CAlarmDoc& doc, const NewAlarm& wanted, std::string& error) {
    if (!wanted.fromTemplate) return doc.FindDefaultTemplate();
    for (const auto& a : doc.GetAlarms())
        if (a->is_template && a->name == *wanted.fromTemplate) return a.get();
    error = "no template named " + Quoted(*wanted.fromTemplate);
    return nullptr;
}

// The edit is done: the views show it, the timer rearms, the document is to be saved.
void Changed(CAlarmDoc& doc, CAlarm* alarm) {
    doc.SetModifiedFlag();
    doc.UpdateAllViews(Hint::kRefresh, alarm);
    doc.RestartDelayer();
}

} // namespace

// Collects every non-template alarm with that exact name, in document order, so that index N picks
// the N-th. For example, with three alarms named Tea, index 2 returns the second one, and index 0
// or 4 is out of range. Without an index, a single match is returned, and several matches are
// refused as ambiguous.
CAlarm* Find(const CAlarmDoc& doc, const AlarmRef& ref, std::string& error, Problem* problem) {
    Problem ignored;
    // The Problem pointer is optional for callers; when it is null, writes go to a local that is
    // then discarded.
    Problem& kind = problem ? *problem : ignored;
    std::vector<CAlarm*> named;
    for (const auto& a : doc.GetAlarms())
        if (!a->is_template && a->name == ref.name) named.push_back(a.get());
    if (named.empty()) {
        kind = Problem::NoSuchAlarm;
        error = "no alarm named " + Quoted(ref.name);
        return nullptr;
    }
    if (ref.index) {
        // The check against 1 comes first, so the size_t cast is only applied to a positive value
        // and cannot wrap a negative one.
        if (*ref.index < 1 || static_cast<std::size_t>(*ref.index) > named.size()) {
            kind = Problem::NoSuchAlarm;
            error = ref.indexWord + " " + std::to_string(*ref.index) + " is out of range: " + std::to_string(named.size()) +
                    " alarm(s) are named " + Quoted(ref.name);
            return nullptr;
        }
        // Converts the 1-based index to the vector's 0-based position.
        return named[static_cast<std::size_t>(*ref.index - 1)];
    }
    if (named.size() == 1) return named.front();
    std::ostringstream list;
    list << named.size() << " alarms are named " << Quoted(ref.name) << " (";
    for (std::size_t i = 0; i < named.size(); ++i)
        list << (i ? ", " : "") << ref.indexWord << " " << i + 1 << ": next " << WhenText(*named[i]);
    list << "); " << ref.advice;
    kind = Problem::Ambiguous;
    error = list.str();
    return nullptr;
}

Outcome Add(CAlarmDoc& doc, const NewAlarm& wanted) {
    if (wanted.name.empty()) return Outcome::Fail("an alarm needs a name");
    if (!wanted.at.IsValid() || !wanted.at.IsInRange()) return Outcome::Fail("the event's date and time are not valid");
    // An edit would move a past start to its next event; from a script it is a mistake.
    if (wanted.at < COleDateTime::GetCurrentTime())
        return Outcome::Fail(wanted.at.ToIsoString().substr(0, 16) + " has passed");
    std::string error;
    const CAlarm* source = FindSource(doc, wanted, error);
    // FindSource returns null both when there is no default template and when a named template is
    // missing; only the error text tells the two apart.
    if (!error.empty()) return Outcome::Fail(error);
    // Copying the template carries its sound, message and other settings over unless they are
    // overridden below. The template flags are cleared so the copy is an ordinary alarm that Find
    // can match.
    auto alarm = source ? std::make_unique<CAlarm>(*source) : std::make_unique<CAlarm>();
    alarm->is_template = false;
    alarm->default_template = false;
    alarm->name = wanted.name;
    if (wanted.message) {
        alarm->message = *wanted.message;
        // Sets both the plain and the RTF message so the two stay in step.
        alarm->message_rtf = PlainTextToRtf(*wanted.message);
    }
    switch (wanted.sound) {
    case NewAlarm::Sound::FromSource:
        break;
    case NewAlarm::Sound::Beep:
        alarm->media.type = CAlarm::MediaBeep;
        // Frequency and duration are changed only when given; otherwise the source's values, or
        // CAlarm's own, stay.
        if (wanted.beepHz) alarm->media.frequency_hz = *wanted.beepHz;
        if (wanted.beepMs) alarm->media.duration_ms = *wanted.beepMs;
        break;
    case NewAlarm::Sound::File:
        alarm->media.type = CAlarm::MediaFile;
        alarm->media.file = wanted.soundFile;
        break;
    case NewAlarm::Sound::Silent:
        alarm->media.type = CAlarm::MediaNone;
        break;
    }

    Chronos& c = alarm->chronos;
    // All schedule changes are made between BeginChange and EndChange, and the event checks below
    // come only after EndChange.
    c.BeginChange();
    c.SetBase(wanted.at);
    // Clears any snooze state copied from the template.
    c.CancelSnooze();
    if (wanted.every) c.SetRepeat(*wanted.every);
    switch (wanted.duration) {
    // With no repetition given, the template's duration stays; without a template, the alarm gets
    // a single occurrence.
    case NewAlarm::Duration::FromSource:
        // A repetition without an end goes on.
        if (wanted.every) c.SetForever();
        else if (!source) c.SetInstances(1);
        break;
    case NewAlarm::Duration::Times:
        c.SetInstances(wanted.times);
        break;
    case NewAlarm::Duration::Until:
        c.SetUntil(wanted.until);
        break;
    case NewAlarm::Duration::Forever:
        c.SetForever();
        break;
    }
    c.EndChange();
    // There are two refusals. A schedule that still repeats but has no found event means the
    // template's rules and the given values conflict. One that no longer repeats has no event
    // after the start.
    if (c.Repeats() && !c.GetFoundEvent())
        return Outcome::Fail("no event of " + Quoted(wanted.name) +
                             " can be found: its template's rules and the values given conflict");
    if (!c.Repeats())
        return Outcome::Fail(Quoted(wanted.name) + " would have no event left after " +
                             wanted.at.ToIsoString().substr(0, 16));
    Brask::LogPrintf("Script: adding alarm '%s', next event %s.", wanted.name.c_str(),
                     c.GetPostOffset().ToIsoString().c_str());
    doc.Add(std::move(alarm)); // refreshes the views, rearms the timer and saves
    return {};
}

// Every alarm is built and checked before any is added, so a failure on one returns before the
// document receives any of them. The default template is looked up once and copied for each alarm.
Outcome AddScheduled(CAlarmDoc& doc, const std::vector<ScheduledAlarm>& alarms) {
    std::vector<std::unique_ptr<CAlarm>> made;
    const CAlarm* source = doc.FindDefaultTemplate();
    for (const ScheduledAlarm& imported : alarms) {
        auto alarm = source ? std::make_unique<CAlarm>(*source) : std::make_unique<CAlarm>();
        alarm->is_template = false;
        alarm->default_template = false;
        alarm->name = imported.name;
        if (imported.message) {
            alarm->message = *imported.message;
            alarm->message_rtf = PlainTextToRtf(*imported.message);
        }
        // The template's snooze interval stays; the schedule is the one given.
        const Interval snooze = alarm->chronos.GetSnoozeInterval();
        // The imported schedule replaces the whole chronos, so the template's snooze interval is
        // read before and restored after.
        alarm->chronos = imported.schedule;
        alarm->chronos.SetSnoozeInterval(snooze);
        alarm->chronos.CancelSnooze();
        if (!alarm->chronos.HasScheduledEvent())
            return Outcome::Fail("\"" + imported.name + "\" has no event left");
        made.push_back(std::move(alarm));
    }
    // Logging waits until every alarm has passed its check, so nothing is logged for a batch that
    // is refused.
    for (const auto& alarm : made)
        Brask::LogPrintf("Script: importing alarm '%s', next event %s.", alarm->name.c_str(),
                         alarm->chronos.GetPostOffset().ToIsoString().c_str());
    doc.Add(std::move(made)); // one save for all of them
    return {};
}

Outcome Remove(CAlarmDoc& doc, const AlarmRef& ref) {
    std::string error;
    Problem problem = Problem::None;
    CAlarm* alarm = Find(doc, ref, error, &problem);
    if (!alarm) return Outcome::Fail(error, problem);
    if (alarm->HasEventDlg())
        return Outcome::Fail("the event window of " + Quoted(ref.name) + " is open; close it first");
    Brask::LogPrintf("Script: removing alarm '%s'.", alarm->name.c_str());
    // Through the views' delete path, as the list's Delete goes.
    doc.UpdateAllViews(Hint::kRemove, alarm);
    // The removal itself happens in the views' handling of kRemove. The document is then marked
    // and the delayer restarted, as Changed does, but without a refresh hint.
    doc.SetModifiedFlag();
    doc.RestartDelayer();
    return {};
}

Outcome Snooze(CAlarmDoc& doc, const AlarmRef& ref, const Interval& length) {
    // Only fixed-length intervals of at least one unit are accepted; a magnitude of 0 is refused.
    if (!length.IsFixedLength() || length.magnitude < 1)
        return Outcome::Fail("a snooze lasts 1 or more minutes, hours, days or weeks");
    std::string error;
    Problem problem = Problem::None;
    CAlarm* alarm = Find(doc, ref, error, &problem);
    if (!alarm) return Outcome::Fail(error, problem);
    Chronos& c = alarm->chronos;
    // Keeps the previous expiration so a rejected snooze can be rolled back to it.
    const COleDateTime before = c.GetSnoozeExpiration();
    c.Snooze(length);
    if (!c.IsSnoozing()) {
        // A snooze that would end after the next regular event is dropped; keep the old one.
        c.SetSnoozeExpiration(before);
        return Outcome::Fail("the snooze would end after the next event of " + Quoted(ref.name) + " (" +
                             c.GetPostOffset().ToIsoString().substr(0, 16) + ")");
    }
    Brask::LogPrintf("Script: snoozing alarm '%s' until %s.", alarm->name.c_str(),
                     c.GetSnoozeExpiration().ToIsoString().c_str());
    Changed(doc, alarm);
    return {};
}

Outcome Skip(CAlarmDoc& doc, const AlarmRef& ref) {
    std::string error;
    Problem problem = Problem::None;
    CAlarm* alarm = Find(doc, ref, error, &problem);
    if (!alarm) return Outcome::Fail(error, problem);
    // Only an alarm with a scheduled event can skip it; SkipEvent is never called otherwise.
    if (!alarm->chronos.HasScheduledEvent())
        return Outcome::Fail(Quoted(ref.name) + " has no event to skip");
    Brask::LogPrintf("Script: skipping the event of alarm '%s'.", alarm->name.c_str());
    alarm->chronos.SkipEvent();
    Changed(doc, alarm);
    return {};
}

Outcome CancelSnooze(CAlarmDoc& doc, const AlarmRef& ref) {
    std::string error;
    Problem problem = Problem::None;
    CAlarm* alarm = Find(doc, ref, error, &problem);
    if (!alarm) return Outcome::Fail(error, problem);
    if (!alarm->chronos.IsSnoozing()) return Outcome::Fail(Quoted(ref.name) + " is not snoozing");
    Brask::LogPrintf("Script: cancelling the snooze of alarm '%s'.", alarm->name.c_str());
    alarm->chronos.CancelSnooze();
    Changed(doc, alarm);
    return {};
}

} // namespace AlarmEdits
