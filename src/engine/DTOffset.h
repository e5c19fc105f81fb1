#pragma once
// The second layer of a schedule: turns the base date-time of the current
// event into the moment the event occurs (event_datetime_post_offset), by
// the workday limit and then the offset.

#include "DTStepper.h"

#include <optional>

class WorkdayCalendar;

class DTOffset : public DTStepper {
public:
    // The numbers are stored in legacy files and must not change.
    enum EWorkdayLimit : std::int32_t {
        AnyDay = 0,
        OnlyWorkdaysNextWorkday = 1,
        NeverWorkdaysNextNonWorkday = 2,
        OnlyWorkdaysNextEvent = 3,
        NeverWorkdaysNextEvent = 4,
    };

    // Budget of the skip modes (OnlyWorkdaysNextEvent, NeverWorkdaysNextEvent), in milliseconds.
    static constexpr std::int64_t kLimitBudgetMs = 1000;
    // How many years past the base's year the skip modes may search.
    static constexpr std::int64_t kLimitYears = 5;
    // How many years of bases NextLaterEvent may pass looking for a later moment.
    static constexpr std::int64_t kLaterEventYears = 10;

    DTOffset();
    DTOffset(const DTOffset& other);
    DTOffset& operator=(const DTOffset& other);
    ~DTOffset() override;

    void CalcPostOffset();
    // The calendar's verdict on the post-offset date-time.
    bool IsWorkday() const;
    // Moves to the next event whose post-offset date-time is later than the current one.
    void NextLaterEvent();
    // Moves to the first event that is not in the past (no instance is counted).
    void SkipPast();
    // How much later than its base an event can occur at most, in seconds,
    // under the current limit, offset and calendar; nothing when no bound is
    // known (only listed days can be of the wanted kind).
    std::optional<std::int64_t> MaxDelaySeconds() const;

    const COleDateTime& GetPostOffset() const { return event_datetime_post_offset; }
    void SetPostOffset(const COleDateTime& t) { event_datetime_post_offset = t; }
    EWorkdayLimit GetWorkdayLimit() const { return workday_limit; }
    void SetWorkdayLimit(EWorkdayLimit limit) { workday_limit = limit; }
    const Interval& GetOffset() const { return offset; }
    void SetOffset(const Interval& interval) { offset = interval; }

protected:
    COleDateTime event_datetime_post_offset;
    EWorkdayLimit workday_limit = AnyDay;
    Interval offset{Interval::Days, 0};

private:
    friend class WorkdayCalendar;
    // Returns false when the whole computation stops (no offset applied).
    bool ApplyWorkdayLimit(COleDateTime& p);
    void ApplyOffset(COleDateTime& p);
    // How many days after the current time a limited base can lie and still
    // have its backward count end at the current time; nothing when every
    // base's count does.
    std::optional<std::int64_t> DaysCountedBackToNow() const;
    // Moves the base past the candidates whose events a backward count puts
    // at the current time or before (NextLaterEvent, when none of those can be later).
    void PassBasesCountedBackToNow();

    // The last CalcPostOffset ended a backward count at the current time.
    bool m_countReachedNow = false;

    // Links of the calendar's list of live offsets; never copied.
    DTOffset* m_prevLive = nullptr;
    DTOffset* m_nextLive = nullptr;
};
