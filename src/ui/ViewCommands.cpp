// Which alarm commands a list view answers, when each is enabled, and where
// each goes. While a name is being edited in place, the clipboard commands
// and Delete act on the edit box.

#include "CViewAlarmsBase.h"

#include "AlarmListModel.h"
#include "CAlarmDoc.h"
#include "MyListCtrl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

namespace {

CommandState Enabled(bool enabled) {
    return {true, enabled, false};
}

bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QStringLiteral("text/plain"));
}

} // namespace

CAlarm* CViewAlarmsBase::NthTemplate(int k) const {
    if (k < 0 || k >= Cmd::kMaxTemplatesInMenu) return nullptr;
    for (const auto& alarm : Document().GetAlarms())
        if (alarm->is_template && k-- == 0) return alarm.get();
    return nullptr;
}

CommandState CViewAlarmsBase::QueryCommand(int id) {
    const int selected = static_cast<int>(m_list->SelectedRows().size());
    const bool editing = m_list->IsEditingLabel();
    const bool sheet = static_cast<bool>(m_services.editProperties);
    if (Cmd::IsNewAlarmUsing(id)) return Enabled(sheet && NthTemplate(id - Cmd::NewAlarmUsingFirst));
    switch (id) {
    case Cmd::NewAlarm:
    case Cmd::NewTemplate:
        return Enabled(sheet);
    case Cmd::NewAlarmUsingThis:
        return Enabled(sheet && selected == 1);
    case Cmd::Properties:
        return Enabled(editing || (sheet && selected == 1));
    case Cmd::Delete:
    case Cmd::Cut:
    case Cmd::Copy:
        return Enabled(editing || selected >= 1);
    case Cmd::Rename:
        return Enabled(!editing && selected == 1);
    case Cmd::Paste:
        return Enabled(editing ? ClipboardHasText() : CTransfer::CanPaste());
    case Cmd::SelectAll:
    case Cmd::Find:
        return Enabled(m_model->rowCount() > 0);
    case Cmd::FindNext:
        return Enabled(!FindText().isEmpty());
    case Cmd::Test:
        return Enabled(m_services.windows && selected == 1);
    case Cmd::Open:
        return Enabled(true);
    default:
        return QueryOwnCommand(id);
    }
}

bool CViewAlarmsBase::ExecuteCommand(int id) {
    const CommandState state = QueryCommand(id);
    if (!state.handled) return false;
    if (!state.enabled) return true; // a shortcut of a disabled command does nothing
    if (m_list->IsEditingLabel() && ExecuteEditingCommand(id)) return true;
    if (Cmd::IsNewAlarmUsing(id)) {
        EditNewAlarm(std::make_unique<CAlarm>(*NthTemplate(id - Cmd::NewAlarmUsingFirst)));
        return true;
    }
    const std::vector<CAlarm*> selected = SelectedAlarms();
    switch (id) {
    case Cmd::NewAlarm:
        if (const CAlarm* source = Document().FindDefaultTemplate())
            EditNewAlarm(std::make_unique<CAlarm>(*source));
        else
            EditNewAlarm(std::make_unique<CAlarm>());
        return true;
    case Cmd::NewTemplate: {
        auto alarm = std::make_unique<CAlarm>();
        alarm->is_template = true;
        EditNewAlarm(std::move(alarm));
        return true;
    }
    case Cmd::NewAlarmUsingThis:
        EditNewAlarm(std::make_unique<CAlarm>(*selected.front()));
        return true;
    case Cmd::Properties:
        EditAlarm(*selected.front());
        return true;
    case Cmd::Delete:
        DeleteSelectedAlarms(true);
        return true;
    case Cmd::Rename:
        m_list->EditLabel(m_model->Find(selected.front()));
        return true;
    case Cmd::Cut:
        m_transfer->Cut();
        return true;
    case Cmd::Copy:
        m_transfer->Copy();
        return true;
    case Cmd::Paste:
        m_transfer->Paste();
        return true;
    case Cmd::SelectAll:
        m_list->selectAll();
        return true;
    case Cmd::Find:
        m_finder->OpenDialog();
        return true;
    case Cmd::FindNext:
        FindNext();
        return true;
    case Cmd::Test:
        OnTest();
        return true;
    case Cmd::Open:
        OpenMainWindow();
        return true;
    default:
        return ExecuteOwnCommand(id);
    }
}

bool CViewAlarmsBase::ExecuteEditingCommand(int id) {
    QLineEdit* editor = m_list->LabelEditor();
    switch (id) {
    case Cmd::Properties: {
        // Ends the edit as leaving the box would, keeping the new name.
        auto* delegate = qobject_cast<Orrin::LabelDelegate*>(m_list->itemDelegate());
        if (delegate) delegate->Finish(editor);
        m_list->setFocus();
        return true;
    }
    case Cmd::Delete:
        editor->del();
        return true;
    case Cmd::Cut:
        editor->cut();
        return true;
    case Cmd::Copy:
        editor->copy();
        return true;
    case Cmd::Paste:
        editor->paste();
        return true;
    default:
        return false;
    }
}

void CViewAlarmsBase::OpenMainWindow() {
    QWidget* main = window();
    if (main->isMinimized())
        main->showNormal();
    else
        main->show();
    main->setEnabled(true);
    main->raise();
    main->activateWindow();
}
