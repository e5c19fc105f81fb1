#pragma once
// The list control of the alarm views: a report list of one model whose
// columns the user may sort by clicking a header, resize and reorder, and
// whose first column can be edited in place. It hands the user's gestures to
// its owner and keeps its column layout in a settings group when told to.

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

class AlarmListModel;
struct LegacyListBlock;

namespace Orrin {

class IListCtrlContainer;
class IListLayoutStore;

// Creates the in-place editor and remembers it, so that commands can act on
// the edit box while a name is being edited.
class LabelDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // Only once: a refresh while the user types must not undo the typing.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Every cell is as high as the first cell of its row, which holds the
    // pictures: the list measures a row by the columns in view, and with
    // the first one scrolled out of sight the rows would shrink.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QLineEdit* Editor() const { return m_editor; }
    // Commits the edit box's text and closes it.
    void Finish(QWidget* editor);

private:
    mutable QPointer<QLineEdit> m_editor;
};

class MyListCtrl final : public QTreeView {
    Q_OBJECT
public:
    MyListCtrl(AlarmListModel& model, IListCtrlContainer& owner, QWidget* parent = nullptr);

    AlarmListModel& Model() const { return m_model; }

    // Sorts, marks the header, and lets the owner store the layout.
    void SortBy(int column, bool ascending);
    // The default widths of the model's columns, then the stored layout when
    // the group holds one; without a group the list sorts by column 0.
    void SetupColumns(IListLayoutStore* store, const QString& group);
    void SaveLayout(IListLayoutStore& store, const QString& group) const;
    void LoadLayout(IListLayoutStore& store, const QString& group);
    // The column widths (and alignments and order) of an older file's view.
    void ApplyLegacyBlock(const LegacyListBlock& block);

    // The edit box while a name is being edited in place, else null.
    QLineEdit* LabelEditor() const;
    bool IsEditingLabel() const { return LabelEditor() != nullptr; }
    void EditLabel(int row);

    int FocusedRow() const;
    QList<int> SelectedRows() const;                            // top to bottom
    void SelectOnly(int row);                                   // selects, focuses and scrolls to the row
    void SetColumnPositions(const std::vector<int>& positions); // column → display position

    // The column that takes the width the other columns leave in the view
    // (-1: none). What is stored for it is the width it has without that room.
    void SetFillColumn(int column);
    int StoredWidth(int column) const;
    // A width given for a list font whose average character is
    // kReferenceCharWidth pixels wide, in pixels of the list's own font.
    int ScaledWidth(int referencePixels) const;
    static constexpr int kReferenceCharWidth = 6;
    // Unless the user or a stored layout gave the fill column its width: as
    // wide as its widest text, between its default width and twice that.
    void FitFillColumnToContents();
    // The width that shows every column whole: the columns, the frame and
    // the vertical scroll bar.
    int FullWidth() const;
    // Every column at least as wide as its header, and all of them within
    // the width as far as their headers allow (each gives up the same share
    // of what it has above its header's width); the layout is kept.
    void FitColumnsInto(int width);

protected:
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnHeaderClicked(int column);
    void OnLayoutChangedByUser();
    bool AcceptDrag(QDropEvent& event);
    void FitFillColumn();
    // A new font: every column keeps the number of characters it showed.
    void FollowFont();
    int ColumnsWidth() const; // the shown columns' stored widths
    // Only the list with the focus shows its selection as active (Delete and
    // Cut act on that one); desktops whose palette draws an unfocused
    // selection like a focused one get a paler colour for it here.
    void MarkInactiveSelection();

    AlarmListModel& m_model;
    IListCtrlContainer& m_owner;
    LabelDelegate* m_delegate;
    bool m_restoring = false; // applying a layout: not a change of the user's
    int m_fillColumn = -1;
    int m_fillBase = 0;       // the fill column's width without the spare room
    bool m_fillWidthChosen = false; // by the user, a stored layout or an older file
    bool m_filling = false;   // giving the fill column the spare room
    int m_charWidth = 0;      // the font's average character width the widths are in; 0 before set-up
    bool m_settingPalette = false;
};

} // namespace Orrin
