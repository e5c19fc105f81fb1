// Cut, copy, paste, and drag and drop of alarms between lists, programs and
// the file manager.

#include "AlarmTransfer.h"

#include "CAlarmDoc.h"
#include "MyLog.h"
#include "ViewServices.h"

namespace {

std::vector<const CAlarm*> Constant(const std::vector<CAlarm*>& alarms) {
    return {alarms.begin(), alarms.end()};
}

} // namespace

AlarmTransfer::AlarmTransfer(const ViewServices& services, QWidget& dragSource,
                             std::function<Alarms()> selected,
                             std::function<void(const Alarms&)> deleteAlarms)
    : m_services(services), m_dragSource(dragSource), m_selected(std::move(selected)),
      m_deleteAlarms(std::move(deleteAlarms)) {}

bool AlarmTransfer::MessageBoxBeep() const {
    return (m_services.options ? m_services.options() : ViewOptions{}).messageBoxBeep;
}

void AlarmTransfer::Copy() {
    CTransfer::CopyToClipboard(Constant(m_selected()));
}

void AlarmTransfer::Cut() {
    const Alarms alarms = m_selected();
    CTransfer::CopyToClipboard(Constant(alarms));
    m_deleteAlarms(alarms);
}

void AlarmTransfer::Paste() {
    if (!m_services.prompter) return;
    AlarmList alarms;
    const bool beep = MessageBoxBeep(); // the sink holds a reference: it must outlive it
    Orrin::PrompterMessages messages(*m_services.prompter, beep);
    if (CTransfer::PasteAlarms(alarms, messages)) Add(std::move(alarms));
}

void AlarmTransfer::Add(AlarmList alarms) {
    CAlarmDoc& document = *m_services.doc;
    for (auto& alarm : alarms) {
        // At most one default template: a document that has one keeps it.
        if (alarm->default_template && document.FindDefaultTemplate()) {
            alarm->default_template = false;
            alarm->is_template = true;
        }
        document.Add(std::move(alarm));
    }
}

void AlarmTransfer::BeginDrag() {
    const Alarms dragged = m_selected();
    if (dragged.empty()) return;
    // The list is the drag's source: it refuses its own drags.
    FinishDrag(m_transfer.DragAlarms(&m_dragSource, Constant(dragged)), dragged);
}

void AlarmTransfer::FinishDrag(const CTransfer::DragResult& result, const Alarms& dragged) {
    if (result.dropped && result.moved) m_deleteAlarms(dragged);
}

Qt::DropAction AlarmTransfer::DropAction(const QMimeData& mime, Qt::MouseButtons buttons,
                                         Qt::KeyboardModifiers modifiers) {
    return CTransfer::DropActionFor(mime, buttons, modifiers);
}

bool AlarmTransfer::Drop(const QMimeData& mime) {
    Brask::LogInOut scope("CTransfer::OnDrop");
    if (!CTransfer::HasAlarmData(mime) || !m_services.prompter) return false;
    AlarmList alarms;
    const bool beep = MessageBoxBeep(); // the sink holds a reference: it must outlive it
    Orrin::PrompterMessages messages(*m_services.prompter, beep);
    if (!CTransfer::ReadAlarms(mime, alarms, messages)) return false;
    Add(std::move(alarms));
    return true;
}
