#pragma once
// The list of non-workdays as an editor keeps it: ascending, each date once,
// with one row selected. Adding a date that is already listed selects it
// instead of listing it twice.

#include "COleDateTime.h"

#include <cstddef>
#include <optional>
#include <vector>

struct NonWorkdayPlace {
    std::size_t row = 0; // the row to select
    bool inserted = false;
};

// Lists the date of d before the first later date (at the end when none is
// later), or finds the row that already holds it.
NonWorkdayPlace InsertNonWorkday(std::vector<COleDateTime>& list, const COleDateTime& d);

// Removes the row (nothing when there is no such row). The row to select
// afterwards: the one now at the same position, the last one when the removed
// row was last, none when the list is empty.
std::optional<std::size_t> RemoveNonWorkday(std::vector<COleDateTime>& list, std::size_t row);
