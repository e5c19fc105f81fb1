#pragma once
// The bottom layer of an alarm's schedule: the base date-time of the current
// event, the repetition step and the constraints that an event must meet.

#include "COleDateTime.h"
#include "Interval.h"

#include <bitset>
#include <cstddef>

class DTStepper {
public:
    DTStepper();
    DTStepper(const DTStepper&) = default;
    DTStepper& operator=(const DTStepper&) = default;
    virtual ~DTStepper() = default;

    // Search budget of NextEvent, in milliseconds of wall time.
    static constexpr std::int64_t kSearchBudgetMs = 3000;

    // The first hh:00 or hh:30 at least five minutes after the current minute.
    void SetDefaultBase();
    void SetTimeOfDay(int hour, int minute);

    // One repetition step of the base.
    void Step();
    // Moves the base to the next allowed event; on failure restores it and clears found_event.
    void NextEvent();
    void EnsureAllowed();
    // The constraints applied to the base.
    bool IsAllowed() const { return IsAllowed(event_datetime_base); }
    bool IsAllowed(const COleDateTime& t) const;
    // The weekday, week-of-month and month constraints alone: the same for every time of t's date.
    bool IsDateAllowed(const COleDateTime& t) const;

    const COleDateTime& GetBase() const { return event_datetime_base; }
    void SetBase(const COleDateTime& base) { event_datetime_base = base; }
    bool GetFoundEvent() const { return found_event; }
    void SetFoundEvent(bool found) { found_event = found; }
    const Interval& GetRepeat() const { return repeat; }
    void SetRepeat(const Interval& interval) { repeat = interval; }

    // weekday 0 = Sunday ... 6 = Saturday; month 0 = January ... 11 = December;
    // week 0 = first ... 3 = fourth, 4 = last.
    bool GetWeekday(int weekday) const { return weekdays.test(Index(weekday)); }
    void SetWeekday(int weekday, bool on) { weekdays.set(Index(weekday), on); }
    bool GetMonth(int month) const { return months.test(Index(month)); }
    void SetMonth(int month, bool on) { months.set(Index(month), on); }
    bool GetWeekOfMonth(int week) const { return weeks_of_month.test(Index(week)); }
    void SetWeekOfMonth(int week, bool on) { weeks_of_month.set(Index(week), on); }
    bool GetTimeRestriction() const { return time_restriction; }
    void SetTimeRestriction(bool on) { time_restriction = on; }
    const COleDateTime& GetBegin() const { return begin; }
    void SetBegin(const COleDateTime& t);
    const COleDateTime& GetEnd() const { return end; }
    void SetEnd(const COleDateTime& t);

    // A set restricts only when some but not all of its members are selected.
    bool WeekdaysActive() const { return weekdays.any() && !weekdays.all(); }
    bool MonthsActive() const { return months.any() && !months.all(); }
    bool WeeksOfMonthActive() const { return weeks_of_month.any() && !weeks_of_month.all(); }

protected:
    // The repetition magnitude used for stepping. Only a hand-edited file can
    // hold one below 1; it steps as 1 so that no search stands still or runs
    // backwards (the stored value is kept as it is).
    std::int32_t StepMagnitude() const { return repeat.magnitude < 1 ? 1 : repeat.magnitude; }
    void StepMonths(std::int64_t k);
    void AddMonths(std::int64_t k);
    // The repetition's period in seconds when its steps have a fixed length
    // (minutes, hours, days, weeks: a week's days and then its next week keep
    // the weekday); 0 otherwise. A base moved by whole periods stays on its
    // sequence of candidates.
    std::int64_t PeriodSeconds() const;
    // For minute and hour repetitions whose base lies outside the time window:
    // moves the base to its last step before the window opens again.
    void SkipToTimeWindow();
    // For minute and hour repetitions: moves the base to its last step on the
    // same date (or a step before it), so that the next Step leaves the date.
    void SkipRestOfDay();

    COleDateTime event_datetime_base;
    bool found_event = true;
    Interval repeat{Interval::Days, 1};
    std::bitset<7> weekdays;
    std::bitset<12> months;
    std::bitset<5> weeks_of_month;
    bool time_restriction = false;
    COleDateTime begin{1899, 12, 30, 8, 0, 0};
    COleDateTime end{1899, 12, 30, 17, 0, 0};

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};
