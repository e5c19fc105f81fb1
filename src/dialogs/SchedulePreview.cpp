/*
 * Lists the upcoming events of a schedule using a private copy. AppendCurrent records the copy's
 * post-offset date and steps the copy forward. Compute, ExtendTo and ExtendOne repeat this under
 * the count and time limits, setting m_more when a limit stops them.
 */
#include "SchedulePreview.h"

#include "Clock.h"
#include "DateOps.h"
#include "WaitCursor.h"

void SchedulePreview::Compute(const Chronos& schedule) {
    WaitCursorScope busy;
    m_copy = schedule;
    m_events.clear();
    m_more = false;
    const IClock& clock = GetClock();
    const std::int64_t start = clock.TickMs();
    while (Pending()) {
        // The limits are checked only while an event is pending, so a schedule that ends at
        // exactly kMaxEvents does not set More.
        if (m_events.size() >= kMaxEvents || clock.TickMs() - start >= kBudgetMs) {
            m_more = true;
            return;
        }
        AppendCurrent();
    }
}

void SchedulePreview::Clear() {
    m_copy.SetNone();
    m_events.clear();
    m_more = false;
}

void SchedulePreview::ExtendTo(const COleDateTime& lastDate) {
    WaitCursorScope busy;
    const IClock& clock = GetClock();
    const std::int64_t start = clock.TickMs();
    // An empty list always takes one event, so lastDate is compared against a real last date.
    while (Pending() && (m_events.empty() || DateOf(m_events.back()) < lastDate)) {
        if (m_events.size() >= kMaxEvents || clock.TickMs() - start >= kBudgetMs) {
            m_more = true;
            return;
        }
        AppendCurrent();
    }
    if (!Pending()) m_more = false;
}

bool SchedulePreview::ExtendOne() {
    if (!CanExtend()) return false;
    AppendCurrent();
    if (!Pending()) m_more = false;
    return true;
}

void SchedulePreview::AppendCurrent() {
    m_events.push_back(m_copy.GetPostOffset());
    m_copy.NextInstance();
}
