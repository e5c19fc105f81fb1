#pragma once
// Cut, copy, paste, and drag and drop of one alarm list's alarms, between
// lists, programs and the file manager.

#include "CAlarm.h"
#include "CTransfer.h"

#include <Qt>

#include <functional>
#include <vector>

class QMimeData;
class QWidget;
struct ViewServices;

class AlarmTransfer {
public:
    using Alarms = std::vector<CAlarm*>;
    // selected: the list's selected alarms; deleteAlarms: the list's one delete path, without asking.
    AlarmTransfer(const ViewServices& services, QWidget& dragSource, std::function<Alarms()> selected,
                  std::function<void(const Alarms&)> deleteAlarms);

    void Copy();
    void Cut();
    void Paste();
    // Adds pasted or dropped alarms to the document.
    void Add(AlarmList alarms);
    void BeginDrag();
    // The end of a drag of these alarms: a move deletes them here.
    void FinishDrag(const CTransfer::DragResult& result, const Alarms& dragged);
    static Qt::DropAction DropAction(const QMimeData& mime, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers modifiers);
    bool Drop(const QMimeData& mime);

private:
    bool MessageBoxBeep() const;

    const ViewServices& m_services;
    QWidget& m_dragSource;
    std::function<Alarms()> m_selected;
    std::function<void(const Alarms&)> m_deleteAlarms;
    CTransfer m_transfer;
};
