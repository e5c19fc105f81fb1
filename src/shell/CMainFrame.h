#pragma once
// The main window: menu bar, toolbar, status bar with the date and time, the
// splitter with the template pane left and the alarm pane right, and the
// tray icon. It routes commands to the active pane first, then handles its
// own and hands file and program commands to the application; the menu bar,
// the toolbar and the tray menu share one action per command. Closing it
// only hides it; File > Exit ends the program. It also turns the system's
// events (clock change, sleep, resume, session end) into calls on the document.

#include "AlarmPane.h"
#include "TrayIcon.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAlarm;
class CAlarmDoc;
class CLogDialog;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class StatusClock;
struct LegacyDocument;
namespace Orrin {
class LogWindow;
}
namespace Brask {
class SettingsStore;
}

class CMainFrame final : public QMainWindow, public ICommandTarget {
    Q_OBJECT
public:
    // Commands the application handles (file commands, Exit's checks...) and their state.
    struct AppCommands {
        std::function<bool(int id)> handle;
        std::function<CommandState(int id)> query;
        std::function<std::vector<std::string>()> recentFiles;
    };

    CMainFrame(const PaneContext& context, IAlarmPaneFactory& panes, Orrin::LogWindow& log,
               Brask::SettingsStore& store, AppCommands app, bool* shuttingDown);
    ~CMainFrame() override;

    IAlarmPane* TemplatePane() const { return m_templates.get(); }
    IAlarmPane* AlarmPane() const { return m_alarms.get(); }
    IAlarmPane* ActivePane() const;
    Orrin::TrayIcon& Tray() { return m_tray; }
    QAction* Action(int id) const;
    QMenu* TrayMenu() const { return m_trayMenu; }

    void InitialUpdate();
    // The first window (no size stored yet): wide enough for the template
    // pane and every column of the alarm list, within the screen's width.
    void SizeFirstWindow(int screenWidth);
    static constexpr int kSmallScreenWidth = 1024;
    static constexpr int kLeastTemplatePane = 100;
    void UpdatePanes(int hint, CAlarm* alarm);
    // The column layout of an older file, after it was opened.
    void ApplyLegacyViewState(const LegacyDocument& legacy);
    // The event timer's wait ended or an event window closed.
    void OnDelayDone();
    // "Edit This Alarm" from an event window: the alarm list opens its properties.
    void EditThisAlarm(CAlarm& alarm);
    void UpdateTray(const CAlarm* next);
    void ShowAlarmBalloon(const CAlarm& alarm);
    void ShowWelcomeBalloon();
    // Command Open: shown, enabled, restored, in front. Hide: disabled and hidden.
    void OpenWindow();
    void HideWindow();
    void UpdateCommandStates();
    bool IsStatusClockTicking() const;

    // The routing of a command: the active pane, the frame, the application.
    CommandState QueryCommand(int id) override;
    bool ExecuteCommand(int id) override;

public slots:
    void OnCommand(int id);
    void OnTimeChange();
    void OnComputerSleeping();
    void OnComputerResumed();
    // canAsk false: the system ends the program now (a termination signal).
    bool OnQueryEndSession(bool canAsk = true);
    void OnEndSession(bool ending);
    // Exit: the document's checks, then the program ends. False when refused.
    bool OnExit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives up the hidden window's native window and its paint buffer.
    void ReleaseNativeWindow();
    // CMainFrameCommands.cpp
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    QMenu* CreateTrayMenu();
    QMenu* AddNewAlarmUsing(QMenu* parent);
    void FillRecentFiles(QMenu* file);
    QAction* MakeAction(int id);
    CommandState QueryFrameCommand(int id) const;
    bool HandleFrameCommand(int id);
    void UpdateTitle();

    // CMainFrame.cpp
    void CreateClient();
    void CreateStatusBar();
    void SavePaneWidths();
    void SaveFrameState();
    void ToggleLog();
    void NextPane();

    CAlarmDoc& m_doc;
    PaneContext m_context;
    Orrin::LogWindow& m_log;
    Brask::SettingsStore& m_store;
    AppCommands m_app;
    bool* m_shuttingDown;

    std::unique_ptr<IAlarmPane> m_templates;
    std::unique_ptr<IAlarmPane> m_alarms;
    IAlarmPane* m_lastActive = nullptr;
    QSplitter* m_splitter = nullptr;
    std::array<int, 2> m_paneWidths{200, 500};
    QToolBar* m_toolBar = nullptr;
    QLabel* m_datePane = nullptr;
    QLabel* m_timePane = nullptr;
    StatusClock* m_clock = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    std::map<int, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
    QPointer<CLogDialog> m_logDialog;
    Orrin::TrayIcon m_tray;
    QMetaObject::Connection m_focusWatch;
    bool m_ready = false; // the bars exist: commands may be asked about
    bool m_exiting = false;
    bool m_firstWindow = false; // no size of the user's stored yet
    bool m_hasDocument = false; // the first file is open: commands have something to act on
};
