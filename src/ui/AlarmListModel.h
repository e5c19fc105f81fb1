#pragma once
// The rows of one alarm list: pointers to alarms of the document (never
// owned), kept in the list's sort order. Rows are added at their sorted place
// and the whole list is sorted again on every refresh, as the user expects of
// a list sorted by a column while times move on.

#include "AlarmColumns.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class CAlarm;

class AlarmListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles beside Qt's, for the frame and for tests.
    enum Role {
        AlarmRole = Qt::UserRole + 1, // the CAlarm*, as quintptr
        ItemIconRole,                 // ListIcons numbers, 0 for none
        OverlayIconRole,
        StateIconRole,
    };
    // Called when the user has finished editing a name in place.
    using RenameHandler = std::function<void(CAlarm& alarm, const QString& name)>;

    AlarmListModel(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    CAlarm* At(int row) const;
    int Find(const CAlarm* alarm) const; // -1 when not listed
    const std::vector<CAlarm*>& Rows() const { return m_rows; }

    // At the first row that sorts after it (after all equal rows); returns the row.
    int Insert(CAlarm* alarm);
    void Remove(int row);
    void Clear();
    // The rows become the given alarms in sorted order (equal ones in the
    // given order), in one reset: filling a view with a whole file.
    void Reset(std::vector<CAlarm*> rows);
    // Makes the rows exactly the given alarms: rows of alarms that are gone
    // are dropped, new ones inserted at their sorted place.
    void Sync(const std::vector<CAlarm*>& shown);
    // Every row's texts and pictures again, then the sort again.
    void Refresh();

    void Sort(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

    int Alignment(int column) const;
    void SetAlignment(int column, int alignment);
    void SetTextOptions(const AlarmColumns::TextOptions& options);
    void SetRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }

private:
    bool Before(const CAlarm& a, const CAlarm& b) const;
    // By the sort column; equal rows keep their order.
    void SortRows(std::vector<CAlarm*>& rows) const;

    int m_columns;
    std::vector<CAlarm*> m_rows;
    std::vector<int> m_alignment;
    int m_sortColumn = 0;
    bool m_ascending = true;
    AlarmColumns::TextOptions m_text;
    RenameHandler m_rename;
};
