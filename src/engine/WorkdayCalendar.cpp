/*
 * Holds the work weekdays as seven bits and the non-workdays as dates at midnight, and answers
 * workday questions with binary searches over that list. Every live DTOffset is kept in a doubly
 * linked list so that a calendar change can recompute them all. Replace and ResetToDefault
 * recalculate after they change the calendar; AddNonWorkday and the weekday setters do not.
 */
#include "WorkdayCalendar.h"

#include "DTOffset.h"
#include "DateOps.h"

#include <algorithm>
#include <iterator>
#include <limits>

WorkdayCalendar& WorkdayCalendar::Instance() {
    // Built on the first call and shared for the rest of the process.
    static WorkdayCalendar calendar;
    return calendar;
}

WorkdayCalendar::WorkdayCalendar() {
    SetDefaultWeekdays();
}

void WorkdayCalendar::SetDefaultWeekdays() {
    SetWorkWeekday(0, false);
    for (int day = 1; day <= 5; ++day)
        SetWorkWeekday(day, true);
    SetWorkWeekday(6, false);
}

void WorkdayCalendar::AddNonWorkday(const COleDateTime& t) {
    // The date is appended as is. Callers must add dates in ascending order and each only once,
    // since IsWorkday and the day counts binary-search this list.
    m_nonWorkdays.push_back(DateOf(t));
}

bool WorkdayCalendar::IsWorkday(const COleDateTime& t) const {
    if (!t.IsValid()) return false;
    // GetDayOfWeek counts from 1 = Sunday, so one less gives the bit index.
    if (!IsWorkWeekday(t.GetDayOfWeek() - 1)) return false;
    // The list is ascending: a search, as day-by-day walks ask this for every day.
    return !std::binary_search(m_nonWorkdays.begin(), m_nonWorkdays.end(), DateOf(t));
}

bool WorkdayCalendar::NonWorkdayCanFollow(const COleDateTime& t) const {
    // With some weekday off, a non-workday comes every week. With all seven on, only a listed date
    // on or after t's date is left.
    if (!m_workWeekdays.all()) return true;
    return !m_nonWorkdays.empty() && !(m_nonWorkdays.back() < DateOf(t));
}

std::int64_t WorkdayCalendar::UnlistedDaysAfter(const COleDateTime& t) const {
    const COleDateTime day = DateOf(t);
    const auto next = std::upper_bound(m_nonWorkdays.begin(), m_nonWorkdays.end(), day);
    if (next == m_nonWorkdays.end()) return std::numeric_limits<std::int64_t>::max();
    // For t on the 10th with the 13th listed next, 13 - 10 - 1 = 2 unlisted days. With no later
    // date the count is the maximum.
    return next->GetSerialDay() - day.GetSerialDay() - 1;
}

std::int64_t WorkdayCalendar::UnlistedDaysBefore(const COleDateTime& t) const {
    const COleDateTime day = DateOf(t);
    const auto next = std::lower_bound(m_nonWorkdays.begin(), m_nonWorkdays.end(), day);
    if (next == m_nonWorkdays.begin()) return std::numeric_limits<std::int64_t>::max();
    // lower_bound passes over a listing of t's own date. With t on the 10th and the 7th listed
    // before it, the count is 10 - 7 - 1 = 2.
    return day.GetSerialDay() - std::prev(next)->GetSerialDay() - 1;
}

void WorkdayCalendar::RecalcAll() {
    for (DTOffset* offset = m_first; offset; offset = offset->m_nextLive)
        offset->CalcPostOffset();
}

void WorkdayCalendar::ResetToDefault() {
    // Each of the two changes is followed by a recalculation of every registered offset.
    ClearNonWorkdays();
    RecalcAll();
    SetDefaultWeekdays();
    RecalcAll();
}

WorkdayCalendar::Workdays WorkdayCalendar::Snapshot() const {
    Workdays workdays;
    for (int day = 0; day < 7; ++day)
        workdays.weekdays[static_cast<std::size_t>(day)] = IsWorkWeekday(day);
    workdays.nonWorkdays = m_nonWorkdays;
    return workdays;
}

void WorkdayCalendar::Replace(const Workdays& workdays) {
    for (int day = 0; day < 7; ++day)
        SetWorkWeekday(day, workdays.weekdays[static_cast<std::size_t>(day)]);
    std::vector<COleDateTime> dates;
    dates.reserve(workdays.nonWorkdays.size());
    for (const COleDateTime& d : workdays.nonWorkdays)
        if (d.IsValid()) dates.push_back(DateOf(d));
    // The workday test searches the list, so it must be ascending.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    m_nonWorkdays = std::move(dates);
    RecalcAll();
}

void WorkdayCalendar::Register(DTOffset* offset) {
    offset->m_prevLive = m_last;
    offset->m_nextLive = nullptr;
    (m_last ? m_last->m_nextLive : m_first) = offset;
    m_last = offset;
    ++m_liveCount;
}

// The offset must be registered. Its neighbours, or the head and tail, are relinked around it, and
// its own links are cleared.
void WorkdayCalendar::Unregister(DTOffset* offset) {
    (offset->m_prevLive ? offset->m_prevLive->m_nextLive : m_first) = offset->m_nextLive;
    (offset->m_nextLive ? offset->m_nextLive->m_prevLive : m_last) = offset->m_prevLive;
    offset->m_prevLive = offset->m_nextLive = nullptr;
    --m_liveCount;
}
