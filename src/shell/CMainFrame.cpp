#include "CMainFrame.h"

#include "CAlarmDoc.h"
#include "CLogDialog.h"
#include "CommandIds.h"
#include "DrawnIcons.h"
#include "LogWindow.h"
#include "MyLog.h"
#include "SettingsStore.h"
#include "StatusClock.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

CMainFrame::CMainFrame(const PaneContext& context, IAlarmPaneFactory& panes, Orrin::LogWindow& log,
                       Brask::SettingsStore& store, AppCommands app, bool* shuttingDown)
    : m_doc(context.doc), m_context(context), m_log(log), m_store(store),
      m_app(std::move(app)), m_shuttingDown(shuttingDown) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("Belvane"));
    // The icon comes first, before a file is open (a start may first ask for
    // one) and before the window is built: it tells that the program runs.
    m_tray.Add(191, Cmd::NewAlarm, Cmd::Open, nullptr);
    UpdateTray(m_doc.FindNextAlarm());
    // The panes keep their column layout in the settings; their context menus come back to the frame.
    m_context.settings = &store;
    m_context.commands = this;
    m_templates = panes.CreateTemplatePane(m_context, this);
    m_alarms = panes.CreateAlarmPane(m_context, this);
    for (IAlarmPane* pane : {m_templates.get(), m_alarms.get()})
        pane->SetStateChanged([this] { UpdateCommandStates(); });
    m_lastActive = m_alarms.get();

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateClient();
    m_ready = true;
    // The alarm pane is the active one, and has the focus when the window first shows.
    m_alarms->Widget()->setFocus(Qt::OtherFocusReason);

    // The user's size when there is one; the first window is sized again
    // when it first shows, once the lists know their columns.
    m_firstWindow = !restoreGeometry(m_store.GetFrameGeometry());
    if (m_firstWindow) resize(m_paneWidths[0] + m_paneWidths[1] + 16, 460);
    restoreState(m_store.GetFrameBars());

    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (IAlarmPane* pane : {m_templates.get(), m_alarms.get()})
            if (now && pane->Widget()->isAncestorOf(now)) m_lastActive = pane;
        for (IAlarmPane* pane : {m_templates.get(), m_alarms.get()})
            if (now == pane->Widget()) m_lastActive = pane;
        UpdateCommandStates();
    });

    m_tray.SetMenu(CreateTrayMenu());
    connect(&m_tray, &Orrin::TrayIcon::command, this, &CMainFrame::OnCommand);
    connect(&m_tray, &Orrin::TrayIcon::balloonClicked, this, [this](int iconId) {
        if (iconId == 191 && !m_store.GetRunBefore()) m_store.SetRunBefore(true);
    });
    m_log.SetDirtyNotify([this](bool) {
        QMetaObject::invokeMethod(
            this, [this] { UpdateTray(m_doc.FindNextAlarm()); }, Qt::QueuedConnection);
    });
    m_log.SetChangedNotify([this] {
        if (m_logDialog && m_logDialog->isVisible()) m_logDialog->Refresh();
    });
    // Paste follows the clipboard, whoever changes it, while the window shows
    // the toolbar (queued: after the clipboard's old answer has been forgotten).
    connect(
        QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        [this] {
            if (isVisible()) UpdateCommandStates();
        },
        Qt::QueuedConnection);
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    m_log.SetDirtyNotify(nullptr);
    m_log.SetChangedNotify(nullptr);
    // The panes go before the frame's widgets: nothing may ask them about commands on the way.
    disconnect(m_focusWatch);
    m_ready = false;
    for (IAlarmPane* pane : {m_templates.get(), m_alarms.get()})
        pane->SetStateChanged(nullptr);
    m_lastActive = nullptr;
    m_alarms.reset();
    m_templates.reset();
    delete m_trayMenu;
}

void CMainFrame::CreateClient() {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("paneSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_templates->Widget());
    m_splitter->addWidget(m_alarms->Widget());
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    const int left = m_store.GetPaneWidth(0);
    const int right = m_store.GetPaneWidth(1);
    m_paneWidths = {left > 0 ? left : 200, right > 0 ? right : 500};
    m_splitter->setSizes({m_paneWidths[0], m_paneWidths[1]});
    connect(m_splitter, &QSplitter::splitterMoved, this, &CMainFrame::SavePaneWidths);
    setCentralWidget(m_splitter);
}

void CMainFrame::CreateStatusBar() {
    m_datePane = new QLabel(this);
    m_datePane->setObjectName(QStringLiteral("datePane"));
    m_timePane = new QLabel(this);
    m_timePane->setObjectName(QStringLiteral("timePane"));
    for (QLabel* pane : {m_datePane, m_timePane}) {
        pane->setContentsMargins(6, 0, 6, 0);
        statusBar()->addPermanentWidget(pane);
    }
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    m_clock = new StatusClock(m_datePane, m_timePane, this);
}

bool CMainFrame::IsStatusClockTicking() const {
    return m_clock->IsTicking();
}

void CMainFrame::SavePaneWidths() {
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 2 || !isVisible()) return;
    m_store.SetPaneWidths(sizes[0], sizes[1]);
}

void CMainFrame::SaveFrameState() {
    // The placement is kept, never the visibility: a restart shows the window only when asked to.
    // A window never shown has no size of the user's: the first show sizes it to its columns.
    m_store.SetFrameState(m_firstWindow ? QByteArray() : saveGeometry(), saveState());
    m_store.Flush();
}

IAlarmPane* CMainFrame::ActivePane() const {
    return m_lastActive ? m_lastActive : m_alarms.get();
}

void CMainFrame::InitialUpdate() {
    m_hasDocument = true;
    m_templates->OnInitialUpdate();
    m_alarms->OnInitialUpdate();
    UpdateCommandStates();
}

void CMainFrame::SizeFirstWindow(int screenWidth) {
    // The window's borders are not known before it is shown: room for them.
    const int borders = frameGeometry().width() > width() ? frameGeometry().width() - width() : 16;
    const int room = screenWidth - borders - m_paneWidths[0] - m_splitter->handleWidth();
    // Every column of the alarm list in view with its whole header: narrower
    // columns where the screen is too narrow for them, and when even their
    // headers need more, a narrower template pane.
    m_alarms->FitColumnsInto(room);
    const int alarms = m_alarms->FullWidth();
    const int templates =
        std::max(kLeastTemplatePane, std::min(m_paneWidths[0], m_paneWidths[0] + room - alarms));
    resize(templates + m_splitter->handleWidth() + alarms, height());
    m_splitter->setSizes({templates, alarms});
}

void CMainFrame::UpdatePanes(int hint, CAlarm* alarm) {
    // For Hint::kRemove the pane that lists the alarm deletes it; the other one only compares the pointer.
    m_templates->OnUpdate(hint, alarm);
    m_alarms->OnUpdate(hint, alarm);
}

void CMainFrame::ApplyLegacyViewState(const LegacyDocument& legacy) {
    m_templates->ApplyLegacyViewState(legacy);
    m_alarms->ApplyLegacyViewState(legacy);
}

void CMainFrame::OnDelayDone() {
    // Both views handle it alike; the alarm view is the one the timer knows.
    m_alarms->OnDelayDone();
}

void CMainFrame::EditThisAlarm(CAlarm& alarm) {
    // The document's alarm list answers, as it is the window the event windows notify.
    m_alarms->EditThisAlarm(alarm);
}

void CMainFrame::OpenWindow() {
    setEnabled(true);
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    // A disabled (hidden) frame takes no focus: the active pane gets it now, or
    // the template list, first in the focus chain, would take it and its commands.
    if (m_lastActive) m_lastActive->Widget()->setFocus(Qt::ActiveWindowFocusReason);
}

void CMainFrame::HideWindow() {
    if (!m_tray.HostAvailable()) {
        // Hidden without a tray icon there would be no way back: the taskbar keeps one.
        showMinimized();
        return;
    }
    setEnabled(false);
    hide();
    // Once hidden (not from within the close event of its own window), the
    // window gives up its native window and with it the image of the whole
    // window it paints into (shared with the X server): a program that lives
    // in the tray needs neither. Showing it makes them anew.
    QTimer::singleShot(0, this, &CMainFrame::ReleaseNativeWindow);
}

void CMainFrame::ReleaseNativeWindow() {
    if (isVisible() || !testAttribute(Qt::WA_WState_Created)) return;
    // A new native window would forget that the window manager maximized it,
    // and the size to restore it to.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    // A window of its own still shown (the log) keeps it as its owner.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible()) continue;
        for (QWidget* up = window->parentWidget(); up; up = up->parentWidget())
            if (up == this) return;
    }
    destroy();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // An ending session closes the windows on its way out (the session
    // manager's "die"): the frame must not stand in its way.
    if (m_exiting || (m_shuttingDown && *m_shuttingDown)) {
        event->accept();
        return;
    }
    // The close box and Alt+F4 only hide: the program lives on in the tray.
    event->ignore();
    HideWindow();
}

void CMainFrame::showEvent(QShowEvent* event) {
    // The first time it shows: the lists have their columns and an older file's layout by now.
    if (m_firstWindow && m_hasDocument && !event->spontaneous()) {
        m_firstWindow = false;
        const QScreen* on = screen();
        SizeFirstWindow(on ? on->availableGeometry().width() : kSmallScreenWidth);
    }
    QMainWindow::showEvent(event);
    m_clock->Start();
    UpdateCommandStates();
}

void CMainFrame::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    m_clock->Stop();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LocaleChange) return;
    // New date and time formats: the panes and the tip show them at once.
    Brask::LogPrintf("CMainFrame::OnSettingChange(%#x, nullptr)", 0u);
    if (m_clock->IsTicking()) m_clock->Tick();
    if (m_ready) UpdateTray(m_doc.FindNextAlarm());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    SavePaneWidths();
}

void CMainFrame::ToggleLog() {
    if (m_logDialog && m_logDialog->isVisible()) {
        m_logDialog->hide();
        return;
    }
    if (!m_logDialog) m_logDialog = new CLogDialog(m_log, this);
    m_logDialog->show();
    m_logDialog->raise();
    m_logDialog->activateWindow();
}

void CMainFrame::NextPane() {
    IAlarmPane* next = ActivePane() == m_alarms.get() ? m_templates.get() : m_alarms.get();
    m_lastActive = next;
    next->Widget()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::OnTimeChange() {
    Brask::LogInOut scope("CMainFrame::OnTimeChange");
    Brask::LogPrintf("\tCMainFrame::OnTimeChange(): Restarting delayer");
    m_doc.RestartDelayer();
    Brask::LogPrintf("\tCMainFrame::OnTimeChange(): Delayer started");
}

void CMainFrame::OnComputerSleeping() {
    Brask::LogInOut scope("CMainFrame::OnPowerBroadcast");
    Brask::LogPrintf("\tCMainFrame::OnPowerBroadcast(PBT_APMSUSPEND): Suspending power...");
    m_doc.ComputerSleeping();
    Brask::LogPrintf("Delay thread stopped.");
}

void CMainFrame::OnComputerResumed() {
    Brask::LogInOut scope("CMainFrame::OnPowerBroadcast");
    Brask::LogPrintf("\tCMainFrame::OnPowerBroadcast(PBT_APMRESUMEAUTOMATIC): Resuming power...");
    m_doc.ComputerRunning();
}

bool CMainFrame::OnQueryEndSession(bool canAsk) {
    Brask::LogInOut scope("CMainFrame::OnQueryEndSession");
    if (m_shuttingDown) *m_shuttingDown = true;
    const bool canEnd = m_doc.QueryEndSession(canAsk);
    // Refused: the session goes on, and so does the usual close box.
    if (!canEnd && m_shuttingDown) *m_shuttingDown = false;
    return canEnd;
}

void CMainFrame::OnEndSession(bool ending) {
    Brask::LogInOut scope("CMainFrame::OnEndSession");
    if (ending)
        SaveFrameState();
    else if (m_shuttingDown)
        *m_shuttingDown = false;
    m_doc.EndSession(ending);
    if (ending) m_doc.OnCloseDocument();
}

bool CMainFrame::OnExit() {
    SaveFrameState();
    if (!m_doc.SaveModified()) return false;
    m_doc.OnCloseDocument();
    m_exiting = true;
    m_tray.Delete();
    close();
    QApplication::quit();
    return true;
}
