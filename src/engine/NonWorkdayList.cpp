/*
 * Keeps the editor's list ascending and free of duplicates by binary search, and returns the row
 * to select after each change.
 */
#include "NonWorkdayList.h"

#include "DateOps.h"

#include <algorithm>
#include <iterator>

NonWorkdayPlace InsertNonWorkday(std::vector<COleDateTime>& list, const COleDateTime& d) {
    const COleDateTime date = DateOf(d);
    // For the list 3 March, 7 March, adding 5 March lands before 7 March: row 1, inserted.
    const auto at = std::lower_bound(list.begin(), list.end(), date);
    const auto row = static_cast<std::size_t>(std::distance(list.begin(), at));
    if (at != list.end() && *at == date) return {row, false};
    list.insert(at, date);
    return {row, true};
}

std::optional<std::size_t> RemoveNonWorkday(std::vector<COleDateTime>& list, std::size_t row) {
    if (row < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(row));
    if (list.empty()) return std::nullopt;
    // Removing row 2 of three leaves two rows, so the row to select is min(2, 1) = 1.
    return std::min(row, list.size() - 1);
}
