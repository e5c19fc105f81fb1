/*
 * Holds one alarm list's rows as a vector of CAlarm pointers and serves them to Qt views as a flat
 * table. The rows stay in the order set by the sort column and direction. Insert, Remove, Clear,
 * Reset and Sync change the rows with the matching begin/end notifications. Refresh and Sort
 * reorder them in place and move persistent indexes along. Column texts, icons, comparisons and
 * default alignments all come from AlarmColumns.
 */
#include "AlarmListModel.h"

#include "CAlarm.h"
#include "ListIcons.h"

#include <algorithm>
#include <unordered_set>

AlarmListModel::AlarmListModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns) {
    // Each column starts with the alignment its AlarmColumns entry gives, and SetAlignment can
    // change it later.
    for (int c = 0; c < columns; ++c)
        m_alignment.push_back(AlarmColumns::ColumnOf(c).alignment);
}

int AlarmListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int AlarmListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

CAlarm* AlarmListModel::At(int row) const {
    // Any row out of range gives null, including the -1 that Find returns. Both data and setData
    // treat null as no item.
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

int AlarmListModel::Find(const CAlarm* alarm) const {
    const auto it = std::find(m_rows.begin(), m_rows.end(), alarm);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

QVariant AlarmListModel::data(const QModelIndex& index, int role) const {
    const CAlarm* alarm = At(index.row());
    if (!alarm || index.column() >= m_columns) return {};
    const bool first = index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
        return AlarmColumns::Text(index.column(), *alarm, m_text);
    case Qt::EditRole:
        return first ? QString::fromStdString(alarm->name) : QVariant();
    case Qt::DecorationRole:
        if (!first) return {};
        return ListIcons::RowIcon(AlarmColumns::StateIcon(*alarm), AlarmColumns::ItemIcon(*alarm),
                                  AlarmColumns::OverlayIcon(*alarm));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlarmColumns::ToQt(Alignment(index.column())));
    case Qt::ToolTipRole:
        return AlarmColumns::ToolTip(*alarm);
    // The pointer is carried as an integer in the variant, so a receiver has to cast it back to
    // CAlarm*.
    case AlarmRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(alarm));
    case ItemIconRole:
        // Only the first column has icon numbers; every other column gives 0, the number for no
        // icon.
        return first ? AlarmColumns::ItemIcon(*alarm) : 0;
    case OverlayIconRole:
        return first ? AlarmColumns::OverlayIcon(*alarm) : 0;
    case StateIconRole:
        return first ? AlarmColumns::StateIcon(*alarm) : 0;
    default:
        return {};
    }
}

QVariant AlarmListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(AlarmColumns::ColumnOf(section).title);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlarmColumns::ToQt(Alignment(section)));
    return {};
}

Qt::ItemFlags AlarmListModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the space outside any row. Accepting drops there lets alarms be
    // dropped onto the list itself.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == 0) f |= Qt::ItemIsEditable;
    return f;
}

bool AlarmListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    CAlarm* alarm = At(index.row());
    // The model stores nothing itself and passes the edited text to the handler. It returns true
    // even when no handler is set.
    if (role != Qt::EditRole || index.column() != 0 || !alarm) return false;
    if (m_rename) m_rename(*alarm, value.toString());
    // The handler may have sorted the rows again.
    const int row = Find(alarm);
    if (row >= 0) emit dataChanged(this->index(row, 0), this->index(row, m_columns - 1));
    return true;
}

bool AlarmListModel::Before(const CAlarm& a, const CAlarm& b) const {
    const int c = AlarmColumns::Compare(m_sortColumn, a, b);
    // Descending simply inverts the comparison. A result of 0 puts neither alarm before the other,
    // which the stable sort and Insert rely on to keep equal rows in their order.
    return m_ascending ? c < 0 : c > 0;
}

void AlarmListModel::SortRows(std::vector<CAlarm*>& rows) const {
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const CAlarm* a, const CAlarm* b) { return Before(*a, *b); });
}

int AlarmListModel::Insert(CAlarm* alarm) {
    // The first row that the new alarm sorts before; equal rows stay in front.
    const auto at =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const CAlarm* r) { return Before(*alarm, *r); });
    // With sort keys 1, 2, 2, 3 ascending, a new alarm with key 2 is not before 1 or either 2 but
    // is before 3, so it goes to row 3. When it sorts before no row, it goes to the end.
    const int row = static_cast<int>(at - m_rows.begin());
    beginInsertRows({}, row, row);
    m_rows.insert(at, alarm);
    endInsertRows();
    return row;
}

void AlarmListModel::Remove(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void AlarmListModel::Clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void AlarmListModel::Reset(std::vector<CAlarm*> rows) {
    SortRows(rows);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void AlarmListModel::Sync(const std::vector<CAlarm*>& shown) {
    const std::unordered_set<const CAlarm*> wanted(shown.begin(), shown.end());
    // Removal walks from the last row upwards, so each erase shifts only rows that have already
    // been checked.
    for (int row = rowCount() - 1; row >= 0; --row)
        if (!wanted.count(m_rows[static_cast<std::size_t>(row)])) Remove(row);
    // This set is built after the removals, so it holds only the rows that remain.
    const std::unordered_set<const CAlarm*> listed(m_rows.begin(), m_rows.end());
    for (CAlarm* alarm : shown)
        if (!listed.count(alarm)) Insert(alarm);
}

void AlarmListModel::Refresh() {
    // Repainting comes first because shown texts such as times may have changed. The sort that
    // follows then moves rows whose new values belong elsewhere.
    if (!m_rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
    Sort(m_sortColumn, m_ascending);
}

void AlarmListModel::Sort(int column, bool ascending) {
    // A column outside the known range falls back to column 0.
    m_sortColumn = column >= 0 && column < AlarmColumns::kCount ? column : 0;
    m_ascending = ascending;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes still hold row numbers from the old order. This copy lets each one be
    // mapped to the new row of the alarm that was there.
    const std::vector<CAlarm*> before = m_rows;
    SortRows(m_rows);
    // Selection and focus follow their alarms.
    QModelIndexList from, to;
    for (const QModelIndex& old : persistentIndexList()) {
        const int row = Find(before[static_cast<std::size_t>(old.row())]);
        from << old;
        to << index(row, old.column());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int AlarmListModel::Alignment(int column) const {
    return column >= 0 && column < m_columns ? m_alignment[static_cast<std::size_t>(column)] : 0;
}

void AlarmListModel::SetAlignment(int column, int alignment) {
    if (column < 0 || column >= m_columns) return;
    // Any value outside 0 to 2 becomes 0.
    m_alignment[static_cast<std::size_t>(column)] = alignment >= 0 && alignment <= 2 ? alignment : 0;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (!m_rows.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void AlarmListModel::SetTextOptions(const AlarmColumns::TextOptions& options) {
    m_text = options;
    Refresh();
}
