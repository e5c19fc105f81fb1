// The main frame's commands: one action per command (texts, keys and tips
// from the shared command table) for the menu bar (menu 128), the toolbar
// (resource 225) and the tray menu (191), and the routing of commands and
// their enabled states: the active pane first, then the frame, then the
// application.

#include "CMainFrame.h"

#include "CAboutDialog.h"
#include "CAlarmDoc.h"
#include "CLogDialog.h"
#include "CWorkdaysDlg.h"
#include "CommandIds.h"
#include "ContextMenus.h"
#include "DrawnIcons.h"
#include "LogWindow.h"
#include "MyLog.h"
#include "Prompter.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

// Every command of the menu bar, the toolbar and the tray menu: one action each.
const int kCommands[] = {
    Cmd::FileNew,
    Cmd::FileOpen,
    Cmd::FileSave,
    Cmd::FileSaveAs,
    Cmd::FileSend,
    Cmd::RecentFile,
    Cmd::Pause,
    Cmd::Resume,
    Cmd::Hide,
    Cmd::Exit,
    Cmd::NewAlarm,
    Cmd::NewTemplate,
    Cmd::SetDefaultTemplate,
    Cmd::Cut,
    Cmd::Copy,
    Cmd::Paste,
    Cmd::Delete,
    Cmd::Rename,
    Cmd::Properties,
    Cmd::Find,
    Cmd::FindNext,
    Cmd::SelectAll,
    Cmd::Test,
    Cmd::SkipEvent,
    Cmd::CancelSnooze,
    Cmd::ByName,
    Cmd::ByOffset,
    Cmd::ByDate,
    Cmd::BySnooze,
    Cmd::ByEvents,
    Cmd::Toolbar,
    Cmd::StatusBar,
    Cmd::Log,
    Cmd::NextPane,
    Cmd::Options,
    Cmd::Workdays,
    Cmd::StartAtLogin,
    Cmd::WebSite,
    Cmd::About,
    Cmd::Undo,
    Cmd::Open,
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

QAction* CMainFrame::MakeAction(int id) {
    QAction* action = ContextMenus::MakeCommandAction(id, *this, this);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setShortcutContext(Qt::WindowShortcut);
    // The tray menu shows no keys; the menu bar does.
    action->setShortcutVisibleInContextMenu(false);
    action->setIcon(DrawnIcons::ForCommand(id));
    action->setIconVisibleInMenu(false);
    return action;
}

void CMainFrame::CreateActions() {
    for (const int id : kCommands)
        m_actions[id] = MakeAction(id);
    // The view-by commands show one radio mark among them.
    auto* viewBy = new QActionGroup(this);
    for (const int id : {Cmd::ByName, Cmd::ByOffset, Cmd::ByDate, Cmd::BySnooze, Cmd::ByEvents})
        viewBy->addAction(m_actions.at(id));
    // Undo has no menu item; its key stays, disabled, as the accelerator table has it.
    addAction(m_actions[Cmd::Undo]);
}

QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* CMainFrame::AddNewAlarmUsing(QMenu* parent) {
    QMenu* popup = parent->addMenu(QStringLiteral("New Alarm &Using"));
    popup->setObjectName(QStringLiteral("newAlarmUsing"));
    // Rebuilt as its parent opens: a disabled popup would never open to rebuild itself.
    connect(parent, &QMenu::aboutToShow, this,
            [this, popup] { ContextMenus::FillNewAlarmUsing(*popup, m_doc, *this); });
    ContextMenus::FillNewAlarmUsing(*popup, m_doc, *this);
    return popup;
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
                     Cmd::RecentFile, 0, Cmd::Pause, Cmd::Resume, 0, Cmd::Hide, Cmd::Exit});
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { FillRecentFiles(m_fileMenu); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    add(edit, {Cmd::NewAlarm});
    AddNewAlarmUsing(edit);
    add(edit, {0, Cmd::NewTemplate, Cmd::SetDefaultTemplate, 0, Cmd::Cut, Cmd::Copy, Cmd::Paste, 0,
               Cmd::Delete, Cmd::Rename, Cmd::Properties, 0, Cmd::Find, Cmd::FindNext, Cmd::SelectAll, 0,
               Cmd::Test, Cmd::SkipEvent, Cmd::CancelSnooze});

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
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
    // No parent: the hidden frame is disabled, and a menu that is its child would be
    // disabled with it, so a right click on the icon would open nothing.
    m_trayMenu = new QMenu;
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    // A name for the pop-up's window, so the desktop (and a test) can tell it apart.
    m_trayMenu->setWindowTitle(QStringLiteral("Belvane tray menu"));
    const auto add = [this](std::initializer_list<int> ids) {
        for (const int id : ids) {
            if (id == 0)
                m_trayMenu->addSeparator();
            else
                m_trayMenu->addAction(m_actions.at(id));
        }
    };
    add({Cmd::Open, 0, Cmd::NewAlarm});
    AddNewAlarmUsing(m_trayMenu);
    add({0, Cmd::NewTemplate, 0, Cmd::Pause, Cmd::Resume, 0, Cmd::WebSite, Cmd::About, 0, Cmd::Exit});
    m_trayMenu->setDefaultAction(m_actions.at(Cmd::NewAlarm));
    connect(m_trayMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    return m_trayMenu;
}

void CMainFrame::FillRecentFiles(QMenu* file) {
    for (QAction* action : m_recentActions)
        delete action;
    m_recentActions.clear();
    QAction* anchor = m_actions.at(Cmd::RecentFile);
    const std::vector<std::string> files =
        m_app.recentFiles ? m_app.recentFiles() : std::vector<std::string>{};
    anchor->setVisible(files.empty());
    for (std::size_t i = 0; i < files.size() && i < 10; ++i) {
        const int id = Cmd::RecentFile + static_cast<int>(i);
        auto* action = new QAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(MenuPath(files[i])), file);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        file->insertAction(anchor, action);
        m_recentActions.push_back(action);
    }
}

CommandState CMainFrame::QueryFrameCommand(int id) const {
    const auto handled = [](bool enabled, bool checked = false) {
        return CommandState{true, enabled, checked};
    };
    switch (id) {
    case Cmd::Workdays:
    case Cmd::Hide:
    case Cmd::WebSite:
    case Cmd::NextPane:
    case Cmd::Exit:
    case Cmd::About:
    case Cmd::Open:
        return handled(true);
    case Cmd::Pause:
        return handled(!m_doc.IsPaused());
    case Cmd::Resume:
        return handled(m_doc.IsPaused());
    case Cmd::Log:
        return handled(m_log.HasText(), m_logDialog && m_logDialog->isVisible());
    case Cmd::Toolbar:
        return handled(true, m_toolBar->isVisible());
    case Cmd::StatusBar:
        return handled(true, statusBar()->isVisible());
    case Cmd::Undo:
        return handled(false);
    default:
        return {};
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
    case Cmd::Workdays:
        // Modal to the main window, as About is; the dialog saves the document after OK.
        CWorkdaysDlg::Edit(m_doc, m_context.prompter, isVisible() ? this : nullptr);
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
        // Modal to the main window only: an event window that comes meanwhile stays usable.
        about.setWindowModality(Qt::WindowModal);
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

CommandState CMainFrame::QueryCommand(int id) {
    if (!m_ready) return {};
    CommandState state = ActivePane()->QueryCommand(id);
    if (!state.handled) state = QueryFrameCommand(id);
    if (!state.handled && m_app.query) state = m_app.query(id);
    return state;
}

bool CMainFrame::ExecuteCommand(int id) {
    OnCommand(id);
    return true;
}

void CMainFrame::OnCommand(int id) {
    // Before the first file is open (a start may be asking which) the tray
    // icon only shows that the program runs: there is nothing to act on yet.
    if (!m_hasDocument) {
        Brask::LogPrintf("CMainFrame: command %d before the first file is open: ignored.", id);
        return;
    }
    IAlarmPane* pane = ActivePane();
    if (pane->QueryCommand(id).handled) {
        // A disabled command (a key of a greyed item) does nothing there.
        pane->ExecuteCommand(id);
    } else if (!HandleFrameCommand(id) && !(m_app.handle && m_app.handle(id))) {
        Brask::LogPrintf("CMainFrame: no handler for command %d.", id);
    }
    UpdateCommandStates();
}

void CMainFrame::UpdateTitle() {
    const std::string& path = m_doc.GetPathName();
    const QString name =
        path.empty() ? QStringLiteral("Untitled") : QFileInfo(QString::fromStdString(path)).fileName();
    setWindowTitle(name + QStringLiteral(" - Belvane"));
}

void CMainFrame::UpdateCommandStates() {
    if (!m_ready) return;
    UpdateTitle();
    for (const auto& [id, action] : m_actions)
        if (id != Cmd::RecentFile) ContextMenus::UpdateCommandAction(*action, *this);
    m_actions.at(Cmd::RecentFile)->setEnabled(false);
}
