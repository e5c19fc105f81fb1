/*
 * Runs one alarm at run time: copying it into a new ordinary alarm, working out its next event
 * time from its schedule and any snooze, opening an event window at an event, and applying that
 * window's answer once it closes. The owned event window is the state the methods share.
 * CheckEventDlg turns a closed window into a snooze or a cancelled snooze and frees it, and
 * HasEventDlg, GetNextEventTime, IsEventDue and DoEvent all go through it first, so a closed
 * window's answer is in the schedule before any time is computed. The Compare methods give the
 * list's sort orders: templates always sort after other alarms, with a case-insensitive name order
 * as the last tie-break. ApplicationCheck caches whether a path to run exists.
 */
#include "CAlarm.h"

#include "AsciiText.h"
#include "DateOps.h"
#include "MyLog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

// A three-way comparison: -1, 0 or 1.
int CompareTimes(const COleDateTime& a, const COleDateTime& b) {
    if (a == b) return 0;
    return a < b ? -1 : 1;
}

} // namespace

CAlarm::CAlarm() : name("(New Alarm)") {}

// Only the texts are copied in the initializer. is_template, default_template, datetime_original
// and the event window are not copied, so the copy is always an ordinary alarm with no window, and
// its snooze interval is reset to 10 minutes.
CAlarm::CAlarm(const CAlarm& source)
    : name(source.name), message(source.message), message_rtf(source.message_rtf) {
    chronos = source.chronos;
    snooze_recent = Interval(Interval::Minutes, 10);
    // The copy's schedule starts from the default base. Only a copy of a non-default-template
    // alarm then takes the source base's hour and minute.
    chronos.SetDefaultBase();
    if (source.default_template) {
        Brask::LogPrintf(
            "Creating alarm from the default template, so round current time to the next half hour.");
    } else {
        Brask::LogPrintf(
            "Not creating alarm from the default template, so use source alarm's time unchanged.");
        chronos.BeginChange();
        chronos.SetTimeOfDay(source.chronos.GetBase().GetHour(), source.chronos.GetBase().GetMinute());
        chronos.EndChange();
    }
    const COleDateTime today = DateOf(COleDateTime::GetCurrentTime());
    // An "until" end date already in the past is moved to today, so the copy does not begin with
    // its events over.
    if (chronos.GetDurationType() == DTDuration::Until && chronos.GetUntil() < today) {
        Brask::LogPrintf("Alarm '%s' is being copied. Setting the Until date to today.", name.c_str());
        chronos.SetUntil(today);
    }
    run = source.run;
    event_window = source.event_window;
    balloon_display = source.balloon_display;
    media = source.media;
    delete_when_inactive = source.delete_when_inactive;
    expiration = source.expiration;
    addresslist_to = source.addresslist_to;
    addresslist_cc = source.addresslist_cc;
    addresslist_bc = source.addresslist_bc;
    attachments = source.attachments;
    speech = source.speech;
}

// Destroys a live window, then lets CheckEventDlg apply the answer of a window that is no longer
// alive and free it.
CAlarm::~CAlarm() {
    if (event_dlg && event_dlg->IsAlive()) {
        event_dlg->DestroyWindow();
        CheckEventDlg();
    }
}

bool CAlarm::HasEventDlg() {
    CheckEventDlg();
    return event_dlg != nullptr;
}

// Does nothing while there is no window or the window is still alive. A closed window's snooze
// stores the chosen interval and snoozes the schedule; any other close cancels the snooze.
void CAlarm::CheckEventDlg() {
    if (!event_dlg || event_dlg->IsAlive()) return;
    if (event_dlg->WasSnoozed()) {
        snooze_recent = event_dlg->GetSnoozeInterval();
        chronos.Snooze(snooze_recent);
    } else {
        chronos.CancelSnooze();
    }
    Brask::LogPrintf("CAlarm::CheckEventDlg: Alarm \"%s\": DELETING event dlg and setting ptr to NULL.",
                     name.c_str());
    event_dlg.reset();
}

// A snooze counts only while no window is open, and it wins when there is no scheduled event or it
// ends sooner. For example, a snooze ending at 10:05 with a post-offset of 10:30 gives 10:05; with
// a post-offset of 10:00 it gives 10:00.
COleDateTime CAlarm::GetNextEventTime() {
    const bool windowOpen = HasEventDlg(); // applies a closed window's answer first
    // When the last search found no allowed event, the post-offset date-time
    // is only the base again, on a day the schedule forbids: it never fires.
    const bool scheduled = chronos.HasScheduledEvent();
    if (!windowOpen && chronos.IsSnoozing()) {
        if (!scheduled || chronos.GetSnoozeExpiration() < chronos.GetPostOffset())
            return chronos.GetSnoozeExpiration();
    }
    if (scheduled) return chronos.GetPostOffset();
    return COleDateTime::Null();
}

bool CAlarm::IsEventDue() {
    CheckEventDlg();
    return IsPast(GetNextEventTime());
}

// An expiration of magnitude 0 never expires. Otherwise, with a next event at 9:00 and an
// expiration of 2 hours, the alarm is expired once 11:00 has passed.
bool CAlarm::IsEventExpired() {
    if (expiration.magnitude == 0) return false;
    const COleDateTime next = GetNextEventTime();
    return next.IsValid() && IsPast(next + expiration.GetSpan());
}

// An alarm without a next time is never earlier; any alarm with one is earlier than no alarm.
bool CAlarm::IsEarlierThan(CAlarm* other) {
    const COleDateTime mine = GetNextEventTime();
    if (!mine.IsValid()) return false;
    if (!other) return true;
    return mine < other->GetNextEventTime();
}

void CAlarm::DoEvent(IEventWindowFactory& windows, const std::function<void()>& notifyClosed) {
    Brask::LogPrintf("CAlarm::DoEvent: Alarm '%s'", name.c_str());
    // With a window already showing, the schedule only moves past the missed event, so no second
    // window opens.
    if (HasEventDlg()) {
        Brask::LogPrintf("\tAlarm '%s' already has an active event dialog.", name.c_str());
        chronos.CatchUp();
        return;
    }
    // Only a first event (not a snooze ending) records the snooze interval and the original time,
    // so a snoozed event's window still shows the first event's time.
    const bool firstEvent = !chronos.IsSnoozing();
    if (firstEvent) {
        snooze_recent = chronos.GetSnoozeInterval();
        datetime_original = chronos.GetBase();
    }
    chronos.CatchUp();
    event_dlg = windows.CreateEventWindow({this, &datetime_original, firstEvent, false, notifyClosed});
}

// The test window is returned to the caller rather than kept in event_dlg, so it never feeds a
// snooze or an off answer into the schedule; its time is now with the seconds zeroed.
std::unique_ptr<IEventWindow> CAlarm::TestEvent(IEventWindowFactory& windows,
                                                const std::function<void()>& notifyClosed) {
    datetime_original = ZeroSeconds(COleDateTime::GetCurrentTime());
    return windows.CreateEventWindow({this, &datetime_original, true, true, notifyClosed});
}

// Doubles each '&', so "R&D" becomes "R&&D" and the menu shows a literal ampersand instead of an
// access key.
std::string CAlarm::GetMenuName() const {
    std::string result;
    for (const char c : name) {
        result += c;
        if (c == '&') result += '&';
    }
    return result;
}

std::size_t CAlarm::CountRecipients() const {
    return addresslist_to.size() + addresslist_cc.size() + addresslist_bc.size();
}

// Returns 1 when only this alarm is a template, so templates sort after ordinary alarms.
int CAlarm::CompareTemplatesFirst(const CAlarm& other) const {
    if (is_template && !other.is_template) return 1;
    if (!is_template && other.is_template) return -1;
    return 0;
}

int CAlarm::CompareByName(const CAlarm& other) const {
    if (const int t = CompareTemplatesFirst(other)) return t;
    return Brask::CompareNoCase(name, other.name);
}

int CAlarm::CompareByTime(const CAlarm& other, const COleDateTime& (DTOffset::*time)() const) const {
    if (const int t = CompareTemplatesFirst(other)) return t;
    if (is_template) return Brask::CompareNoCase(name, other.name);
    // Alarms that repeat sort before those whose events are over; only then are the schedule times
    // compared.
    if (chronos.Repeats() != other.chronos.Repeats()) return chronos.Repeats() ? -1 : 1;
    if (const int c = CompareTimes((chronos.*time)(), (other.chronos.*time)())) return c;
    return Brask::CompareNoCase(name, other.name);
}

int CAlarm::CompareByDate(const CAlarm& other) const {
    return CompareByTime(other, &DTStepper::GetBase);
}

int CAlarm::CompareByOffsetDate(const CAlarm& other) const {
    // A schedule whose criteria allow no event has no going-off time (the
    // list shows none): its stored post-offset time is only the base on a
    // forbidden day. Such alarms sort with those whose events are over, after
    // every alarm that has a time, and among themselves by name.
    const auto findsNone = [](const CAlarm& a) { return a.chronos.Repeats() && !a.chronos.GetFoundEvent(); };
    const bool mine = findsNone(*this);
    const bool theirs = findsNone(other);
    // The found-no-event rule applies only between two non-template alarms where at least one
    // finds none; every other case uses the post-offset time.
    if (is_template || other.is_template || (!mine && !theirs))
        return CompareByTime(other, &DTOffset::GetPostOffset);
    if (mine != theirs) return mine ? 1 : -1;
    return Brask::CompareNoCase(name, other.name);
}

int CAlarm::CompareBySnooze(const CAlarm& other) const {
    if (const int t = CompareTemplatesFirst(other)) return t;
    if (is_template) return Brask::CompareNoCase(name, other.name);
    // An alarm is live when it repeats or is still snoozing. Live alarms come first, each compared
    // by its snooze end if snoozing, otherwise by its post-offset time.
    const bool mineLive = chronos.Repeats() || chronos.IsSnoozing();
    const bool otherLive = other.chronos.Repeats() || other.chronos.IsSnoozing();
    if (mineLive != otherLive) return mineLive ? -1 : 1;
    const auto when = [](const Chronos& c) {
        return c.IsSnoozing() ? c.GetSnoozeExpiration() : c.GetPostOffset();
    };
    if (const int c = CompareTimes(when(chronos), when(other.chronos))) return c;
    return Brask::CompareNoCase(name, other.name);
}

int CAlarm::CompareByEvents(const CAlarm& other) const {
    if (const int t = CompareTemplatesFirst(other)) return t;
    const bool mine = chronos.Repeats();
    const bool theirs = other.chronos.Repeats();
    // Here, unlike the time orders, alarms that repeat sort after those that do not.
    if (mine != theirs) return mine ? 1 : -1;
    if (mine) {
        // Instances, then until, then forever.
        const auto rank = [](DTDuration::EDurationType t) {
            return t == DTDuration::Instances ? 0 : t == DTDuration::Until ? 1 : 2;
        };
        const int a = rank(chronos.GetDurationType());
        const int b = rank(other.chronos.GetDurationType());
        if (a != b) return a - b;
        // Within "instances", fewer remaining events sort first; within "until", the earlier end
        // date sorts first.
        if (a == 0 && chronos.GetNumber() != other.chronos.GetNumber())
            return chronos.GetNumber() < other.chronos.GetNumber() ? -1 : 1;
        if (a == 1)
            if (const int c = CompareTimes(chronos.GetUntil(), other.chronos.GetUntil())) return c;
    }
    return Brask::CompareNoCase(name, other.name);
}

// Only drive-letter or '/'-rooted paths are looked at; a bare program name is never reported
// missing. A filesystem error counts as missing, and each path's answer is cached for later calls.
bool ApplicationCheck::IsMissing(const std::string& application) {
    // A drive-letter path, or on this platform an absolute one.
    const bool drivePath = application.size() > 2 && application[1] == ':';
    const bool absolutePath = application.size() > 1 && application[0] == '/';
    if (!drivePath && !absolutePath) return false;
    const auto known = m_missing.find(application);
    if (known != m_missing.end()) return known->second;
    std::error_code error;
    const std::filesystem::path path(std::u8string(application.begin(), application.end()));
    const bool missing = !std::filesystem::exists(path, error);
    m_missing.emplace(application, missing);
    return missing;
}
