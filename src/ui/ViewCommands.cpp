// Which alarm commands a list view answers, when each is enabled, and where
// each goes (ViewCommandTable dispatches them). While a name is being edited
// in place, the clipboard commands and Delete act on the edit box.

#include "ViewCommands.h"

#include "AlarmEditor.h"
#include "AlarmFinder.h"
#include "AlarmListModel.h"
#include "AlarmTransfer.h"
#include "CAlarmDoc.h"
#include "CViewAlarmsBase.h"
#include "MyListCtrl.h"

#include <QLineEdit>

// The parts are held by reference or pointer, so each must outlive these commands.
ViewCommands::ViewCommands(const Parts& parts, std::function<CommandState(int)> ownQuery,
                           std::function<bool(int)> ownExecute)
    : m_view(parts.view), m_services(parts.services), m_model(&parts.model), m_list(&parts.list),
      m_editor(&parts.editor), m_finder(&parts.finder), m_transfer(&parts.transfer) {
    BuildCommandTable();
    m_commands.SetFallback(std::move(ownQuery), std::move(ownExecute));
}

CAlarmDoc& ViewCommands::Document() const {
    return *m_services.doc;
}

std::vector<CAlarm*> ViewCommands::SelectedAlarms() const {
    return m_view.SelectedAlarms();
}

// Counts the templates in document order from 0: with templates at alarm positions 2 and 5, k = 1
// gives the one at position 5. A k past kMaxTemplatesInMenu, or past the last template, gives
// null.
CAlarm* ViewCommands::NthTemplate(int k) const {
    if (k < 0 || k >= Cmd::kMaxTemplatesInMenu) return nullptr;
    for (const auto& alarm : Document().GetAlarms())
        if (alarm->is_template && k-- == 0) return alarm.get();
    return nullptr;
}

int ViewCommands::SelectedCount() const {
    return static_cast<int>(m_list->SelectedRows().size());
}

void ViewCommands::BuildCommandTable() {
    const auto sheet = [this] { return static_cast<bool>(m_services.editProperties); };
    const auto editing = [this] { return m_list->IsEditingLabel(); };
    const auto add = [this](int id, std::function<bool()> enabled, std::function<void()> run) {
        m_commands.Add(id, {std::move(enabled), std::move(run)});
    };
    // There is one command per menu slot, enabled only while a property sheet exists and that slot
    // holds a template. Execute checks this before run, so run finds a template for k.
    for (int k = 0; k < Cmd::kMaxTemplatesInMenu; ++k)
        add(
            Cmd::NewAlarmUsingFirst + k, [this, sheet, k] { return sheet() && NthTemplate(k); },
            [this, k] { m_editor->EditNewAlarm(std::make_unique<CAlarm>(*NthTemplate(k))); });
    add(Cmd::NewAlarm, sheet, [this] {
        // A new alarm copies the default template when the document has one, otherwise it starts
        // blank.
        if (const CAlarm* source = Document().FindDefaultTemplate())
            m_editor->EditNewAlarm(std::make_unique<CAlarm>(*source));
        else
            m_editor->EditNewAlarm(std::make_unique<CAlarm>());
    });
    add(Cmd::NewTemplate, sheet, [this] {
        auto alarm = std::make_unique<CAlarm>();
        alarm->is_template = true;
        m_editor->EditNewAlarm(std::move(alarm));
    });
    add(
        Cmd::NewAlarmUsingThis, [this, sheet] { return sheet() && SelectedCount() == 1; },
        [this] { m_editor->EditNewAlarm(std::make_unique<CAlarm>(*SelectedAlarms().front())); });
    // Properties stays enabled while a name is being edited, so Execute passes it to the
    // interceptor, which ends the edit instead of opening the sheet.
    add(
        Cmd::Properties, [this, sheet, editing] { return editing() || (sheet() && SelectedCount() == 1); },
        [this] { m_editor->EditAlarm(*SelectedAlarms().front()); });
    // This is true while editing, so Delete, Cut and Copy reach the interceptor and act on the
    // edit box even with no row selected.
    const auto someSelected = [this, editing] { return editing() || SelectedCount() >= 1; };
    add(Cmd::Delete, someSelected, [this] { m_editor->DeleteAlarms(SelectedAlarms(), true); });
    add(Cmd::Cut, someSelected, [this] { m_transfer->Cut(); });
    add(Cmd::Copy, someSelected, [this] { m_transfer->Copy(); });
    add(
        Cmd::Rename, [this, editing] { return !editing() && SelectedCount() == 1; },
        [this] { m_list->EditLabel(m_model->Find(SelectedAlarms().front())); });
    // While editing, Paste needs text for the box; otherwise it needs alarm data on the clipboard.
    add(
        Cmd::Paste, [editing] { return editing() ? CTransfer::ClipboardHasText() : CTransfer::CanPaste(); },
        [this] { m_transfer->Paste(); });
    const auto rows = [this] { return m_model->rowCount() > 0; };
    add(Cmd::SelectAll, rows, [this] { m_list->selectAll(); });
    add(Cmd::Find, rows, [this] { m_finder->OpenDialog(); });
    add(
        Cmd::FindNext, [this] { return !m_finder->Text().isEmpty(); }, [this] { m_finder->FindNext(); });
    // Test needs the window factory and exactly one selected alarm.
    add(
        Cmd::Test, [this] { return m_services.windows && SelectedCount() == 1; }, [this] { OnTest(); });
    add(
        Cmd::Open, [] { return true; }, [this] { OpenMainWindow(); });
    // The interceptor claims a command only during a label edit, and only one that
    // ExecuteEditingCommand knows. Any other id, SelectAll for instance, runs its table entry as
    // usual.
    m_commands.SetInterceptor(
        [this](int id) { return m_list->IsEditingLabel() && ExecuteEditingCommand(id); });
}

bool ViewCommands::ExecuteEditingCommand(int id) {
    QLineEdit* editor = m_list->LabelEditor();
    switch (id) {
    case Cmd::Properties: {
        // Ends the edit as leaving the box would, keeping the new name.
        auto* delegate = qobject_cast<Orrin::LabelDelegate*>(m_list->itemDelegate());
        if (delegate) delegate->Finish(editor);
        // Focus goes back to the list once the edit is finished.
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

void ViewCommands::OnTest() {
    // m_testWindows keeps the opened window alive after this call returns.
    m_testWindows.Open(*SelectedAlarms().front(), *m_services.windows);
}

void ViewCommands::OpenMainWindow() {
    QWidget* main = m_view.window();
    // show alone would leave a minimized window minimized; showNormal restores it.
    if (main->isMinimized())
        main->showNormal();
    else
        main->show();
    // The window is re-enabled as well as brought to the front and activated.
    main->setEnabled(true);
    main->raise();
    main->activateWindow();
}
