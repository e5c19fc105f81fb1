#pragma once
// The process-wide workday calendar: the user's work weekdays and a sorted
// list of non-workday dates. Every DTOffset alive registers here, so that a
// change of the calendar recomputes every schedule at once (RecalcAll).

#include "COleDateTime.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <vector>

class DTOffset;

class WorkdayCalendar {
public:
    static WorkdayCalendar& Instance();

    WorkdayCalendar(const WorkdayCalendar&) = delete;
    WorkdayCalendar& operator=(const WorkdayCalendar&) = delete;

    // weekday: 0 = Sunday ... 6 = Saturday.
    bool IsWorkWeekday(int weekday) const { return m_workWeekdays.test(static_cast<std::size_t>(weekday)); }
    void SetWorkWeekday(int weekday, bool on) { m_workWeekdays.set(static_cast<std::size_t>(weekday), on); }

    void ClearNonWorkdays() { m_nonWorkdays.clear(); }
    // Appends the date of t; no sorting and no duplicate check.
    void AddNonWorkday(const COleDateTime& t);
    std::size_t GetNonWorkdayCount() const { return m_nonWorkdays.size(); }
    COleDateTime GetNonWorkday(std::size_t index) const { return m_nonWorkdays.at(index); }

    bool IsWorkday(const COleDateTime& t) const;
    // Whether a day of the kind can still come on or after t's date: the
    // searches that walk day by day give up instead of walking for ever.
    bool WorkdayCanFollow() const { return m_workWeekdays.any(); }
    bool NonWorkdayCanFollow(const COleDateTime& t) const;
    // How many days right after (or before) t's date are not listed as non-workdays.
    std::int64_t UnlistedDaysAfter(const COleDateTime& t) const;
    std::int64_t UnlistedDaysBefore(const COleDateTime& t) const;
    int CountWorkWeekdays() const { return static_cast<int>(m_workWeekdays.count()); }

    // CalcPostOffset on every live schedule, in registration order.
    void RecalcAll();
    // The document's reset: no non-workdays, Monday to Friday.
    void ResetToDefault();

    // The calendar as a plain value, for an editor to work on.
    struct Workdays {
        std::array<bool, 7> weekdays{}; // 0 = Sunday ... 6 = Saturday
        std::vector<COleDateTime> nonWorkdays;
        bool operator==(const Workdays&) const = default;
    };
    Workdays Snapshot() const;
    // One change of the whole calendar: every flag, the dates (at midnight,
    // ascending, each once, whatever order they come in), then RecalcAll.
    void Replace(const Workdays& workdays);

    std::size_t GetLiveOffsetCount() const { return m_liveCount; }

private:
    friend class DTOffset;
    WorkdayCalendar();
    void Register(DTOffset* offset);
    void Unregister(DTOffset* offset);
    void SetDefaultWeekdays();

    std::bitset<7> m_workWeekdays;
    std::vector<COleDateTime> m_nonWorkdays;
    // Live offsets as an intrusive list: O(1) to register and unregister
    // (documents hold thousands), walked in registration order.
    DTOffset* m_first = nullptr;
    DTOffset* m_last = nullptr;
    std::size_t m_liveCount = 0;
};
