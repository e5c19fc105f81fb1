// Post-offset date-time.
//
// The workday limit comes first: the "next workday"/"next non-workday" modes
// move the event day by day without touching the base; the "next event"
// modes run repetition searches until an event falls on the right kind of
// day. Then the offset moves the result by a fixed span, or day by day while
// counting workdays or non-workdays. Every loop here ends, and none takes
// more steps than a few per listed non-workday and per week of the count:
// - the skip modes at kLimitYears past the base's year or their wall-time
//   budget, at once when no day of the wanted kind can come, and with one
//   search per day of the wrong kind (the rest of that day's steps are passed);
// - the day-by-day walks as soon as the calendar shows that no day of the
//   wanted kind can come (no work weekday at all, or every weekday a work
//   weekday and no listed non-workday ahead); where only listed days can be
//   of the wanted kind, a walk jumps from one listed day to the next;
// - counts pass whole weeks without a listed day in one step, and a count
//   backwards ends at the current time.
// A result outside years 100-9999 has no text form in the file; like a search
// that gives up, it clears found_event, which the rest of the system treats
// as "no event".

#include "DTOffset.h"

#include "Clock.h"
#include "DateOps.h"
#include "WaitCursor.h"
#include "WorkdayCalendar.h"

namespace {
const COleDateTimeSpan kOneDay(1, 0, 0, 0);
}

DTOffset::DTOffset() {
    WorkdayCalendar::Instance().Register(this);
}

DTOffset::DTOffset(const DTOffset& other)
    : DTStepper(other), event_datetime_post_offset(other.event_datetime_post_offset),
      workday_limit(other.workday_limit), offset(other.offset) {
    WorkdayCalendar::Instance().Register(this);
}

DTOffset& DTOffset::operator=(const DTOffset& other) {
    DTStepper::operator=(other);
    event_datetime_post_offset = other.event_datetime_post_offset;
    workday_limit = other.workday_limit;
    offset = other.offset;
    return *this;
}

DTOffset::~DTOffset() {
    WorkdayCalendar::Instance().Unregister(this);
}

bool DTOffset::IsWorkday() const {
    return WorkdayCalendar::Instance().IsWorkday(event_datetime_post_offset);
}

void DTOffset::CalcPostOffset() {
    m_countReachedNow = false;
    COleDateTime p = event_datetime_base;
    // An invalid base (only a damaged file has one) has no days to walk.
    if (found_event && p.IsValid()) {
        const bool applyOffset = ApplyWorkdayLimit(p);
        if (applyOffset) ApplyOffset(p);
        if (!p.IsInRange()) found_event = false;
        // A search that gave up leaves the event at its base, as reading the
        // schedule back from a file computes it.
        if (!found_event) p = event_datetime_base;
    }
    event_datetime_post_offset = p;
}

bool DTOffset::ApplyWorkdayLimit(COleDateTime& p) {
    const WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    const std::int64_t yearLimit = event_datetime_base.GetCivil().year + kLimitYears;

    switch (workday_limit) {
    case OnlyWorkdaysNextWorkday:
    case NeverWorkdaysNextNonWorkday: {
        const bool wantWorkday = workday_limit == OnlyWorkdaysNextWorkday;
        // With every weekday a work weekday only listed days are non-workdays:
        // the walk goes from one to the next.
        const bool onlyListed = !wantWorkday && calendar.CountWorkWeekdays() == 7;
        while (calendar.IsWorkday(p) != wantWorkday) {
            if (wantWorkday ? !calendar.WorkdayCanFollow() : !calendar.NonWorkdayCanFollow(p)) {
                found_event = false;
                p = event_datetime_base;
                break;
            }
            p += COleDateTimeSpan(onlyListed ? calendar.UnlistedDaysAfter(p) + 1 : 1, 0, 0, 0);
            if (!p.IsInRange()) {
                found_event = false;
                p = event_datetime_base;
                break;
            }
        }
        return true;
    }
    case OnlyWorkdaysNextEvent:
    case NeverWorkdaysNextEvent: {
        WaitCursorScope waitCursor;
        const IClock& clock = GetClock();
        const std::int64_t start = clock.TickMs();
        const bool wantWorkday = workday_limit == OnlyWorkdaysNextEvent;
        if (calendar.IsWorkday(p) != wantWorkday &&
            (wantWorkday ? !calendar.WorkdayCanFollow() : !calendar.NonWorkdayCanFollow(p))) {
            found_event = false; // no event can ever fall on the wanted kind of day
            return true;
        }
        const bool subDaily = repeat.type == Interval::Minutes || repeat.type == Interval::Hours;
        while (calendar.IsWorkday(p) != wantWorkday) {
            if (p.GetCivil().year > yearLimit) {
                found_event = false;
                break;
            }
            // Every step on this date falls on the same kind of day.
            const COleDateTime lastEvent = event_datetime_base;
            if (subDaily) SkipRestOfDay();
            NextEvent();
            if (!found_event) event_datetime_base = lastEvent;
            p = event_datetime_base;
            if (!found_event) break;
            if (clock.TickMs() - start >= kLimitBudgetMs) {
                found_event = false;
                return false;
            }
        }
        return true;
    }
    default:
        return true;
    }
}

void DTOffset::ApplyOffset(COleDateTime& p) {
    const std::int32_t m = offset.magnitude;
    if (m == 0) return;
    if (offset.IsFixedLength()) {
        p += offset.GetSpan();
        return;
    }
    // Workdays and non-workdays are counted day by day; months and years
    // take this path too and count non-workdays.
    const WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    const bool countWorkdays = offset.type == Interval::Workdays;
    const std::int64_t count = m < 0 ? -static_cast<std::int64_t>(m) : m;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    constexpr std::int64_t kDay = COleDateTime::kSecondsPerDay;
    // Counting back stops at the first day that is not later than now: days
    // strictly between now and p are all the count can use.
    const auto daysAfterNow = [&] {
        return p > now ? ((p - now).GetTotalSeconds() + kDay - 1) / kDay - 1 : 0;
    };
    // Forward, a count that cannot end by the last representable day has no result.
    const std::int64_t daysToLastDay = COleDateTime::kLastSerialDay - p.GetSerialDay();
    if (m < 0 && count > daysAfterNow()) {
        p -= COleDateTimeSpan(daysAfterNow() + 1, 0, 0, 0); // it ends at now, wherever the count was
        m_countReachedNow = true;
        return;
    }
    if (m > 0 && count > daysToLastDay) {
        found_event = false;
        return;
    }
    // Seven days hold each weekday once, so weeks without a listed
    // non-workday hold a known number of the counted days: pass them in one
    // step. When no weekday is of the counted kind, no unlisted day counts:
    // pass all of them.
    const int perWeek = countWorkdays ? calendar.CountWorkWeekdays() : 7 - calendar.CountWorkWeekdays();
    for (std::int64_t i = 0; i < count;) {
        if (m > 0 &&
            (countWorkdays ? !calendar.WorkdayCanFollow() : !calendar.NonWorkdayCanFollow(p + kOneDay))) {
            found_event = false;
            break;
        }
        const std::int64_t unlisted =
            m < 0 ? std::min(calendar.UnlistedDaysBefore(p), daysAfterNow()) : calendar.UnlistedDaysAfter(p);
        if (perWeek == 0 && unlisted > 0) {
            // Forward, a listed day lies ahead (checked above), so the jump is finite.
            p += COleDateTimeSpan(m < 0 ? -unlisted : unlisted, 0, 0, 0);
        } else if (perWeek > 0 && count - i > perWeek && unlisted / 7 > 0) {
            const std::int64_t weeks = std::min((count - i - 1) / perWeek, unlisted / 7);
            p += COleDateTimeSpan(m < 0 ? -7 * weeks : 7 * weeks, 0, 0, 0);
            i += weeks * perWeek;
            continue;
        }
        if (m < 0) {
            p -= kOneDay;
            if (!(p > now)) {
                m_countReachedNow = true;
                break;
            }
        } else {
            p += kOneDay;
        }
        if (calendar.IsWorkday(p) == countWorkdays) ++i;
        if (!p.IsInRange()) {
            found_event = false;
            break;
        }
    }
}

std::optional<std::int64_t> DTOffset::MaxDelaySeconds() const {
    const WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    constexpr std::int64_t kDay = COleDateTime::kSecondsPerDay;
    const auto listed = static_cast<std::int64_t>(calendar.GetNonWorkdayCount());
    std::int64_t delay = 0;
    switch (workday_limit) {
    case OnlyWorkdaysNextWorkday:
    case NeverWorkdaysNextNonWorkday: {
        // A run of days of the other kind: a week at most, and a week more for
        // each listed day that takes the place of the wanted one.
        const int wanted = workday_limit == OnlyWorkdaysNextWorkday ? calendar.CountWorkWeekdays()
                                                                    : 7 - calendar.CountWorkWeekdays();
        if (wanted == 0) return std::nullopt;
        delay += 7 * (1 + listed) * kDay;
        break;
    }
    default: // the skip modes move the base itself, not the event away from it
        break;
    }
    const std::int64_t m = offset.magnitude;
    if (m > 0) {
        if (offset.IsFixedLength()) {
            delay += offset.GetSpan().GetTotalSeconds();
        } else {
            const int perWeek = offset.type == Interval::Workdays ? calendar.CountWorkWeekdays()
                                                                  : 7 - calendar.CountWorkWeekdays();
            if (perWeek == 0) return std::nullopt;
            // Whole weeks for the count, one more for the start, one for each listed day it loses.
            delay += 7 * ((m + perWeek - 1) / perWeek + 1 + listed) * kDay;
        }
    }
    return delay;
}

std::optional<std::int64_t> DTOffset::DaysCountedBackToNow() const {
    // Within d days after now the count can use at most perWeek days of
    // every started week (and every listed day, when it counts non-workdays).
    const WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    const std::int64_t count = -static_cast<std::int64_t>(offset.magnitude);
    const bool countWorkdays = offset.type == Interval::Workdays;
    const std::int64_t perWeek =
        countWorkdays ? calendar.CountWorkWeekdays() : 7 - calendar.CountWorkWeekdays();
    const std::int64_t listed = countWorkdays ? 0 : static_cast<std::int64_t>(calendar.GetNonWorkdayCount());
    if (perWeek == 0) return count > listed ? std::nullopt : std::optional<std::int64_t>(0);
    if (count - listed - 1 < 0) return 0;
    return 7 * ((count - listed - 1) / perWeek);
}

void DTOffset::PassBasesCountedBackToNow() {
    const std::int64_t period = PeriodSeconds();
    if (period <= 0) return;
    const std::optional<std::int64_t> days = DaysCountedBackToNow();
    // Without an end, the bases are passed to the year 10000, where the search gives up.
    std::int64_t target =
        days ? COleDateTime::GetCurrentTime().GetSerialSeconds() + *days * COleDateTime::kSecondsPerDay
             : (COleDateTime::kLastSerialDay + 1) * COleDateTime::kSecondsPerDay;
    // A limit that moves the event day by day moves it at most this far from its base.
    if (workday_limit == OnlyWorkdaysNextWorkday || workday_limit == NeverWorkdaysNextNonWorkday)
        target -= 7 * (1 + static_cast<std::int64_t>(WorkdayCalendar::Instance().GetNonWorkdayCount())) *
                  COleDateTime::kSecondsPerDay;
    const std::int64_t periods = (target - event_datetime_base.GetSerialSeconds()) / period;
    if (periods > 0) event_datetime_base += COleDateTimeSpan::FromSeconds(periods * period);
}

void DTOffset::NextLaterEvent() {
    // Bounded like a search: an offset that pulls every event back to the
    // current time (a count of workdays far larger than the editor allows)
    // would otherwise step through centuries of bases looking for a later one.
    // Such bases are passed in one step when no event at the current time
    // can be later than the remembered one; the year limit then ends the search.
    const COleDateTime remembered = event_datetime_post_offset;
    const COleDateTime savedBase = event_datetime_base;
    const std::int64_t yearLimit = savedBase.GetCivil().year + kLaterEventYears;
    const IClock& clock = GetClock();
    const std::int64_t start = clock.TickMs();
    do {
        NextEvent();
        CalcPostOffset();
        if (found_event && m_countReachedNow && !(event_datetime_post_offset > remembered) &&
            !(COleDateTime::GetCurrentTime() > remembered))
            PassBasesCountedBackToNow();
        if (found_event && !(event_datetime_post_offset > remembered) &&
            (event_datetime_base.GetCivil().year > yearLimit || clock.TickMs() - start >= kSearchBudgetMs)) {
            event_datetime_base = savedBase;
            event_datetime_post_offset = savedBase; // as CalcPostOffset leaves a failed search
            found_event = false;
        }
    } while (found_event && !(event_datetime_post_offset > remembered));
}

void DTOffset::SkipPast() {
    // found_event is tested on every round: a failed search restores the
    // base, which would otherwise stay in the past for ever.
    while (found_event && IsPast(event_datetime_post_offset))
        NextLaterEvent();
}
