#pragma once
// A length of time as a unit and a signed magnitude. The four calendar
// units (months, years, workdays, non-workdays) have no fixed length and are
// stepped on the calendar, never turned into spans.

#include "COleDateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

class Interval {
public:
    // The numbers are stored in legacy files and must not change.
    enum EInterval : std::int32_t {
        Hours = 0,
        Days = 1,
        Weeks = 2,
        Months = 3,
        Minutes = 4,
        Years = 5,
        Workdays = 6,
        NonWorkdays = 7,
    };

    Interval(EInterval unit, std::int32_t count) : type(unit), magnitude(count) {}
    Interval(const Interval&) = default;
    Interval& operator=(const Interval&) = default;
    virtual ~Interval() = default;

    bool operator==(const Interval& other) const {
        return type == other.type && magnitude == other.magnitude;
    }

    // Minutes, hours, days and weeks as a span; a zero span for the calendar units.
    COleDateTimeSpan GetSpan() const;
    bool IsFixedLength() const;

    // The unit's name in the alarm file; empty for a value outside the enumeration.
    static std::string UnitName(EInterval unit);
    // Case-insensitive; a text that names no unit gives minutes.
    static EInterval UnitFromName(std::string_view name);

    EInterval type;
    std::int32_t magnitude;
};
