/*
 * Shows the alarm model as a flat, multi-column list whose rows are selected whole, and hands
 * every gesture (double click, context menu, drag, drop) to its IListCtrlContainer owner. One
 * column can be a fill column: m_fillBase holds its own width, and FitFillColumn stretches it over
 * whatever width of the viewport the other columns leave. Column widths follow the font's average
 * character width. User changes to sorting or columns are reported through SaveColumns, except
 * while m_restoring is set, and m_filling keeps the fill column's own resizes from looking like
 * the user's.
 */
#include "MyListCtrl.h"

#include "AlarmColumns.h"
#include "AlarmListModel.h"
#include "ListCtrlContainer.h"
#include "ListIcons.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace Orrin {

namespace {

// Pixel width above which a tooltip wraps; also the width of the wrapping table.
constexpr int kToolTipWidth = 400;

// Long tooltips wrap at a fixed width; short ones stay on one line. The text
// is escaped, so ampersands and angle brackets show as they are.
QString WrappedToolTip(const QString& text, const QFontMetrics& metrics) {
    // Measured line by line, so a single long line is enough to make the whole tooltip wrap.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QString escaped = text.toHtmlEscaped();
    // white-space:pre keeps the text's own breaks and spaces and never wraps.
    if (widest <= kToolTipWidth) return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(escaped);
    // pre-wrap inside a fixed-width table keeps the text's breaks and also breaks lines at 400
    // pixels.
    return QStringLiteral("<table width='%1'><tr><td style='white-space:pre-wrap'>%2</td></tr></table>")
        .arg(kToolTipWidth)
        .arg(escaped);
}

} // namespace

// Remembers the editor when it is a line edit, for LabelEditor and Finish; any other editor leaves
// m_editor null.
QWidget* LabelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    m_editor = qobject_cast<QLineEdit*>(editor);
    if (m_editor) m_editor->setObjectName(QStringLiteral("labelEdit"));
    return editor;
}

void LabelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A dynamic property marks the editor as filled, so the first call fills it and later calls
    // leave the user's typing in place, including those Qt makes when the row's data changes.
    if (editor->property("belvaneFilled").toBool()) return;
    editor->setProperty("belvaneFilled", true);
    QStyledItemDelegate::setEditorData(editor, index);
}

QSize LabelDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Every other column takes at least column 0's height, the column with the row picture, so all
    // cells of a row are equally tall.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() != 0)
        size.setHeight(std::max(size.height(),
                                QStyledItemDelegate::sizeHint(option, index.siblingAtColumn(0)).height()));
    return size;
}

// Commits the text, then closes the editor with no hint to move on to another; a null editor is
// ignored.
void LabelDelegate::Finish(QWidget* editor) {
    if (!editor) return;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

namespace {

// Qt measures every header section in bold, for the highlighted sections of
// a table, and so loads a bold font for good; the list's sections are never
// highlighted and are drawn in the header's own font, which is measured here.
class ListHeader final : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    // With highlighted sections or no model, Qt's own bold measurement is kept.
    QSize sectionSizeFromContents(int logicalIndex) const override {
        if (highlightSections() || !model()) return QHeaderView::sectionSizeFromContents(logicalIndex);
        const QVariant hint = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
        // A size the model gives for the section wins over any measurement.
        if (hint.isValid()) return qvariant_cast<QSize>(hint);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
        // The section's own font from the model if it gives one, else the header's font.
        option.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? qvariant_cast<QFont>(font) : this->font());
        option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const QVariant decoration = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
        option.icon = qvariant_cast<QIcon>(decoration);
        // The decoration may arrive as an icon or as a pixmap; both are tried.
        if (option.icon.isNull()) option.icon = qvariant_cast<QPixmap>(decoration);
        // Room for the sort indicator, as Qt leaves it.
        if (isSortIndicatorShown()) option.sortIndicator = QStyleOptionHeader::SortDown;
        // The style adds its margins to the text, icon and indicator measured above.
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

} // namespace

MyListCtrl::MyListCtrl(AlarmListModel& model, IListCtrlContainer& owner, QWidget* parent)
    : QTreeView(parent), m_model(model), m_owner(owner), m_delegate(new LabelDelegate(this)) {
    setModel(&model);
    setItemDelegate(m_delegate);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The whole row is one item: its highlight and its focus frame span every column.
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Renaming starts on a click into an already selected row or on the edit key; double clicks go
    // to the owner instead.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Drops land on the whole list, so no indicator between rows is drawn.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The same width for every row's picture, so the names line up.
    setIconSize(ListIcons::RowIconSize());

    // The tree view's own header, measured in the font it is drawn in.
    auto* h = new ListHeader(this);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Installed before the section settings below, which apply to this header.
    setHeader(h);
    h->setSectionsClickable(true);
    h->setSectionsMovable(true);
    h->setFirstSectionMovable(true);
    h->setSortIndicatorShown(true);
    // No stretching of the last section: the fill column takes the spare width instead.
    h->setStretchLastSection(false);
    connect(h, &QHeaderView::sectionClicked, this, &MyListCtrl::OnHeaderClicked);
    // Resizes made by FitFillColumn and no-op resizes are ignored. A new width of the fill column
    // becomes its base, and if it came from the user and not from a restore,
    // FitFillColumnToContents no longer overrides it.
    connect(h, &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        if (m_filling || oldSize == newSize) return;
        if (column == m_fillColumn) {
            m_fillBase = newSize;
            if (!m_restoring) m_fillWidthChosen = true;
        }
        OnLayoutChangedByUser();
        FitFillColumn();
    });
    connect(h, &QHeaderView::sectionMoved, this, &MyListCtrl::OnLayoutChangedByUser);
    MarkInactiveSelection();
}

// The guard stops a nested call while the palette is being set.
void MyListCtrl::MarkInactiveSelection() {
    if (m_settingPalette) return;
    m_settingPalette = true;
    // From the desktop's palette again: a new one may tell the two apart itself.
    setPalette(QPalette());
    QPalette p = palette();
    const QColor active = p.color(QPalette::Active, QPalette::Highlight);
    // Changed only when the style draws the inactive highlight exactly like the active one.
    if (p.color(QPalette::Inactive, QPalette::Highlight) == active) {
        // The highlight thinned towards the background: still a selection, but not the one in use.
        const QColor base = p.color(QPalette::Active, QPalette::Base);
        // Two fifths highlight, three fifths background: highlight (0, 120, 215) on white becomes
        // (153, 201, 239).
        const auto mix = [](int a, int b) { return (2 * a + 3 * b) / 5; };
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   QColor(mix(active.red(), base.red()), mix(active.green(), base.green()),
                          mix(active.blue(), base.blue())));
        // The ordinary text colour, as on an unselected row, over the paler highlight.
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::Text));
        setPalette(p);
    }
    m_settingPalette = false;
}

// The column's width at this moment becomes its base; -1 or a column the header lacks turns
// fitting off.
void MyListCtrl::SetFillColumn(int column) {
    m_fillColumn = column;
    if (column >= 0 && column < header()->count()) m_fillBase = header()->sectionSize(column);
    FitFillColumn();
}

// The fill column reports its base, not its stretched width, so totals and saved layouts leave the
// stretch out.
int MyListCtrl::StoredWidth(int column) const {
    return column == m_fillColumn ? m_fillBase : header()->sectionSize(column);
}

// A width given at the reference character width, scaled to this font: twice the average character
// width gives twice the pixels.
int MyListCtrl::ScaledWidth(int referencePixels) const {
    const int charWidth = std::max(1, fontMetrics().averageCharWidth());
    return static_cast<int>(std::lround(static_cast<double>(referencePixels) * charWidth / kReferenceCharWidth));
}

// Viewport 800 with 500 taken by the other columns and a base of 200 gives 300; viewport 600 gives
// the base, 200, and the list scrolls sideways. Until m_charWidth holds a character width, nothing
// is fitted.
void MyListCtrl::FitFillColumn() {
    if (m_filling || m_fillColumn < 0 || m_fillColumn >= header()->count() || m_charWidth == 0) return;
    const int current = header()->sectionSize(m_fillColumn);
    const int others = header()->length() - current;
    const int width = std::max(m_fillBase, viewport()->width() - others);
    if (width == current) return;
    // m_filling makes the sectionResized handler ignore this resize.
    m_filling = true;
    header()->resizeSection(m_fillColumn, width);
    m_filling = false;
}

// Unless the user chose the fill column's width, it is sized to its contents, held between the
// column's least scaled width and twice that: least 100 and contents 250 give 200.
void MyListCtrl::FitFillColumnToContents() {
    if (m_fillColumn < 0 || m_fillColumn >= header()->count() || m_fillWidthChosen || m_charWidth == 0) return;
    const int least = ScaledWidth(AlarmColumns::ColumnOf(m_fillColumn).width);
    const int wanted = std::clamp(sizeHintForColumn(m_fillColumn), least, 2 * least);
    const bool restoring = m_restoring;
    // m_restoring keeps the handler from taking this as the user's choice and from saving; the
    // previous value is restored, so calls can nest.
    m_restoring = true;
    m_fillBase = wanted;
    header()->resizeSection(m_fillColumn, wanted);
    m_restoring = restoring;
    FitFillColumn();
}

// Only shown columns count, each at its stored width.
int MyListCtrl::ColumnsWidth() const {
    int columns = 0;
    for (int c = 0; c < header()->count(); ++c)
        if (!header()->isSectionHidden(c)) columns += StoredWidth(c);
    return columns;
}

int MyListCtrl::FullWidth() const {
    // Both frame edges plus a vertical scroll bar, counted whether the bar shows or not: the width
    // needed to show every column without scrolling sideways.
    return ColumnsWidth() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

// Shrinks the shown columns to fit the given width, each losing the same share of its room above
// its header's size hint, then saves the layout once if anything changed.
void MyListCtrl::FitColumnsInto(int width) {
    std::vector<int> widths, least;
    int columns = 0;
    int spare = 0;
    for (int c = 0; c < header()->count(); ++c) {
        const bool shown = !header()->isSectionHidden(c);
        least.push_back(shown ? std::max(0, header()->sectionSizeHint(c)) : 0);
        widths.push_back(std::max(StoredWidth(c), least.back()));
        if (!shown) continue;
        columns += widths.back();
        spare += widths.back() - least.back();
    }
    // What the columns must give up to fit; each gives the same share of its room above its header.
    const int over = columns + FullWidth() - ColumnsWidth() - width;
    const double keep =
        over <= 0 || spare <= 0 ? 1.0 : std::max(0.0, 1.0 - static_cast<double>(over) / spare);
    bool changed = false;
    // One save at the end instead of one per resized column from the handler.
    m_restoring = true;
    for (int c = 0; c < header()->count(); ++c) {
        const auto n = static_cast<std::size_t>(c);
        // Rounded down: together they stay within the width.
        const int fitted = least[n] + static_cast<int>((widths[n] - least[n]) * keep);
        if (header()->isSectionHidden(c) || fitted == StoredWidth(c)) continue;
        changed = true;
        // The fill column's base follows, or the next fit would stretch it back.
        if (c == m_fillColumn) m_fillBase = fitted;
        header()->resizeSection(c, fitted);
    }
    m_restoring = false;
    if (!changed) return;
    FitFillColumn();
    m_owner.SaveColumns();
}

void MyListCtrl::updateGeometries() {
    // Qt recomputes the viewport first; the fill width is derived from it.
    QTreeView::updateGeometries();
    // The viewport's width changes with the view and with its vertical scroll bar.
    FitFillColumn();
}

void MyListCtrl::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    // A new font rescales the columns; a new application palette redoes the inactive highlight.
    if (event->type() == QEvent::FontChange) FollowFont();
    if (event->type() == QEvent::ApplicationPaletteChange) MarkInactiveSelection();
}

// Scales every width by the ratio of the average character widths: from 7 to 8, a column of 140
// becomes 160. Nothing happens before the first character width is recorded or when it has not
// changed.
void MyListCtrl::FollowFont() {
    const int charWidth = fontMetrics().averageCharWidth();
    if (m_charWidth == 0 || charWidth <= 0 || charWidth == m_charWidth) return;
    const auto scaled = [&](int width) {
        return static_cast<int>(std::lround(static_cast<double>(width) * charWidth / m_charWidth));
    };
    const bool restoring = m_restoring;
    m_restoring = true;
    // The fill column scales through its base, not its stretched width, and FitFillColumn then
    // stretches it again.
    const int fillBase = scaled(m_fillBase);
    for (int c = 0; c < header()->count(); ++c)
        if (c != m_fillColumn) header()->resizeSection(c, scaled(header()->sectionSize(c)));
    m_fillBase = fillBase;
    m_charWidth = charWidth;
    m_restoring = restoring;
    FitFillColumn();
    // Rows take the new line height at once, not at the next change of the rows.
    scheduleDelayedItemsLayout();
    // m_restoring holds the caller's value again here, so a font change during a restore is not
    // saved.
    if (!m_restoring) m_owner.SaveColumns();
}

void MyListCtrl::OnHeaderClicked(int column) {
    // Clicking the sorted column reverses its order; any other column starts ascending.
    const bool ascending = column == m_model.SortColumn() ? !m_model.SortAscending() : true;
    SortBy(column, ascending);
}

void MyListCtrl::OnLayoutChangedByUser() {
    if (!m_restoring) m_owner.SaveColumns();
}

void MyListCtrl::SortBy(int column, bool ascending) {
    m_model.Sort(column, ascending);
    // The indicator shows the column the model reports after sorting.
    header()->setSortIndicator(m_model.SortColumn(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (!m_restoring) m_owner.SaveColumns();
}

QLineEdit* MyListCtrl::LabelEditor() const {
    QLineEdit* editor = m_delegate->Editor();
    // Only while the view is editing, so an editor remembered from an earlier edit is never
    // returned.
    return state() == QAbstractItemView::EditingState && editor ? editor : nullptr;
}

void MyListCtrl::EditLabel(int row) {
    // A row the model lacks gives an invalid index and nothing happens; otherwise the row is made
    // current and scrolled into view before its editor opens.
    const QModelIndex index = m_model.index(row, 0);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
    edit(index);
}

int MyListCtrl::FocusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QList<int> MyListCtrl::SelectedRows() const {
    // selectedRows gives one column-0 index per fully selected row, so each row appears once, in
    // ascending order.
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MyListCtrl::SelectOnly(int row) {
    const QModelIndex index = m_model.index(row, 0);
    if (!index.isValid()) return;
    // Clears every other selection and makes the row current in one step.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void MyListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class is never called, so a double click neither edits nor expands; buttons other
    // than the left are ignored.
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        m_owner.OnItemDoubleClick(index.row());
    else
        m_owner.OnBackgroundDoubleClick();
}

void MyListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // Any tooltip shown over the list would otherwise stay above the menu.
    QToolTip::hideText();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key: the focused row when it is selected, at the middle of its label.
        const int row = FocusedRow();
        if (row >= 0 && selectionModel()->isRowSelected(row, {})) {
            const QRect label = visualRect(m_model.index(row, 0));
            m_owner.OnItemContextMenu(row, viewport()->mapToGlobal(label.center()));
        } else {
            // No selected focused row: the background menu at the viewport's top-left corner.
            m_owner.OnBackgroundContextMenu(viewport()->mapToGlobal(QPoint(0, 0)));
        }
        return;
    }
    // From the mouse: the row under the pointer, or the background.
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (index.isValid())
        m_owner.OnItemContextMenu(index.row(), event->globalPos());
    else
        m_owner.OnBackgroundContextMenu(event->globalPos());
}

// Every cell shows column 0's tooltip for its row; over empty space any tooltip is hidden. Passing
// the cell's rectangle keeps the tooltip up while the pointer stays in that cell, and returning
// true stops Qt's own handling.
bool MyListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (!index.isValid()) {
            QToolTip::hideText();
            return true;
        }
        const QString text = m_model.data(m_model.index(index.row(), 0), Qt::ToolTipRole).toString();
        QToolTip::showText(help->globalPos(), WrappedToolTip(text, QFontMetrics(QToolTip::font())),
                           viewport(), visualRect(index));
        return true;
    }
    return QTreeView::viewportEvent(event);
}

void MyListCtrl::startDrag(Qt::DropActions) {
    // The owner builds and runs the drag; the actions Qt offers are not used.
    m_owner.OnBeginDrag();
}

bool MyListCtrl::AcceptDrag(QDropEvent& event) {
    // Alarms never drop onto the list they come from.
    Qt::DropAction action = Qt::IgnoreAction;
    // The owner chooses the action from the data, the buttons and the modifiers.
    if (event.source() != this && event.mimeData())
        action = m_owner.DropAction(*event.mimeData(), event.buttons(), event.modifiers());
    // If the source does not offer that action, copy is used when offered: the owner wants a move,
    // the source allows only copy, so copy.
    if (action != Qt::IgnoreAction && !(event.possibleActions() & action))
        action = event.possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return false;
    }
    event.setDropAction(action);
    event.accept();
    return true;
}

// Enter and move both ask again, since modifiers can change during the drag.
void MyListCtrl::dragEnterEvent(QDragEnterEvent* event) {
    AcceptDrag(*event);
}

void MyListCtrl::dragMoveEvent(QDragMoveEvent* event) {
    AcceptDrag(*event);
}

void MyListCtrl::dropEvent(QDropEvent* event) {
    // The same decision as during the drag; a refused drop stops here.
    if (!AcceptDrag(*event)) return;
    const Qt::DropAction action = event->dropAction();
    // The action chosen before the owner ran is the one reported; a failed add ignores the event,
    // so the source sees no drop.
    if (m_owner.OnDrop(*event->mimeData())) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace Orrin
