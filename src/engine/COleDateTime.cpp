/*
 * Keeps date-times and spans as exact integer seconds since 1899-12-30, with a status alongside
 * the count. Floor division splits the seconds into a serial day and a non-negative time of day.
 * Era-based formulas convert between serial days and civil dates in both directions. When a
 * date-time and a span combine, null outranks invalid. Field getters, formatting and comparisons
 * look only at valid values, and spans are checked against a symmetric limit of kMaxDays whenever
 * their count is set from outside.
 */
#include "COleDateTime.h"

#include "Clock.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::int64_t kSecondsPerDay = COleDateTime::kSecondsPerDay;
// Days from 1970-01-01 to 1899-12-30.
constexpr std::int64_t kEpochShift = 25569;

// Rounds toward negative infinity where C++ rounds toward zero. For FloorDiv(-1, 86400) the
// quotient is 0, then the nonzero remainder and differing signs lower it to -1, so the second
// before 1899-12-30 00:00 belongs to day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Howard Hinnant's civil-from-days, on days since 1970-01-01.
void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    // Subtracting 146096 first makes the division floor for negative counts, so each era is a
    // whole 400-year block.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;                                      // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;                                    // [0, 11]
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months are counted from March (mp 0), which puts the leap day at the end of the computed
    // year. mp 10 and 11 map back to January and February, which belong to the next civil year,
    // hence the +1 on the year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Null outranks invalid: a null date-time plus an invalid span gives null.
COleDateTime::DateTimeStatus Combine(COleDateTime::DateTimeStatus a, COleDateTimeSpan::DateTimeSpanStatus b) {
    if (a == COleDateTime::null || b == COleDateTimeSpan::null) return COleDateTime::null;
    if (a == COleDateTime::invalid || b == COleDateTimeSpan::invalid) return COleDateTime::invalid;
    return COleDateTime::valid;
}

} // namespace

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    // Needs month 1 to 12, since it indexes the table directly.
    return kDays[month - 1];
}

std::int64_t SerialDayFromCivil(std::int64_t year, int month, int day) {
    // January and February count as the last two months of the previous year, so the leap day ends
    // that shifted year.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                                                 // [0, 399]
    const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1; // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                         // [0, 146096]
    // Undoes the shifts used by CivilFromDays and moves day 0 to 1899-12-30. For year 1899, month
    // 12, day 30: era 4, yoe 299, doy 304, doe 109511, and the total comes to 0.
    return era * 146097 + doe - 719468 + kEpochShift;
}

// ---- COleDateTime --------------------------------------------------------

COleDateTime COleDateTime::GetCurrentTime() {
    // Reads the installed clock, so a test's fixed time is seen here.
    return GetClock().Now();
}

COleDateTime COleDateTime::Null() {
    COleDateTime t;
    // The seconds stay 0; only the status marks the value null.
    t.m_status = null;
    return t;
}

COleDateTime COleDateTime::FromSerialSeconds(std::int64_t seconds) {
    COleDateTime t;
    // No range check and status valid: any count is accepted, even one outside years 100 to 9999.
    t.m_seconds = seconds;
    return t;
}

COleDateTime COleDateTime::FromOleDate(double dayNumber) {
    COleDateTime t;
    // Non-finite or huge inputs are rejected before the cast and multiplication below, keeping
    // both within int64.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3.0e6) {
        t.m_status = invalid;
        return t;
    }
    // Before 1899-12-30 the integer part counts days backwards while the
    // fraction still counts the time of day forwards (-1.25 is 1899-12-29 06:00).
    const double whole = std::trunc(dayNumber);
    // For -1.25, whole is -1 and fraction 0.25. That gives -86400 + 21600 = -64800 seconds, which
    // GetSerialDay floors to day -1 at 06:00.
    const double fraction = std::fabs(dayNumber - whole);
    const std::int64_t secondsOfDay = std::llround(fraction * kSecondsPerDay);
    t.m_seconds = static_cast<std::int64_t>(whole) * kSecondsPerDay + secondsOfDay;
    // An out-of-range result keeps its seconds but is marked invalid.
    if (!t.IsInRange()) t.m_status = invalid;
    return t;
}

double COleDateTime::GetOleDate() const {
    const std::int64_t day = GetSerialDay();
    // The fraction lies in [0, 1) because the day was floored.
    const double fraction = static_cast<double>(m_seconds - day * kSecondsPerDay) / kSecondsPerDay;
    if (day >= 0) return static_cast<double>(day) + fraction;
    // Negative day numbers keep the time of day as a positive fraction.
    return static_cast<double>(day) - fraction;
}

COleDateTime::DateTimeStatus COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute,
                                                       int second) {
    // The && chain checks the month before DaysInMonth indexes by it.
    const bool inRange = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                         minute <= 59 && second >= 0 && second <= 59;
    if (!inRange) {
        m_status = invalid;
        // On failure the stored seconds are left as they were; only the status changes.
        return m_status;
    }
    m_seconds = SerialDayFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    m_status = valid;
    return m_status;
}

std::int64_t COleDateTime::GetSerialDay() const {
    return FloorDiv(m_seconds, kSecondsPerDay);
}

int COleDateTime::GetSecondOfDay() const {
    // Always 0 to 86399, because the day is floored.
    return static_cast<int>(m_seconds - GetSerialDay() * kSecondsPerDay);
}

CivilTime COleDateTime::GetCivil() const {
    CivilTime c{};
    const std::int64_t day = GetSerialDay();
    const int sod = static_cast<int>(m_seconds - day * kSecondsPerDay);
    CivilFromDays(day - kEpochShift, c.year, c.month, c.day);
    c.hour = sod / 3600;
    c.minute = sod / 60 % 60;
    c.second = sod % 60;
    // 1899-12-30 was a Saturday (7).
    c.dayOfWeek = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
    return c;
}

int COleDateTime::GetYear() const {
    // Each getter returns -1 for a null or invalid value rather than reading CivilTime fields that
    // are undefined.
    return IsValid() ? static_cast<int>(GetCivil().year) : -1;
}
int COleDateTime::GetMonth() const {
    return IsValid() ? GetCivil().month : -1;
}
int COleDateTime::GetDay() const {
    return IsValid() ? GetCivil().day : -1;
}
int COleDateTime::GetHour() const {
    return IsValid() ? GetSecondOfDay() / 3600 : -1;
}
int COleDateTime::GetMinute() const {
    return IsValid() ? GetSecondOfDay() / 60 % 60 : -1;
}
int COleDateTime::GetSecond() const {
    return IsValid() ? GetSecondOfDay() % 60 : -1;
}
int COleDateTime::GetDayOfWeek() const {
    return IsValid() ? GetCivil().dayOfWeek : -1;
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span) {
    // The status is combined before the count moves. An invalid span therefore makes the result
    // invalid even though the seconds still shift.
    m_status = Combine(m_status, span.GetStatus());
    m_seconds += span.GetTotalSeconds();
    return *this;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span) {
    m_status = Combine(m_status, span.GetStatus());
    m_seconds -= span.GetTotalSeconds();
    return *this;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    COleDateTime t = *this;
    t += span;
    return t;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
    COleDateTime t = *this;
    t -= span;
    return t;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    // Null is tested before invalid, giving the same precedence as Combine.
    if (m_status == null || other.m_status == null)
        return COleDateTimeSpan::WithStatus(COleDateTimeSpan::null);
    if (m_status != valid || other.m_status != valid)
        return COleDateTimeSpan::WithStatus(COleDateTimeSpan::invalid);
    // FromSeconds range-checks the difference.
    return COleDateTimeSpan::FromSeconds(m_seconds - other.m_seconds);
}

bool COleDateTime::operator==(const COleDateTime& other) const {
    // Two nulls are equal, but an invalid value never equals anything, itself included.
    if (m_status == valid && other.m_status == valid) return m_seconds == other.m_seconds;
    return m_status == null && other.m_status == null;
}

bool COleDateTime::operator<(const COleDateTime& other) const {
    // Any comparison involving a non-valid value is false, so <= and >= between two nulls rest on
    // ==.
    return m_status == valid && other.m_status == valid && m_seconds < other.m_seconds;
}

bool COleDateTime::operator>(const COleDateTime& other) const {
    return m_status == valid && other.m_status == valid && m_seconds > other.m_seconds;
}

std::string COleDateTime::ToIsoString() const {
    if (m_status == null) return "null";
    if (m_status == invalid) return "invalid";
    const CivilTime c = GetCivil();
    char buffer[48];
    // The year prints with at least four digits; years out of range print wider.
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(c.year),
                  c.month, c.day, c.hour, c.minute, c.second);
    return buffer;
}

COleDateTime COleDateTime::ParseIso(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    COleDateTime t;
    // %c catches text after the seconds. n counts matched fields: 3 is a date alone at midnight, 5
    // adds hours and minutes, and 6 adds seconds. 4 or 7 is rejected, and fields left unmatched
    // stay 0.
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if (n == 3 || n == 5 || n == 6)
        t.SetDateTime(y, mo, d, h, mi, s);
    else
        t.m_status = invalid;
    return t;
}

// ---- COleDateTimeSpan ----------------------------------------------------

COleDateTimeSpan::COleDateTimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                                   std::int64_t seconds)
    : m_seconds(days * kSecondsPerDay + hours * 3600 + minutes * 60 + seconds) {
    // kMaxDays bounds the summed total, not each component.
    CheckRange();
}

COleDateTimeSpan COleDateTimeSpan::FromSeconds(std::int64_t seconds) {
    COleDateTimeSpan s;
    s.m_seconds = seconds;
    s.CheckRange();
    return s;
}

COleDateTimeSpan COleDateTimeSpan::FromDays(double days) {
    // Checked before multiplying, so llround gets a finite, bounded value. 1.5 days rounds to
    // 129600 seconds.
    if (!std::isfinite(days) || std::fabs(days) > static_cast<double>(kMaxDays)) return WithStatus(invalid);
    return FromSeconds(std::llround(days * kSecondsPerDay));
}

COleDateTimeSpan COleDateTimeSpan::WithStatus(DateTimeSpanStatus status) {
    COleDateTimeSpan s;
    s.m_status = status;
    return s;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan s = *this;
    // The limit is symmetric, so negating keeps the status as it was.
    s.m_seconds = -m_seconds;
    return s;
}

void COleDateTimeSpan::CheckRange() {
    const std::int64_t limit = kMaxDays * kSecondsPerDay;
    // Only ever sets invalid; a status is never restored to valid here.
    if (m_seconds > limit || m_seconds < -limit) m_status = invalid;
}
