// The column layout of a list in the settings: sort column and direction,
// and per column its display position, width and alignment.

#include "MyListCtrl.h"

#include "AlarmListModel.h"
#include "LegacyFile.h"
#include "ListLayoutStore.h"

#include <QHeaderView>

#include <algorithm>

namespace Orrin {

namespace {

// Takes the values by copy, so sorting leaves the caller's vector alone. It is true when the
// values hold each of 0 to size-1 exactly once; for example {2,0,1} sorts to {0,1,2} and passes,
// while {0,0,2} fails at index 1.
bool IsPermutation(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != static_cast<int>(i)) return false;
    return true;
}

} // namespace

void MyListCtrl::SetupColumns(IListLayoutStore* store, const QString& group) {
    // While set, the resizes and alignments below are not treated as the user's changes.
    m_restoring = true;
    // The widths are measured in this font's average character. It is kept at 1 or more, so it
    // never takes 0, the value that means "before set-up".
    m_charWidth = std::max(1, fontMetrics().averageCharWidth());
    for (int c = 0; c < m_model.columnCount(); ++c) {
        header()->resizeSection(c, ScaledWidth(AlarmColumns::ColumnOf(c).width));
        m_model.SetAlignment(c, AlarmColumns::ColumnOf(c).alignment);
    }
    m_restoring = false;
    if (store && !group.isEmpty())
        LoadLayout(*store, group);
    else
        SortBy(0, true);
}

void MyListCtrl::SaveLayout(IListLayoutStore& store, const QString& group) const {
    ListLayout layout;
    layout.stored = true;
    layout.sortColumn = m_model.SortColumn();
    layout.sortAscending = m_model.SortAscending();
    for (int n = 0; n < header()->count(); ++n)
        layout.columns.push_back({header()->visualIndex(n), StoredWidth(n), m_model.Alignment(n)});
    store.WriteListLayout(group.toStdString(), layout);
}

void MyListCtrl::LoadLayout(IListLayoutStore& store, const QString& group) {
    const ListLayout layout = store.ReadListLayout(group.toStdString());
    const int columns = m_model.columnCount();
    // Stored columns beyond the model's count are ignored. Columns the store does not cover keep
    // their current width and alignment, and they stay at their own position.
    const int stored = std::min(static_cast<int>(layout.columns.size()), columns);
    std::vector<int> positions(static_cast<std::size_t>(columns));
    for (int n = 0; n < columns; ++n)
        positions[static_cast<std::size_t>(n)] = n;
    m_restoring = true;
    for (int n = 0; n < stored; ++n) {
        const AlarmColumns::ColumnSpec& column = AlarmColumns::ColumnOf(n);
        const ListLayout::Column& kept = layout.columns[static_cast<std::size_t>(n)];
        // A column with no stored order stays at its own index.
        positions[static_cast<std::size_t>(n)] = kept.order.value_or(n);
        // Stored widths are pixels of the list's font; the defaults follow the font.
        const int width = kept.width.value_or(ScaledWidth(100));
        header()->resizeSection(n, width > 0 ? width : ScaledWidth(column.width));
        if (n == m_fillColumn && width > 0) m_fillWidthChosen = true;
        const int alignment = kept.alignment.value_or(-1);
        // Only alignments 0 to 2 are taken; anything else gives the column's default.
        m_model.SetAlignment(n, alignment >= 0 && alignment <= 2 ? alignment : column.alignment);
    }
    SetColumnPositions(positions);
    // Restoring is not a change: the layout is stored when the user changes it.
    const int sortColumn = layout.sortColumn;
    SortBy(sortColumn >= 0 && sortColumn < columns ? sortColumn : 0, layout.sortAscending);
    m_restoring = false;
    // This runs only after the flag is cleared, so the fill column's spare room is worked out from
    // the widths just restored.
    FitFillColumn();
}

void MyListCtrl::SetColumnPositions(const std::vector<int>& positions) {
    // positions[c] is the display position of column c. A list of the wrong length, or one with
    // repeats or gaps, changes nothing.
    if (static_cast<int>(positions.size()) != header()->count() || !IsPermutation(positions)) return;
    // The caller's flag is restored afterwards, so a call from LoadLayout or ApplyLegacyBlock
    // stays a restore.
    const bool restoring = m_restoring;
    m_restoring = true;
    // Positions are filled from the left, so each move shifts only sections not yet placed. With
    // {2,0,1}, column 1 moves to position 0 ([1,0,2]), then column 2 moves to 1 ([1,2,0]), and
    // column 0 is already at 2.
    for (int target = 0; target < static_cast<int>(positions.size()); ++target) {
        const auto column = std::find(positions.begin(), positions.end(), target) - positions.begin();
        const int from = header()->visualIndex(static_cast<int>(column));
        if (from != target) header()->moveSection(from, target);
    }
    m_restoring = restoring;
}

void MyListCtrl::ApplyLegacyBlock(const LegacyListBlock& block) {
    m_restoring = true;
    const int columns = std::min(m_model.columnCount(), static_cast<int>(block.columns.size()));
    for (int n = 0; n < columns; ++n) {
        const LegacyListColumn& column = block.columns[static_cast<std::size_t>(n)];
        header()->resizeSection(n, column.width > 0 ? column.width : ScaledWidth(AlarmColumns::ColumnOf(n).width));
        if (n == m_fillColumn && column.width > 0) m_fillWidthChosen = true;
        // The older files count alignments from 1: left, right, centre.
        if (block.version >= 10) m_model.SetAlignment(n, column.alignment - 1);
    }
    // The older order lists the column shown at each position.
    if (block.version >= 10 && static_cast<int>(block.order.size()) == m_model.columnCount()) {
        std::vector<int> positions(block.order.size());
        std::vector<int> order(block.order.begin(), block.order.end());
        if (IsPermutation(order)) {
            // This inverts "column at each position" into "position of each column". An order of
            // {2,0,1} gives positions {1,2,0}.
            for (std::size_t position = 0; position < order.size(); ++position)
                positions[static_cast<std::size_t>(order[position])] = static_cast<int>(position);
            SetColumnPositions(positions);
        }
    }
    m_restoring = false;
}

} // namespace Orrin
