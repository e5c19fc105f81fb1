// The main frame's commands: the actions with their texts, keys and tips, the
// menu bar (menu 128), the toolbar (resource 225), the tray menu (191), and
// the routing of commands and their enabled states: the active pane first,
// then the frame, then the application.

#include "CMainFrame.h"

#include "CAboutDialog.h"
#include "CAlarmDoc.h"
#include "CLogDialog.h"
#include "CommandIds.h"
#include "DrawnIcons.h"
#include "LogWindow.h"
#include "MyLog.h"
#include "Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

struct CommandText {
    int id;
    const char* text;
    const char* tip; // status-bar prompt, "\n", tooltip
    const char* keys;
};

// Keys are separated by ';'.
const CommandText kCommands[] = {
    {Cmd::FileNew, "&New", "Create a new alarm file\nNew File", "Ctrl+N"},
    {Cmd::FileOpen, "&Open...", "Open an existing alarm file\nOpen", "Ctrl+O"},
    {Cmd::FileSave, "&Save", "Save the alarm file\nSave", "Ctrl+S"},
    {Cmd::FileSaveAs, "Save &As...", "Save the alarm file under a new name\nSave As", ""},
    {Cmd::FileSend, "Sen&d...", "Send the alarm file as an e-mail attachment\nSend", ""},
    {Cmd::FileMruFirst, "Recent File", "Open this alarm file\nRecent File", ""},
    {Cmd::Pause, "&Pause", "Stop checking for alarm events\nPause", ""},
    {Cmd::Resume, "&Resume", "Check for alarm events again\nResume", ""},
    {Cmd::Hide, "&Hide", "Hide the window; Belvane stays in the notification area\nHide", "Alt+F4"},
    {Cmd::Exit, "E&xit", "Close the alarm file and end Belvane\nExit", ""},
    {Cmd::NewAlarm, "&New Alarm...", "Create a new alarm\nNew Alarm", "F9"},
    {Cmd::NewTemplate, "New T&emplate...", "Create a new template\nNew Template", ""},
    {Cmd::SetDefaultTemplate, "Set Defau&lt Template",
     "Make the selected template the one new alarms start from\nSet Default Template", ""},
    {Cmd::Cut, "Cu&t", "Move the selected alarms to the clipboard\nCut", "Ctrl+X;Shift+Del"},
    {Cmd::Copy, "&Copy", "Copy the selected alarms to the clipboard\nCopy", "Ctrl+C;Ctrl+Ins"},
    {Cmd::Paste, "&Paste", "Add the alarms on the clipboard\nPaste", "Ctrl+V;Shift+Ins"},
    {Cmd::Delete, "&Delete", "Delete the selected alarms\nDelete", "Del"},
    {Cmd::Rename, "Rena&me", "Rename the selected alarm\nRename", "F2"},
    {Cmd::Properties, "P&roperties", "Edit the selected alarm\nProperties", "Alt+Return;Return;Enter"},
    {Cmd::Find, "&Find...", "Find an alarm by its name or message\nFind", "Ctrl+F"},
    {Cmd::FindNext, "Find Ne&xt", "Find the next alarm with the same text\nFind Next", "F3"},
    {Cmd::SelectAll, "Select &All", "Select every alarm in the list\nSelect All", "Ctrl+A"},
    {Cmd::Test, "Te&st", "Show the selected alarm's event now, as a test\nTest", "Ctrl+T"},
    {Cmd::SkipEvent, "S&kip Event", "Skip the next event of the selected alarms\nSkip Event", "Ctrl+K"},
    {Cmd::CancelSnooze, "Cancel Snoo&ze", "Stop the snooze of the selected alarm\nCancel Snooze", ""},
    {Cmd::ByName, "by &Name", "Sort the alarms by name\nSort by Name", ""},
    {Cmd::ByOffset, "by &Offset", "Sort the alarms by the time of their next event\nSort by Offset", ""},
    {Cmd::ByDate, "by &Date", "Sort the alarms by their date\nSort by Date", ""},
    {Cmd::BySnooze, "by Snoo&ze", "Sort the alarms by snooze time\nSort by Snooze", ""},
    {Cmd::ByEvents, "by E&vents", "Sort the alarms by the events they have left\nSort by Events", ""},
    {Cmd::Toolbar, "&Toolbar", "Show or hide the toolbar\nToggle Toolbar", ""},
    {Cmd::StatusBar, "&Status Bar", "Show or hide the status bar\nToggle Status Bar", ""},
    {Cmd::Log, "&Log", "Show or hide the log of event problems\nLog", ""},
    {Cmd::NextPane, "Next &Pane", "Move to the other list\nNext Pane", "F6"},
    {Cmd::Options, "&Options", "Change Belvane's options\nOptions", ""},
    {Cmd::Workdays, "&Workdays", "Choose your work weekdays and days off\nWorkdays", ""},
    {Cmd::StartAtLogin, "Start Belvane When I &Log In",
     "Start Belvane in the notification area when you log in\nStart at Log-in", ""},
    {Cmd::WebSite, "&Kestrune Web Site", "Open the Kestrune web site in your browser\nWeb Site", "F1"},
    {Cmd::About, "&About Belvane", "Show the program's version and maker\nAbout", ""},
    {Cmd::Undo, "&Undo", "Undo\nUndo", "Ctrl+Z"},
};

// The toolbar of resource 225; 0 is a separator.
const int kToolbar[] = {Cmd::Pause,
                        Cmd::Resume,
                        0,
                        Cmd::NewAlarm,
                        Cmd::Properties,
                        Cmd::Delete,
                        0,
                        Cmd::Test,
                        Cmd::SkipEvent,
                        Cmd::CancelSnooze,
                        0,
                        Cmd::Find,
                        Cmd::FindNext,
                        0,
                        Cmd::Cut,
                        Cmd::Copy,
                        Cmd::Paste,
                        0,
                        Cmd::Options,
                        Cmd::Workdays,
                        0,
                        Cmd::WebSite,
                        Cmd::About};

QString MenuPath(const std::string& path) {
    QString text = QDir::toNativeSeparators(QString::fromStdString(path));
    const QString home = QDir::homePath();
    if (text.startsWith(home + QLatin1Char('/'))) text = QLatin1Char('~') + text.mid(home.size());
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QAction* CMainFrame::MakeAction(int id, const QString& text, const QString& tip, QList<QKeySequence> keys) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    const int split = tip.indexOf(QLatin1Char('\n'));
    action->setStatusTip(tip.left(split));
    if (split >= 0) action->setToolTip(tip.mid(split + 1));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setIcon(DrawnIcons::ForCommand(id));
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return action;
}

void CMainFrame::CreateActions() {
    for (const CommandText& c : kCommands) {
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromLatin1(c.keys).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys << QKeySequence(key);
        m_actions[c.id] = MakeAction(c.id, QString::fromLatin1(c.text), QString::fromLatin1(c.tip), keys);
    }
    for (const int id : {Cmd::Toolbar, Cmd::StatusBar, Cmd::Log, Cmd::StartAtLogin})
        m_actions[id]->setCheckable(true);
    // Undo has no menu item; its key stays, disabled, as the accelerator table has it.
    addAction(m_actions[Cmd::Undo]);
}

QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenus() {
    const auto add = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (const int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.at(id));
        }
    };
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    add(m_fileMenu, {Cmd::FileNew, Cmd::FileOpen, Cmd::FileSave, Cmd::FileSaveAs, 0, Cmd::FileSend, 0,
                     Cmd::FileMruFirst, 0, Cmd::Pause, Cmd::Resume, 0, Cmd::Hide, Cmd::Exit});
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { FillRecentFiles(m_fileMenu); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, {Cmd::NewAlarm});
    QMenu* using_ = edit->addMenu(QStringLiteral("New Alarm &Using"));
    // Rebuilt as its parent opens: a disabled popup would never open to rebuild itself.
    connect(edit, &QMenu::aboutToShow, this, [this, using_] { FillNewAlarmUsing(using_); });
    FillNewAlarmUsing(using_);
    add(edit, {0, Cmd::NewTemplate, Cmd::SetDefaultTemplate, 0, Cmd::Cut, Cmd::Copy, Cmd::Paste, 0,
               Cmd::Delete, Cmd::Rename, Cmd::Properties, 0, Cmd::Find, Cmd::FindNext, Cmd::SelectAll, 0,
               Cmd::Test, Cmd::SkipEvent, Cmd::CancelSnooze});

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    add(view, {Cmd::ByName, Cmd::ByOffset, Cmd::ByDate, Cmd::BySnooze, Cmd::ByEvents, 0, Cmd::Toolbar,
               Cmd::StatusBar, 0, Cmd::Log, 0, Cmd::NextPane});

    QMenu* setup = menuBar()->addMenu(QStringLiteral("&Setup"));
    add(setup, {Cmd::Options, Cmd::Workdays, 0, Cmd::StartAtLogin});

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, {Cmd::WebSite, Cmd::About});

    for (QMenu* menu : {m_fileMenu, edit, view, setup, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("standardToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    for (const int id : kToolbar) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions.at(id));
    }
    connect(m_toolBar, &QToolBar::visibilityChanged, this, [this] { UpdateCommandStates(); });
}

QMenu* CMainFrame::CreateTrayMenu() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    const auto item = [this](int id, const char* text) {
        QAction* action = m_trayMenu->addAction(QString::fromLatin1(text));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_trayActions.push_back(action);
    };
    item(Cmd::Open, "&Open");
    m_trayMenu->addSeparator();
    item(Cmd::NewAlarm, "&New Alarm...");
    QMenu* using_ = m_trayMenu->addMenu(QStringLiteral("New Alarm &Using"));
    connect(m_trayMenu, &QMenu::aboutToShow, this, [this, using_] { FillNewAlarmUsing(using_); });
    FillNewAlarmUsing(using_);
    m_trayMenu->addSeparator();
    item(Cmd::NewTemplate, "New T&emplate...");
    m_trayMenu->addSeparator();
    item(Cmd::Pause, "&Pause");
    item(Cmd::Resume, "&Resume");
    m_trayMenu->addSeparator();
    item(Cmd::WebSite, "&Kestrune Web Site");
    item(Cmd::About, "&About Belvane");
    m_trayMenu->addSeparator();
    item(Cmd::Exit, "E&xit");
    connect(m_trayMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    return m_trayMenu;
}

void CMainFrame::FillNewAlarmUsing(QMenu* popup) {
    popup->clear();
    std::vector<std::pair<int, const CAlarm*>> entries;
    int k = 0;
    for (const auto& alarm : m_doc.GetAlarms()) {
        if (!alarm->IsTemplate()) continue;
        if (k == Cmd::NewAlarmUsingLast - Cmd::NewAlarmUsingFirst + 1) break;
        const auto at = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto& e) { return e.second->CompareByName(*alarm) > 0; });
        entries.insert(at, {Cmd::NewAlarmUsingFirst + k++, alarm.get()});
    }
    popup->menuAction()->setEnabled(!entries.empty());
    if (entries.empty()) {
        popup->addAction(QStringLiteral("Template File"))->setEnabled(false);
        return;
    }
    int position = 0;
    for (const auto& [id, alarm] : entries) {
        // "%2d& %s" with the "&" moved one to the left: the mnemonic is the last digit.
        QString number = QStringLiteral("%1").arg(++position, 2);
        number.insert(number.size() - 1, QLatin1Char('&'));
        QAction* action =
            popup->addAction(number + QLatin1Char(' ') + QString::fromStdString(alarm->GetMenuName()));
        action->setData(id);
        const int command = id;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        ApplyState(action, id);
    }
}

void CMainFrame::FillRecentFiles(QMenu* file) {
    for (QAction* action : m_recentActions)
        delete action;
    m_recentActions.clear();
    QAction* anchor = m_actions.at(Cmd::FileMruFirst);
    const std::vector<std::string> files =
        m_app.recentFiles ? m_app.recentFiles() : std::vector<std::string>{};
    anchor->setVisible(files.empty());
    for (std::size_t i = 0; i < files.size() && i < 10; ++i) {
        const int id = Cmd::FileMruFirst + static_cast<int>(i);
        auto* action = new QAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(MenuPath(files[i])), file);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        file->insertAction(anchor, action);
        m_recentActions.push_back(action);
    }
}

std::optional<CommandState> CMainFrame::QueryFrameCommand(int id) const {
    switch (id) {
    case Cmd::Hide:
    case Cmd::WebSite:
    case Cmd::Options:
    case Cmd::Workdays:
    case Cmd::NextPane:
    case Cmd::Exit:
    case Cmd::About:
    case Cmd::Open:
        return CommandState{};
    case Cmd::Pause:
        return CommandState{!m_doc.IsPaused()};
    case Cmd::Resume:
        return CommandState{m_doc.IsPaused()};
    case Cmd::Log:
        return CommandState{m_log.HasText(), m_logDialog && m_logDialog->isVisible(), true};
    case Cmd::Toolbar:
        return CommandState{true, m_toolBar->isVisible(), true};
    case Cmd::StatusBar:
        return CommandState{true, statusBar()->isVisible(), true};
    case Cmd::Undo:
        return CommandState{false};
    default:
        return std::nullopt;
    }
}

bool CMainFrame::HandleFrameCommand(int id) {
    switch (id) {
    case Cmd::Hide:
        HideWindow();
        return true;
    case Cmd::Open:
        OpenWindow();
        return true;
    case Cmd::WebSite:
        OpenWebAddress(QString::fromLatin1(ProductInfo::WebSite()), m_context.prompter);
        return true;
    case Cmd::Options:
    case Cmd::Workdays:
        Brask::LogPrintf("CMainFrame: command %d has no dialog yet.", id);
        return true;
    case Cmd::Pause:
        if (!m_doc.IsPaused()) m_doc.OnAlarmPause();
        return true;
    case Cmd::Resume:
        if (m_doc.IsPaused()) m_doc.OnAlarmResume();
        return true;
    case Cmd::Log:
        ToggleLog();
        return true;
    case Cmd::Toolbar:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        return true;
    case Cmd::StatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case Cmd::NextPane:
        NextPane();
        return true;
    case Cmd::About: {
        CAboutDialog about(m_context.prompter, isVisible() ? this : nullptr);
        about.exec();
        return true;
    }
    case Cmd::Exit:
        OnExit();
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnCommand(int id) {
    const std::optional<CommandState> paneState = ActivePane()->QueryCommand(id);
    if (paneState && !paneState->enabled) return;
    if (!(paneState && ActivePane()->OnCommand(id)) && !HandleFrameCommand(id)) {
        if (!m_app.handle || !m_app.handle(id))
            Brask::LogPrintf("CMainFrame: no handler for command %d.", id);
    }
    UpdateCommandStates();
}

void CMainFrame::ApplyState(QAction* action, int id) {
    std::optional<CommandState> state = ActivePane()->QueryCommand(id);
    if (!state) state = QueryFrameCommand(id);
    if (!state && m_app.query) state = m_app.query(id);
    action->setEnabled(state && state->enabled);
    if (state && state->checkable) {
        action->setCheckable(true);
        action->setChecked(state->checked);
    }
}

void CMainFrame::UpdateTitle() {
    const std::string& path = m_doc.GetPathName();
    const QString name =
        path.empty() ? QStringLiteral("Untitled") : QFileInfo(QString::fromStdString(path)).fileName();
    setWindowTitle(name + QStringLiteral(" - Belvane"));
}

void CMainFrame::UpdateCommandStates() {
    UpdateTitle();
    for (const auto& [id, action] : m_actions)
        if (id != Cmd::FileMruFirst) ApplyState(action, id);
    m_actions.at(Cmd::FileMruFirst)->setEnabled(false);
    for (QAction* action : m_trayActions)
        ApplyState(action, action->data().toInt());
}
