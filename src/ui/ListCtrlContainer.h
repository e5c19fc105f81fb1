#pragma once
// What a list control asks of the view that owns it. The rows, columns,
// texts and pictures come from the list's model; the owner answers the
// user's gestures and decides where the column layout is kept.

#include <Qt>

class QMimeData;
class QPoint;

namespace Orrin {

class IListCtrlContainer {
public:
    virtual ~IListCtrlContainer() = default;

    // The user sorted, resized or moved columns.
    virtual void SaveColumns() = 0;
    virtual void OnItemDoubleClick(int row) = 0;
    virtual void OnBackgroundDoubleClick() = 0;
    virtual void OnItemContextMenu(int row, const QPoint& globalPos) = 0;
    virtual void OnBackgroundContextMenu(const QPoint& globalPos) = 0;
    // The list recognised a drag gesture on its selected rows.
    virtual void OnBeginDrag() = 0;
    // The action a drop of this data would take: Qt::IgnoreAction refuses it.
    virtual Qt::DropAction DropAction(const QMimeData& mime, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers modifiers) = 0;
    // True when the dropped alarms were added.
    virtual bool OnDrop(const QMimeData& mime) = 0;
};

} // namespace Orrin
