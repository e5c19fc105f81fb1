// The event timer ("delayer") of the alarm document.
//
// It never polls. Every restart checks all alarms once, fires the events that
// are due (in document order; stale ones beyond an alarm's ignore-if limit are
// dropped one by one), saves the document when it changed, finds the alarm
// that goes off next and arms one wait: until that alarm's time, at least one
// second ahead, and never past the next midnight. The wait's end, and the
// closing of every event window, restart it again.
//
// A wait that ends while the clock still reads before its target would, armed
// again for the same target, end at once again: whatever made the timer take
// an instant that has gone by (say the first pass of a repeated autumn hour
// seen from the second) still holds. So such a wait is never armed twice in a
// row without the clock moving on a second: the document waits for the next
// whole second instead, which turns a busy loop into one check a second.

#include "CAlarmDoc.h"

#include "DateOps.h"
#include "MyLog.h"

#include <cstdio>

namespace {
std::string Clock(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}
} // namespace

void CAlarmDoc::StartDelayer() {
    Brask::LogInOut scope("CAlarmDoc::StartDelayer");
    if (m_computerRunning && !m_bDelayerPaused) CheckAlarmsForEvents();
    m_ui.UpdateAllViews(*this, Hint::kRefresh, nullptr);
    if (!m_alarms.empty() && m_modified) Modify();
    if (!m_computerRunning || m_bDelayerPaused) {
        m_ui.UpdateTray(nullptr);
        return;
    }
    CAlarm* next = FindNextAlarm();
    m_ui.UpdateTray(next);
    if (!next) {
        Brask::LogPrintf("\tNo \"next\" alarm (pNext == nullptr), so don't start delayer.");
        return;
    }
    const COleDateTime t = next->GetNextEventTime();
    Brask::LogPrintf("\tNext alarm to go off: \"%s\" at %s", next->name.c_str(), t.ToIsoString().c_str());
    const COleDateTime now = COleDateTime::GetCurrentTime();
    COleDateTime target = t;
    if ((t - now).GetTotalSeconds() <= 0) {
        const std::int64_t late = (now - t).GetTotalSeconds();
        Brask::LogPrintf("\tTime span difference = -%s (-%lf seconds)", Clock(late).c_str(),
                         static_cast<double>(late));
        target = now + COleDateTimeSpan(0, 0, 0, 1);
    }
    // A wait never lasts past the next midnight, where the timer checks and re-arms.
    const COleDateTime tomorrow = DateOf(now) + COleDateTimeSpan(1, 0, 0, 0);
    if (t > tomorrow) target = tomorrow;
    Brask::LogPrintf("\tTime until next event: %s", Clock((target - now).GetTotalSeconds()).c_str());
    Arm(target, now);
}

void CAlarmDoc::Arm(COleDateTime target, const COleDateTime& now) {
    if (m_timer.HasEnded() && target == m_armedTarget && !(now > m_armedAt)) {
        if (!(m_earlyEndLogged == target)) {
            Brask::LogPrintf(
                "\tThe wait for %s ended before the clock reached it (now %s); waiting one second.",
                target.ToIsoString().c_str(), now.ToIsoString().c_str());
            m_earlyEndLogged = target;
        }
        target = now + COleDateTimeSpan(0, 0, 0, 1);
    }
    m_armedTarget = target;
    m_armedAt = now;
    if (m_timer.StartAt(target)) {
        m_timerFailureShown = false;
        return;
    }
    // Every later restart (an alarm changed, the clock changed, a resume) tries again.
    Brask::LogPrintf("\tThe event timer cannot be armed for %s: no alarm goes off until it can.",
                     target.ToIsoString().c_str());
    if (m_timerFailureShown) return;
    m_timerFailureShown = true;
    Show(1622,
         "The alarm timer cannot be started, so alarms will not go off. It is tried again whenever the "
         "alarms change; if this message comes back, please restart the program.",
         MessageIcon::Error);
}

void CAlarmDoc::StopDelayer() {
    Brask::LogInOut scope("CAlarmDoc::StopDelayer");
    m_timer.Stop();
}

void CAlarmDoc::RestartDelayer() {
    Brask::LogInOut scope("CAlarmDoc::RestartDelayer");
    StopDelayer();
    StartDelayer();
}

CAlarm* CAlarmDoc::FindNextAlarm() const {
    CAlarm* next = nullptr;
    for (const auto& a : m_alarms) {
        if (a->is_template) continue;
        if (!next) {
            if (a->GetNextEventTime().IsValid()) next = a.get();
        } else if (a->IsEarlierThan(next)) {
            next = a.get();
        }
    }
    return next;
}

void CAlarmDoc::CheckAlarmsForEvents() {
    Brask::LogInOut scope("CAlarmDoc::CheckAlarmsForEvents");
    for (std::size_t i = 0; i < m_alarms.size();) {
        CAlarm* alarm = m_alarms[i].get();
        if (alarm->is_template) {
            ++i;
            continue;
        }
        if (alarm->HasClosedEventDlg()) {
            Brask::LogPrintf(
                "CAlarmDoc::CheckAlarmsForEvents: Alarm \"%s\": Event dlg was dismissed and alarm WILL be "
                "dirty. Setting doc to dirty.",
                alarm->name.c_str());
            m_modified = true;
        }
        if (alarm->delete_when_inactive && !alarm->chronos.Repeats() && !alarm->HasEventDlg() &&
            !alarm->chronos.IsSnoozing()) {
            Traced("delete", *alarm);
            m_ui.UpdateAllViews(*this, Hint::kRemove, alarm);
            // Removed: the next alarm has moved to this index.
            if (i < m_alarms.size() && m_alarms[i].get() == alarm) ++i;
            continue;
        }
        if (alarm->IsEventDue()) {
            bool fire = true;
            while (alarm->IsEventExpired()) {
                Traced("skip", *alarm);
                if (alarm->chronos.IsSnoozing())
                    alarm->chronos.CancelSnooze();
                else
                    alarm->chronos.SkipEvent();
                if (!alarm->IsEventDue()) {
                    fire = false;
                    break;
                }
            }
            if (fire) {
                Traced("fire", *alarm);
                alarm->DoEvent(m_windows, [this] {
                    if (m_delayDone) m_delayDone();
                });
            }
            m_modified = true;
        }
        ++i;
    }
}

void CAlarmDoc::OnAlarmPause() {
    m_bDelayerPaused = true;
    Brask::LogPrintf("CAlarmDoc::OnAlarmPause(): m_bDelayerPaused = %#x",
                     static_cast<unsigned>(m_bDelayerPaused));
    RestartDelayer();
}

void CAlarmDoc::OnAlarmResume() {
    m_bDelayerPaused = false;
    Brask::LogPrintf("CAlarmDoc::OnAlarmResume(): m_bDelayerPaused = %#x",
                     static_cast<unsigned>(m_bDelayerPaused));
    RestartDelayer();
}

void CAlarmDoc::ComputerSleeping() {
    Brask::LogInOut scope("CAlarmDoc::ComputerSleeping");
    Brask::LogPrintf("\tComputer %s running", m_computerRunning ? "IS" : "IS NOT");
    m_computerRunning = false;
    RestartDelayer();
}

void CAlarmDoc::ComputerRunning() {
    Brask::LogInOut scope("CAlarmDoc::ComputerRunning");
    Brask::LogPrintf("\tComputer %s running", m_computerRunning ? "IS" : "IS NOT");
    m_computerRunning = true;
    const int seconds = m_settings.delayAfterResumeMs / 1000;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    Arm(now + COleDateTimeSpan(0, 0, 0, seconds), now);
}
