// Cut, copy, paste, and drag and drop of alarms between lists, programs and
// the file manager.

#include "CViewAlarmsBase.h"

#include "CAlarmDoc.h"
#include "MyListCtrl.h"
#include "MyLog.h"

namespace {

// Copies the pointers as const for the transfer calls, which only read the alarms.
std::vector<const CAlarm*> Constant(const std::vector<CAlarm*>& alarms) {
    return {alarms.begin(), alarms.end()};
}

} // namespace

void CViewAlarmsBase::OnCopy() {
    CTransfer::CopyToClipboard(Constant(SelectedAlarms()));
}

void CViewAlarmsBase::OnCut() {
    // The copy comes first, so the alarms are on the clipboard before they leave the document.
    OnCopy();
    DeleteSelectedAlarms(false);
}

void CViewAlarmsBase::OnPaste() {
    // Without a prompter nothing is pasted, since the messages need one.
    if (!m_services.prompter) return;
    AlarmList alarms;
    const bool beep = Options().messageBoxBeep;
    Orrin::PrompterMessages messages(*m_services.prompter, beep);
    // The alarms are added only when PasteAlarms reports success.
    if (CTransfer::PasteAlarms(alarms, messages)) AddTransferred(std::move(alarms));
}

// Each alarm is moved into the document in the order received.
void CViewAlarmsBase::AddTransferred(AlarmList alarms) {
    for (auto& alarm : alarms) {
        // At most one default template: a document that has one keeps it.
        if (alarm->default_template && Document().FindDefaultTemplate()) {
            alarm->default_template = false;
            alarm->is_template = true;
        }
        Document().Add(std::move(alarm));
    }
}

void CViewAlarmsBase::OnBeginDrag() {
    const std::vector<CAlarm*> dragged = SelectedAlarms();
    // With nothing selected no drag starts.
    if (dragged.empty()) return;
    // The list is the drag's source: it refuses its own drags.
    FinishDrag(m_transfer.DragAlarms(&List(), Constant(dragged)), dragged);
}

void CViewAlarmsBase::FinishDrag(const CTransfer::DragResult& result, const std::vector<CAlarm*>& dragged) {
    // The source alarms are removed only when the drop happened and was a move; a copy drop leaves
    // them in place.
    if (result.dropped && result.moved) DeleteAlarms(dragged, false);
}

Qt::DropAction CViewAlarmsBase::DropAction(const QMimeData& mime, Qt::MouseButtons buttons,
                                           Qt::KeyboardModifiers modifiers) {
    return CTransfer::DropActionFor(mime, buttons, modifiers);
}

bool CViewAlarmsBase::OnDrop(const QMimeData& mime) {
    Brask::LogInOut scope("CTransfer::OnDrop");
    // The drop is refused when the data holds no alarms or there is no prompter to report problems
    // through.
    if (!CTransfer::HasAlarmData(mime) || !m_services.prompter) return false;
    AlarmList alarms;
    const bool beep = Options().messageBoxBeep;
    Orrin::PrompterMessages messages(*m_services.prompter, beep);
    // On a failed read nothing is added and the drop is refused.
    if (!CTransfer::ReadAlarms(mime, alarms, messages)) return false;
    AddTransferred(std::move(alarms));
    return true;
}
