#pragma once
// Where a list keeps its column layout between runs: the settings store
// implements it (it alone knows how and under which names the values are
// kept); tests may hand in their own.

#include <optional>
#include <string>
#include <vector>

namespace Orrin {

struct ListLayout {
    struct Column {
        // Missing values take the list's defaults.
        std::optional<int> order;     // display position
        std::optional<int> width;     // pixels; 0 or less: the column's default
        std::optional<int> alignment; // 0 left, 1 right, 2 centre
    };
    bool stored = false; // false: nothing was kept yet (the fields hold defaults)
    int sortColumn = 0;
    bool sortAscending = true;
    std::vector<Column> columns; // as many as were kept
};

class IListLayoutStore {
public:
    virtual ~IListLayoutStore() = default;
    virtual ListLayout ReadListLayout(const std::string& group) = 0;
    virtual void WriteListLayout(const std::string& group, const ListLayout& layout) = 0;
};

} // namespace Orrin
