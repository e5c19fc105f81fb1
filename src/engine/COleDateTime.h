#pragma once
// Local wall-clock date-time and span values of the schedule engine.
//
// Both keep an exact integer count of seconds (since 1899-12-30 00:00 for a
// date-time) plus a status. The classic representation is a floating-point
// day number; it is only produced or consumed at the edges (GetOleDate,
// FromOleDate), so repeated additions never collect rounding error and two
// arrivals at the same minute always compare equal.

#include <cstdint>
#include <string>

class COleDateTimeSpan;

// Calendar fields of a date-time; dayOfWeek is 1 = Sunday ... 7 = Saturday.
struct CivilTime {
    std::int64_t year;
    int month, day, hour, minute, second, dayOfWeek;
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    static constexpr std::int64_t kSecondsPerDay = 86400;
    // Serial days of 100-01-01 and 9999-12-31: the years a value can be written and read back in.
    static constexpr std::int64_t kFirstSerialDay = -657434;
    static constexpr std::int64_t kLastSerialDay = 2958465;

    COleDateTime() = default; // 1899-12-30 00:00, valid
    COleDateTime(int year, int month, int day, int hour, int minute, int second) {
        SetDateTime(year, month, day, hour, minute, second);
    }

    static COleDateTime GetCurrentTime();
    static COleDateTime Null();
    // The classic day number; the fraction is rounded to the nearest second.
    // Invalid outside years 100 to 9999.
    static COleDateTime FromOleDate(double dayNumber);
    static COleDateTime FromSerialSeconds(std::int64_t seconds);

    // Valid only when every field is in range (years 100 to 9999).
    DateTimeStatus SetDateTime(int year, int month, int day, int hour, int minute, int second);
    DateTimeStatus SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    DateTimeStatus SetTime(int hour, int minute, int second) {
        return SetDateTime(1899, 12, 30, hour, minute, second);
    }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }
    // Valid and within years 100 to 9999. Arithmetic may leave that range
    // (the status stays valid); such a value has no text form.
    bool IsInRange() const {
        return IsValid() && m_seconds >= kFirstSerialDay * kSecondsPerDay &&
               m_seconds < (kLastSerialDay + 1) * kSecondsPerDay;
    }

    // -1 when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    CivilTime GetCivil() const; // undefined fields for a value that is not valid

    double GetOleDate() const;
    std::int64_t GetSerialSeconds() const { return m_seconds; }
    std::int64_t GetSerialDay() const; // whole days since 1899-12-30 (floor)
    int GetSecondOfDay() const;

    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const;
    bool operator<=(const COleDateTime& other) const { return *this < other || *this == other; }
    bool operator>=(const COleDateTime& other) const { return *this > other || *this == other; }

    // "YYYY-MM-DD HH:MM:SS" (or "null"/"invalid"): for tools, logs and tests.
    std::string ToIsoString() const;
    // Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:MM" and "YYYY-MM-DD HH:MM:SS"; invalid otherwise.
    static COleDateTime ParseIso(const std::string& text);

private:
    std::int64_t m_seconds = 0;
    DateTimeStatus m_status = valid;
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    // Spans longer than this many days are invalid.
    static constexpr std::int64_t kMaxDays = 3615897;

    COleDateTimeSpan() = default;
    COleDateTimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    static COleDateTimeSpan FromSeconds(std::int64_t seconds);
    static COleDateTimeSpan FromDays(double days); // rounded to the nearest second
    static COleDateTimeSpan WithStatus(DateTimeSpanStatus status);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    // Exact for whole-second spans: days plus half a second, truncated toward zero.
    std::int64_t GetTotalSeconds() const { return m_seconds; }
    double GetTotalDays() const { return static_cast<double>(m_seconds) / COleDateTime::kSecondsPerDay; }
    COleDateTimeSpan operator-() const;

    bool operator==(const COleDateTimeSpan& other) const {
        return m_status == other.m_status && m_seconds == other.m_seconds;
    }

private:
    void CheckRange();

    std::int64_t m_seconds = 0;
    DateTimeSpanStatus m_status = valid;
};

// Calendar helpers on exact integers (proleptic Gregorian).
bool IsLeapYear(std::int64_t year);
int DaysInMonth(std::int64_t year, int month);
// Days since 1899-12-30 of a civil date; valid for any year.
std::int64_t SerialDayFromCivil(std::int64_t year, int month, int day);
