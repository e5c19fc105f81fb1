// Editing alarms from a list view: the property sheet for new and existing
// alarms, renaming in place, deleting with the user's confirmation.

#include "AlarmEditor.h"

#include "AlarmListModel.h"
#include "CAlarmDoc.h"
#include "MyListCtrl.h"
#include "MyLog.h"
#include "ViewServices.h"

namespace {

// Fills %1 with the alarm name; the text is read as UTF-8.
QString Fill(const char* text, const std::string& name) {
    return QString::fromUtf8(text).arg(QString::fromStdString(name));
}

} // namespace

AlarmEditor::AlarmEditor(const ViewServices& services, AlarmListModel& model, Orrin::MyListCtrl& list,
                         QWidget& sheetParent, std::function<void(int id, const QString& text)> showMessage)
    : m_services(services), m_model(&model), m_list(&list), m_sheetParent(&sheetParent),
      m_showMessage(std::move(showMessage)) {}

CAlarmDoc& AlarmEditor::Document() const {
    return *m_services.doc;
}

ViewOptions AlarmEditor::Options() const {
    return m_services.options ? m_services.options() : ViewOptions{};
}

void AlarmEditor::ScrollToAlarm(const CAlarm& alarm) {
    const int row = m_model->Find(&alarm);
    // When Find returns below zero, the scroll position is left as it is.
    if (row >= 0) m_list->scrollTo(m_model->index(row, 0));
}

void AlarmEditor::EditAlarm(CAlarm& alarm) {
    Brask::LogPrintf("CViewAlarmsBase::AlarmPropertiesPtr(%s)", alarm.name.c_str());
    // With no editor, or a cancelled sheet, the document is neither marked modified nor its
    // delayer restarted.
    if (!m_services.editProperties || !m_services.editProperties(alarm, m_sheetParent)) return;
    Document().SetModifiedFlag();
    Brask::LogPrintf("RestartDelayer: CViewAlarmsBase::AlarmPropertiesPtr()");
    Document().RestartDelayer();
    ScrollToAlarm(alarm);
}

void AlarmEditor::EditNewAlarm(std::unique_ptr<CAlarm> alarm) {
    Brask::LogPrintf("CViewAlarmsBase::AlarmPropertiesPtr(%s)", alarm->name.c_str());
    // Only an accepted new alarm reaches the document; on cancel, the unique_ptr frees it on
    // return.
    if (!m_services.editProperties || !m_services.editProperties(*alarm, m_sheetParent)) return; // discarded
    Document().Add(std::move(alarm));
}

void AlarmEditor::OnRename(CAlarm& alarm, const QString& name) {
    // An empty name would leave a blank row: the edit counts as cancelled.
    if (name.trimmed().isEmpty()) return;
    alarm.name = name.toStdString();
    Document().SetModifiedFlag();
    Brask::LogPrintf("CViewAlarmsBase::OnEndLabelEdit: RestartDelayer()");
    Document().RestartDelayer();
}

AlarmEditor::Outcome AlarmEditor::DeleteAlarmRow(CAlarm* alarm, bool ask, bool& askRest) {
    // This check holds even when ask is false, so RemoveAlarm can also keep the alarm.
    if (alarm->HasEventDlg()) {
        ShowMessage(1510,
                    Fill("Unable to delete the '%1' alarm because it is displaying an event. Dismiss the "
                         "event window by clicking the Snooze or Off button. You can then try to delete "
                         "it again.",
                         alarm->name));
        return Outcome::Kept;
    }
    const ViewOptions options = Options();
    const bool snoozing = alarm->chronos.IsSnoozing();
    // askRest carries Yes to All through the DeleteAlarms loop; confirmIfSnoozing asks about
    // snoozing alarms even when confirmDeletes is off.
    if (ask && askRest && (options.confirmDeletes || (snoozing && options.confirmIfSnoozing))) {
        const QString text =
            snoozing ? Fill("The '%1' alarm is snoozing. Do you still want to delete it?", alarm->name)
                     : Fill("Are you sure you want to delete the '%1' alarm?", alarm->name);
        const Answer answer =
            m_services.prompter
                ? m_services.prompter->ConfirmForEach(text.toStdString(), options.messageBoxBeep)
                : Answer::Cancel;
        if (answer == Answer::No) return Outcome::Kept;
        if (answer == Answer::Cancel) return Outcome::Cancelled;
        // Yes to All clears askRest, so the rest of the batch goes without asking.
        if (answer == Answer::YesToAll) askRest = false;
    }
    // The row goes first: the list must never show an alarm that no longer exists.
    m_model->Remove(m_model->Find(alarm));
    Document().DeleteAlarm(alarm);
    return Outcome::Deleted;
}

void AlarmEditor::RemoveAlarm(CAlarm* alarm) {
    // Because ask is false, askRest is never read.
    bool askRest = false;
    DeleteAlarmRow(alarm, false, askRest);
}

void AlarmEditor::DeleteAlarms(const std::vector<CAlarm*>& alarms, bool ask) {
    const int focused = m_list->FocusedRow();
    bool askRest = true;
    for (CAlarm* alarm : alarms) {
        if (m_model->Find(alarm) < 0) continue; // gone meanwhile
        // Cancel stops the batch, and alarms deleted before it stay deleted; No keeps only the
        // current alarm.
        if (DeleteAlarmRow(alarm, ask, askRest) == Outcome::Cancelled) break;
    }
    const int rows = m_model->rowCount();
    // The selection goes to the row that had focus, clamped into the remaining rows: focus 5 with
    // 3 rows left selects row 2, and no focus (-1) selects row 0.
    if (rows > 0) m_list->SelectOnly(std::min(std::max(focused, 0), rows - 1));
    Brask::LogPrintf("CViewAlarmsBase::DeleteSelectedAlarms: RestartDelayer()");
    Document().RestartDelayer();
}
