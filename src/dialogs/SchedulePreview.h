#pragma once
// The Repeat page's list of upcoming events, worked out by the schedule
// engine on a copy of the schedule the sheet's values give. Plain C++, so a
// benchmark measures exactly what the page runs.
//
// How the listing ends: Compute and ExtendTo stop when the copy has no
// further event, when the list holds kMaxEvents, or when kBudgetMs of the
// clock's ticks have passed since they began; a stop by a limit sets More
// (the page's "..." row). ExtendOne adds a single event, so an idle loop
// grows a list cut short by the budget until it shows more than kMaxEvents
// rows (the events and the "..." row) or the schedule ends.

#include "COleDateTime.h"
#include "Chronos.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SchedulePreview {
public:
    static constexpr std::size_t kMaxEvents = 200;
    static constexpr std::int64_t kBudgetMs = 100;

    // Starts over from a schedule fresh from its edit bracket.
    void Compute(const Chronos& schedule);
    // Nothing listed (a value of the page is out of range).
    void Clear();
    // Lists further events until the last one falls on or after lastDate,
    // within the same limits as Compute.
    void ExtendTo(const COleDateTime& lastDate);
    // Appends one event when the copy has one and the list shows at most
    // kMaxEvents rows; false when nothing was appended.
    bool ExtendOne();
    bool CanExtend() const { return Pending() && Rows() <= kMaxEvents; }

    // The post-offset date-times, earliest first.
    const std::vector<COleDateTime>& Events() const { return m_events; }
    // The list was cut short by a limit.
    bool More() const { return m_more; }
    // The rows the page shows: the events and the "..." row.
    std::size_t Rows() const { return m_events.size() + (m_more ? 1 : 0); }

private:
    bool Pending() const { return m_copy.Repeats() && m_copy.GetFoundEvent(); }
    void AppendCurrent();

    Chronos m_copy;
    std::vector<COleDateTime> m_events;
    bool m_more = false;
};
