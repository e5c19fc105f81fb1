/*
 * Turns the four fixed-length units into spans, and maps units to and from their file names. The
 * name table is indexed by the enumeration's stored numbers.
 */
#include "Interval.h"

#include "AsciiText.h"

#include <array>

namespace {
// The order follows the enumeration's values, Hours = 0 to NonWorkdays = 7, so a unit's stored
// number is its index here.
constexpr std::array<const char*, 8> kUnitNames = {"hours",   "days",  "weeks",    "months",
                                                   "minutes", "years", "workdays", "non-workdays"};
} // namespace

COleDateTimeSpan Interval::GetSpan() const {
    const std::int64_t n = magnitude;
    switch (type) {
    case Minutes:
        return COleDateTimeSpan(0, 0, n, 0);
    case Hours:
        return COleDateTimeSpan(0, n, 0, 0);
    case Days:
        return COleDateTimeSpan(n, 0, 0, 0);
    case Weeks:
        // Each week is seven days, so 3 weeks give a 21-day span.
        return COleDateTimeSpan(7 * n, 0, 0, 0);
    default:
        return COleDateTimeSpan();
    }
}

bool Interval::IsFixedLength() const {
    return type == Minutes || type == Hours || type == Days || type == Weeks;
}

std::string Interval::UnitName(EInterval unit) {
    const auto index = static_cast<std::size_t>(unit);
    // A value outside 0 to 7 falls outside the table and gets the empty name.
    return index < kUnitNames.size() ? kUnitNames[index] : "";
}

Interval::EInterval Interval::UnitFromName(std::string_view name) {
    for (std::size_t i = 0; i < kUnitNames.size(); ++i)
        if (Brask::EqualsNoCase(name, kUnitNames[i])) return static_cast<EInterval>(i);
    return Minutes;
}
