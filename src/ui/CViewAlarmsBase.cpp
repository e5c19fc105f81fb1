/*
 * Builds the shared part of an alarm list: the model, the list control over it, and the editor,
 * finder and transfer helpers that work on both, with ViewCommands dispatching commands to them or
 * to a subclass's own handlers. The document's hints arrive at OnUpdate, which keeps the model's
 * rows equal to the alarms IsAlarmShown accepts, while FillView rebuilds them outright. Display
 * options are fetched from the services each time they are applied. Clicks, drags, drops and
 * context menus from the list come in through the IListCtrlContainer callbacks and are passed to
 * the transfer helper, the command dispatch or the menus.
 */
#include "CViewAlarmsBase.h"

#include "AlarmListModel.h"
#include "CAlarmDoc.h"
#include "ContextMenus.h"
#include "EventWindow.h"
#include "LegacyFile.h"
#include "ListLayoutStore.h"
#include "MyListCtrl.h"
#include "MyLog.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

// Members are built in declaration order, each from those before it: the model, then the list over
// it, then the helpers over both. Their callbacks capture this, so the helpers reach back into the
// view for messages, the selection and deletion; a moving drag deletes through DeleteAlarms with
// ask false, so it never asks.
CViewAlarmsBase::CViewAlarmsBase(const ViewServices& services, int columns, QWidget* parent)
    : QWidget(parent), m_services(services), m_model(new AlarmListModel(columns, this)),
      m_list(new Orrin::MyListCtrl(*m_model, *this, this)),
      m_editor(std::make_unique<AlarmEditor>(m_services, *m_model, *m_list, *this,
                                             [this](int id, const QString& text) { ShowMessage(id, text); })),
      m_finder(std::make_unique<AlarmFinder>(
          *m_model, *m_list, *this,
          [this] { ShowMessage(1450, QStringLiteral("Cannot find the specified text.")); })),
      m_transfer(std::make_unique<AlarmTransfer>(
          m_services, *m_list, [this] { return SelectedAlarms(); },
          [this](const std::vector<CAlarm*>& alarms) { DeleteAlarms(alarms, false); })) {
    m_list->setObjectName(QStringLiteral("list"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // Focus given to the view goes to the list, and the event filter installed next turns the
    // list's FocusIn into the activated signal.
    setFocusProxy(m_list);
    m_list->installEventFilter(this);
    // A name edited in a cell is handed to the editor's OnRename, not applied by the model.
    m_model->SetRenameHandler(
        [this](CAlarm& alarm, const QString& name) { m_editor->OnRename(alarm, name); });
    // Made last, once every part it references exists; the two callbacks let it reach the
    // subclass's overridden QueryOwnCommand and ExecuteOwnCommand.
    m_commands = std::make_unique<ViewCommands>(
        ViewCommands::Parts{*this, m_services, *m_model, *m_list, *m_editor, *m_finder, *m_transfer},
        [this](int id) { return QueryOwnCommand(id); }, [this](int id) { return ExecuteOwnCommand(id); });
}

CViewAlarmsBase::~CViewAlarmsBase() = default;

ViewOptions CViewAlarmsBase::Options() const {
    // Without an options callback, default-constructed options are used.
    return m_services.options ? m_services.options() : ViewOptions{};
}

void CViewAlarmsBase::ApplyOptions() {
    const ViewOptions options = Options();
    // A missing list font resets the list to a default QFont rather than keeping the previous one.
    m_list->setFont(options.listFont ? *options.listFont : QFont());
    m_model->SetTextOptions({options.useShortDateFormat, options.locale});
}

void CViewAlarmsBase::OnInitialUpdate() {
    Brask::LogInOut scope("CViewAlarmsBase::OnInitialUpdate");
    // The font first: the default column widths follow it.
    ApplyOptions();
    // Columns are set up on the first call only; any later call just records that set-up was done,
    // which AlreadyInitialised reports.
    if (!m_setUp) {
        m_setUp = true;
        m_list->SetupColumns(m_services.settings, SettingsGroup());
    } else {
        m_alreadyInitialised = true;
    }
}

void CViewAlarmsBase::FillView() {
    // Updates stay off while the model is rebuilt, so the list repaints once at the end.
    m_list->setUpdatesEnabled(false);
    std::vector<CAlarm*> shown;
    for (const auto& alarm : Document().GetAlarms())
        if (IsAlarmShown(*alarm)) shown.push_back(alarm.get());
    m_model->Reset(std::move(shown));
    // The first row becomes current without being selected (NoUpdate); an empty list gets no
    // current index.
    if (m_model->rowCount() > 0)
        m_list->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    m_list->setUpdatesEnabled(true);
}

void CViewAlarmsBase::OnUpdate(int hint, CAlarm* alarm) {
    Brask::LogPrintf("CViewAlarmsBase::OnUpdate(%lu)", static_cast<unsigned long>(hint));
    // The repaint happens for every hint, including those no case below handles.
    m_list->viewport()->update();
    switch (hint) {
    case Hint::kRefresh: {
        // Alarms whose kind changed in their properties move to the other list here.
        std::vector<CAlarm*> shown;
        for (const auto& a : Document().GetAlarms())
            if (IsAlarmShown(*a)) shown.push_back(a.get());
        // Sync gets the whole set of shown alarms, so an alarm that no longer passes IsAlarmShown
        // is absent from it; Refresh follows for the rows that stay.
        m_model->Sync(shown);
        m_model->Refresh();
        break;
    }
    case Hint::kDisplaySettings:
        ApplyOptions();
        break;
    case Hint::kAdded:
        // Only alarms of this view's kind; one already in the model is selected again rather than
        // inserted twice, otherwise the row Insert returns is selected.
        if (alarm && IsAlarmShown(*alarm)) {
            const int existing = m_model->Find(alarm);
            m_list->SelectOnly(existing >= 0 ? existing : m_model->Insert(alarm));
        }
        break;
    case Hint::kRemove:
        // Only alarms this list holds are passed to the editor, so the view of the other kind
        // ignores the hint.
        if (alarm && m_model->Find(alarm) >= 0) m_editor->RemoveAlarm(alarm);
        break;
    case Hint::kEmptied:
        m_model->Clear();
        break;
    default:
        break;
    }
}

void CViewAlarmsBase::OnDelayDone() {
    Brask::LogInOut scope("CViewAlarmsBase::OnDelayDone");
    Document().RestartDelayer();
}

void CViewAlarmsBase::OnSettingChange() {
    Brask::LogPrintf("CViewAlarmsBase::OnSettingChange(%#x, nullptr)", 0u);
    ApplyOptions();
    m_list->viewport()->update();
}

void CViewAlarmsBase::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The system's locale (date and time formats), font or colours: the list
    // takes the new font itself (its widths and rows follow it); the texts and
    // the pictures are made again here.
    switch (event->type()) {
    case QEvent::LocaleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        // The flag keeps a change event raised while OnSettingChange runs from starting it a
        // second time.
        if (!m_inSettingChange) {
            m_inSettingChange = true;
            OnSettingChange();
            m_inSettingChange = false;
        }
        break;
    default:
        break;
    }
}

bool CViewAlarmsBase::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on, so the list still takes its focus as usual.
    if (watched == m_list && event->type() == QEvent::FocusIn) emit activated(this);
    return QWidget::eventFilter(watched, event);
}

void CViewAlarmsBase::SaveColumns() {
    // Nothing is saved without settings or when the subclass names no group, as the templates view
    // does.
    if (m_services.settings && !SettingsGroup().isEmpty())
        m_list->SaveLayout(*m_services.settings, SettingsGroup());
}

void CViewAlarmsBase::ApplyLegacyViewState(const LegacyDocument& legacy) {
    // Every block whose index matches this view's is applied in turn.
    for (const auto& [index, block] : legacy.views) {
        if (index != LegacyViewIndex()) continue;
        m_list->ApplyLegacyBlock(block);
        // A layout the user already has wins on the next start.
        const QString group = SettingsGroup();
        if (m_services.settings && !group.isEmpty() &&
            !m_services.settings->ReadListLayout(group.toStdString()).stored)
            SaveColumns();
    }
}

CAlarm* CViewAlarmsBase::AlarmAt(int row) const {
    return m_model->At(row);
}

std::vector<CAlarm*> CViewAlarmsBase::SelectedAlarms() const {
    std::vector<CAlarm*> alarms;
    // Rows for which At returns no alarm are skipped, so the result can be shorter than the
    // selection.
    for (const int row : m_list->SelectedRows())
        if (CAlarm* a = m_model->At(row)) alarms.push_back(a);
    return alarms;
}

void CViewAlarmsBase::ScrollToAlarm(const CAlarm& alarm) {
    const int row = m_model->Find(&alarm);
    // An alarm not in this list leaves the scroll position as it was.
    if (row >= 0) m_list->scrollTo(m_model->index(row, 0));
}

void CViewAlarmsBase::ShowMessage(int id, const QString& text) {
    // Without a prompter the message is dropped; otherwise it is shown as a warning, with a beep
    // when the options ask for one.
    if (m_services.prompter)
        m_services.prompter->Message({id, text.toStdString(), MessageIcon::Warning}, Options().messageBoxBeep);
}

void CViewAlarmsBase::OnItemDoubleClick(int) {
    ExecuteCommand(Cmd::Properties);
}

void CViewAlarmsBase::OnBackgroundDoubleClick() {
    // On empty space the subclass's command runs, New Alarm or New Template.
    ExecuteCommand(BackgroundCommand());
}

void CViewAlarmsBase::OnItemContextMenu(int row, const QPoint& globalPos) {
    const CAlarm* alarm = m_model->At(row);
    // A row without an alarm gets no menu; Properties is the bold default in both menus.
    if (!alarm) return;
    PopupMenu(alarm->is_template ? Menu::Template : Menu::Alarm, Cmd::Properties, globalPos);
}

void CViewAlarmsBase::OnBackgroundContextMenu(const QPoint& globalPos) {
    PopupMenu(Menu::View, BackgroundCommand(), globalPos);
}

void CViewAlarmsBase::PopupMenu(int menuId, int defaultCommand, const QPoint& globalPos) {
    // A hook set by SetContextMenuHook replaces the built-in menus entirely.
    if (m_services.contextMenu)
        m_services.contextMenu(*this, menuId, defaultCommand, globalPos);
    else
        ContextMenus::Popup(menuId, defaultCommand, *this, &Document(), globalPos, this);
}

void CViewAlarmsBase::OnBeginDrag() {
    m_transfer->BeginDrag();
}

Qt::DropAction CViewAlarmsBase::DropAction(const QMimeData& mime, Qt::MouseButtons buttons,
                                           Qt::KeyboardModifiers modifiers) {
    return AlarmTransfer::DropAction(mime, buttons, modifiers);
}

bool CViewAlarmsBase::OnDrop(const QMimeData& mime) {
    return m_transfer->Drop(mime);
}

CommandState CViewAlarmsBase::QueryCommand(int id) {
    return m_commands->Query(id);
}

bool CViewAlarmsBase::ExecuteCommand(int id) {
    return m_commands->Execute(id);
}

CommandState CViewAlarmsBase::QueryOwnCommand(int) {
    // Not handled by default, so the answer is left to the caller.
    return {};
}

bool CViewAlarmsBase::ExecuteOwnCommand(int) {
    return false;
}
