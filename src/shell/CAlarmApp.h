#pragma once
// The application: start-up (InitInstance) and shutdown (ExitInstance), the
// one document with its frame, tray icon and event timer, the file commands,
// the hand-over between instances, the login autostart entry, and the
// system's sleep, resume and session-end events.

#include "CMyCommandLineInfo.h"
#include "DocumentUi.h"
#include "LogWindow.h"
#include "CMail.h"
#include "CMailSMTP.h"
#include "EventActivities.h"
#include "AlarmScript.h"
#include "InstanceChannel.h"
#include "SettingsStore.h"

#include <QObject>

class DBusService;
class FileWatcher;

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAlarm;
class CAlarmDoc;
class CDocumentUi;
class CMainFrame;
class CRecentFileList;
class AlarmViewPaneFactory;
class ActionApprovals;
class ActionGate;
class QSocketNotifier;
class CEventDlgFactory;
class IMessageSink;
struct CommandState;
namespace Brask {
class InstanceServer;
class LogindSleepMonitor;
class SessionWatcher;
class TimeZoneWatcher;
class WallClockTimer;
struct HandOverRequest;
} // namespace Brask
namespace Orrin {
class QtPrompter;
}

class CAlarmApp final : public QObject {
    Q_OBJECT
public:
    CAlarmApp();
    ~CAlarmApp() override;

    // False to end at once; ExitCode() then says how.
    bool InitInstance(const std::vector<std::string>& args);
    int ExitInstance(int loopResult);
    int ExitCode() const { return m_exitCode; }
    // The welcome balloon, when the program has not run before (after the tray had a moment to appear).
    void ShowWelcomeIfFirstRun();

    CMainFrame* Frame() const { return m_frame.get(); }
    CAlarmDoc* Document() const { return m_doc.get(); }
    Orrin::LogWindow& GetLogWindow() { return m_logWindow; }
    bool IsShuttingDown() const { return m_bShuttingDown; }

public slots:
    // The event timer's restart through the alarm view's delay-done handling;
    // held back while a restart is under way or a question of the document's
    // work is open (other dialogs, such as About, hold nothing back).
    void RestartDelayer();
    // The same, always from the event loop (the closing of an event window).
    void PostRestartDelayer();
    // What a change of the clock or of the time zone does (Brask::TimeZoneWatcher::changed connects here).
    void OnTimeChange();
    // Options changed (the Options sheet): the document, the event windows and
    // the lists take them at once.
    void ApplyOptions(const Brask::Options& options);
    // Setup > Options: the Options sheet, then what it changed applied.
    void OnOptions();
    static DocumentSettings DocumentSettingsFrom(const Brask::Options& options);

    // belvane-cli's request (it reaches every running instance); nothing when
    // this instance does not have its file or cannot read the request.
    std::optional<Brask::ScriptReply> RunScript(const Brask::ScriptRequest& request);

private:
    bool CreateDocumentAndFrame();
    bool ProcessShellCommand();
    // A file that failed at start-up on its own account stops being the one to open.
    void ForgetStartupFile(const std::string& path);
    void StartSystemEvents();
    void SyncAutostart();
    // The SMTP settings and the mail sender the options choose.
    void SelectMail(const Brask::Options& options);
    // Reads the SMTP password into the options and the mail configuration,
    // at the first mail or opening of the Options sheet.
    void LoadPasswordOnce();
    // How long the exit waits for mails still on their way, and then for
    // the cancelled ones to end.
    static constexpr int kMailAtExitWaitMs = 5000;
    static constexpr int kMailCancelWaitMs = 1000;
    // A hand-over that comes while a question is open tries again this much later.
    static constexpr int kHandOverRetryMs = 200;
    // How long a start whose file another instance claims asks that instance
    // to take it over, and how often.
    static constexpr int kClaimWaitMs = 15000;
    static constexpr unsigned long kClaimRetryMs = 100;
    // Claims the file for this instance; false (this start ends) when another
    // instance holds it and took it over, or never answered.
    bool ClaimOrHandOver(const std::string& path);
    // The claim follows the document: its file, or none for an untitled one.
    void SyncClaim();
    void OnTimerReadable();
    bool HoldRestart() const;
    // CAlarmAppSheet.cpp: the alarm property sheet of the list views' commands and the event window's Edit.
    bool EditProperties(CAlarm& alarm, QWidget* parent);
    void ShowStartupWindow(bool chosenByUser);
    std::string ExecutablePath() const;

    // CAlarmAppFile.cpp: the file commands and the hand-over.
    bool OnAppCommand(int id);
    CommandState QueryAppCommand(int id) const;
    void OnFileNew();
    void OnFileOpen();
    [[nodiscard]] bool OpenFile(const std::string& path);
    void OnFileSave();
    void OnFileSaveAs();
    bool DecideHandOver(const Brask::HandOverRequest& request);
    void PerformHandOver(const Brask::HandOverRequest& request);
    // A script's edit (belvane-cli, D-Bus) on the document, then saved.
    AlarmEdits::Outcome ApplyEdit(const AlarmScript::Run& edit);
    // On the session bus once the program has started (it costs the start nothing).
    void StartDBusService();
    // Watches the open file for changes by other programs, and reloads it.
    void StartFileWatcher();
    void ReloadChangedFile();
    bool HasOpenEventWindow() const;
    // Asked before a save over a change another program made that is not taken in yet: true to save.
    bool KeepOwnOverChange(const std::string& path);
    // The lists show the new document and start its timer; an older file also brings its column layout.
    void AfterNewDocument(const std::string& openedPath = {});

    CMyCommandLineInfo m_cmdInfo;
    Orrin::LogWindow m_logWindow;
    bool m_bShuttingDown = false;
    int m_nFirstShow = 1;
    int m_exitCode = 0;
    bool m_initialised = false;
    bool m_started = false; // InitInstance is done: hand-overs may be carried out
    bool m_listening = false;
    bool m_messageBoxBeep = true;
    bool m_inRestart = false;
    bool m_restartPending = false;
    int m_sheetsOpen = 0; // the alarm property sheet is open: the alarms wait, as for a question

    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<Brask::ISecretStore> m_fileSecrets;
    std::unique_ptr<Brask::ISecretStore> m_secrets;
    std::unique_ptr<Brask::SettingsStore> m_store;
    Brask::Options m_options;
    bool m_passwordLoaded = false;
    std::unique_ptr<CRecentFileList> m_recent;
    std::unique_ptr<Orrin::QtPrompter> m_prompter;
    std::unique_ptr<Brask::WallClockTimer> m_timer;
    QSocketNotifier* m_timerNotifier = nullptr;
    std::unique_ptr<IMessageSink> m_eventMessages;
    // The activities' facilities the event windows share.
    Orrin::CMailSelection m_mail;
    EventActivities::DesktopSound m_sound;
    EventActivities::DesktopLauncher m_launcher;
    std::unique_ptr<EventActivities::SenderMail> m_mailSender;
    // What the user approved alarms to run and send; the event windows ask about the rest.
    std::unique_ptr<ActionApprovals> m_approvals;
    std::unique_ptr<ActionGate> m_gate;
    std::unique_ptr<CEventDlgFactory> m_windows;
    std::unique_ptr<CDocumentUi> m_ui;
    std::unique_ptr<CAlarmDoc> m_doc;
    std::unique_ptr<AlarmViewPaneFactory> m_panes;
    std::unique_ptr<CMainFrame> m_frame;
    Brask::InstanceServer* m_instances = nullptr;
    DBusService* m_dbus = nullptr;
    FileWatcher* m_watcher = nullptr;
    bool m_reloadPending = false;
    static constexpr int kReloadRetryMs = 1000;
    Brask::FileClaim m_claim;
    Brask::LogindSleepMonitor* m_sleep = nullptr;
    Brask::TimeZoneWatcher* m_zone = nullptr;
    Brask::SessionWatcher* m_session = nullptr;
};
