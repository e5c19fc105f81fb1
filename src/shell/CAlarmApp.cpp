// Start-up and shutdown of the program.
//
// The command line is read first, before anything else: a start that another
// running instance takes over (the same file, or no file at all) ends there,
// without touching the log file or the settings of the instance that runs.
// A start that stays claims its file and listens for later starts before it
// reads a setting or asks a question, so that two starts at once, or one
// while the other asks, never both keep the same file.

#include "CAlarmApp.h"

#include "ActionGate.h"
#include "AlarmViewPanes.h"
#include "CAboutDialog.h"
#include "CAlarmDoc.h"
#include "CDocumentUi.h"
#include "CEventDlgFactory.h"
#include "CMailSendJob.h"
#include "CMainFrame.h"
#include "CRecentFileList.h"
#include "DesktopIntegration.h"
#include "InitialFile.h"
#include "InstanceChannel.h"
#include "InstanceServer.h"
#include "MailLoader.h"
#include "MiniDumper.h"
#include "MyLog.h"
#include "QtPrompter.h"
#include "ShellLog.h"
#include "SystemEvents.h"
#include "TimeZoneWatcher.h"
#include "WallClockTimer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {
constexpr int kTrayGraceMs = 3000;
} // namespace

CAlarmApp::CAlarmApp()
    : m_mail([] { return std::make_shared<Orrin::CMailSMTP>(Orrin::MailLoader::ProgramSource()); }) {}

CAlarmApp::~CAlarmApp() {
    // The frame and the panes refer to the document: they go first.
    m_frame.reset();
    m_doc.reset();
}

std::string CAlarmApp::ExecutablePath() const {
    return QCoreApplication::applicationFilePath().toStdString();
}

bool CAlarmApp::InitInstance(const std::vector<std::string>& args) {
    m_cmdInfo.Parse(args, QDir::currentPath().toStdString());
    if (m_cmdInfo.m_bHelp || m_cmdInfo.m_bVersion) {
        std::fputs(m_cmdInfo.m_bHelp ? CMyCommandLineInfo::Usage() : "", stdout);
        if (m_cmdInfo.m_bVersion) std::printf("Belvane %s\n", ProductInfo::Version());
        return false;
    }
    const bool registering = m_cmdInfo.m_nShellCommand == CMyCommandLineInfo::AppRegister ||
                             m_cmdInfo.m_nShellCommand == CMyCommandLineInfo::AppUnregister;
    if (!registering) {
        Brask::HandOverRequest request;
        if (m_cmdInfo.m_nShellCommand == CMyCommandLineInfo::FileOpen)
            request = {true, m_cmdInfo.m_strFileName};
        request.pause = m_cmdInfo.m_bPause;
        if (Brask::HandOverToRunningInstance(request)) return false;
        if (request.open && !ClaimOrHandOver(request.path)) return false;
        m_instances = new Brask::InstanceServer([this](const auto& r) { return DecideHandOver(r); },
                                                [this](const auto& r) { PerformHandOver(r); }, this);
        m_instances->SetScriptHandler([this](const auto& r) { return RunScript(r); });
        // Without it a second start opens a second program instead of handing over (Listen logged why).
        m_listening = m_instances->Listen();
    }

    std::string dumpError;
    const bool dumper = Brask::MiniDumper::Install("Alarm", &dumpError);
    Brask::ConfigureFileLog(m_cmdInfo.m_bLog, ProductInfo::Version());
    Brask::LogInOut scope("CAlarmApp::InitInstance");
    if (!dumper) Brask::LogPrintf("No crash report: %s", dumpError.c_str());
    if (!registering && !m_listening) Brask::LogPrintf("Hand-over: later starts cannot reach this instance.");
    for (const std::string& unknown : m_cmdInfo.m_unknown)
        Brask::LogPrintf("\tUnknown switch '%s' ignored.", unknown.c_str());

    m_settings = Brask::SettingsStore::OpenUserSettings();
    m_fileSecrets = std::make_unique<Brask::FileSecretStore>(Brask::SettingsStore::PasswordFilePath());
    m_secrets = std::make_unique<Brask::KeychainSecretStore>(*m_fileSecrets);
    m_store = std::make_unique<Brask::SettingsStore>(*m_settings, *m_secrets);
    m_prompter = std::make_unique<Orrin::QtPrompter>();
    m_store->RunUpgrades([this] {
        m_prompter->Message(
            {20039,
             "Outlook is specified as the e-mail method. Belvane support for Outlook is being "
             "phased out, so please select SMTP instead.",
             MessageIcon::Warning},
            true);
    });

    m_recent = std::make_unique<CRecentFileList>(*m_store);
    for (int n = 1; n <= CRecentFileList::kSize; ++n)
        Brask::LogPrintf("Registry MRU %s = \"%s\"", ("File" + std::to_string(n)).c_str(),
                         m_recent->StoredValue(n).c_str());
    m_recent->ReadList();

    // The password at its first need (LoadPasswordOnce): reading it may wait
    // for the desktop's secret service, and loads the module that talks to it.
    m_options = m_store->Load(Brask::SettingsStore::Passwords::Later);
    m_messageBoxBeep = m_options.messageBoxBeep;
    const bool show = m_options.displayMainWindowOnStartup || m_cmdInfo.m_bShow;
    Brask::LogPrintf("CAlarmApp::InitInstance(): Main window %s shown.", show ? "will be" : "will not be");

    m_nFirstShow = show ? 1 : 0;
    m_initialised = true;

    if (registering) {
        Brask::LogPrintf("%s", m_cmdInfo.ShellCommandLogLine().c_str());
        Brask::DesktopIntegration desktop(Brask::XdgFolders::FromEnvironment(), ExecutablePath());
        std::string error;
        const bool done = m_cmdInfo.m_nShellCommand == CMyCommandLineInfo::AppRegister
                              ? desktop.Register(&error)
                              : desktop.Unregister(&error);
        if (!done) std::fprintf(stderr, "belvane: %s\n", error.c_str());
        m_exitCode = done ? 0 : 1;
        Brask::LogPrintf("AppRegister/AppUnregister is finished. Exiting...");
        return false;
    }

    if (!CreateDocumentAndFrame()) return false;
    SelectMail(m_options);
    // After the frame: its tray icon shows that the program runs while the user chooses a file.
    const InitialFileFacts facts{m_store->GetRunBefore(), m_options.openLastFile, m_store->GetMruFile(),
                                 m_recent->First(), UserDocumentsFolder()};
    const bool chosenByUser = HandleInitialFile(m_cmdInfo, facts, *m_prompter);
    // The file chosen now (the last one used, say) may be another instance's by now.
    if (m_cmdInfo.m_nShellCommand == CMyCommandLineInfo::FileOpen && !ClaimOrHandOver(m_cmdInfo.m_strFileName))
        return false;
    Brask::LogPrintf("%s", m_cmdInfo.ShellCommandLogLine().c_str());
    if (!ProcessShellCommand()) return false;
    SyncClaim();
    SyncAutostart();
    StartSystemEvents();
    ShowStartupWindow(chosenByUser);
    m_started = true;
    QTimer::singleShot(0, this, [this] {
        StartFileWatcher();
        StartDBusService();
    });
    return true;
}

bool CAlarmApp::ClaimOrHandOver(const std::string& path) {
    switch (m_claim.Claim(path)) {
    case Brask::FileClaim::Result::Taken:
        return true;
    case Brask::FileClaim::Result::Unavailable:
        return true; // one file in one instance cannot be kept; logged
    case Brask::FileClaim::Result::HeldElsewhere:
        break;
    }
    // The holder may have started a moment ago and not listen yet, or it may
    // end meanwhile and leave the file to this start.
    Brask::HandOverRequest request{true, path, m_cmdInfo.m_bPause};
    QDeadlineTimer deadline(kClaimWaitMs);
    while (!deadline.hasExpired()) {
        if (Brask::HandOverToRunningInstance(request)) return false;
        if (m_claim.Claim(path) == Brask::FileClaim::Result::Taken) return true;
        QThread::msleep(kClaimRetryMs);
    }
    Brask::LogPrintf("Hand-over: %s is open in another instance that does not answer. Exiting...", path.c_str());
    std::fprintf(stderr, "belvane: %s is open in another Belvane that does not answer.\n", path.c_str());
    m_exitCode = 1;
    return false;
}

DocumentSettings CAlarmApp::DocumentSettingsFrom(const Brask::Options& options) {
    DocumentSettings settings;
    settings.confirmIfSnoozing = options.confirmIfSnoozing;
    settings.messageBoxBeep = options.messageBoxBeep;
    settings.closeAction = static_cast<DocumentSettings::CloseAction>(options.closeAction);
    settings.delayAfterResumeMs = options.delayAfterResumeMs;
    return settings;
}

void CAlarmApp::SelectMail(const Brask::Options& options) {
    Orrin::CMailSMTP::Configure(Orrin::SmtpSettings::From(options));
    m_mail.Select(options.useMail, options.defaultProfile);
}

void CAlarmApp::LoadPasswordOnce() {
    if (m_passwordLoaded) return;
    m_store->LoadPasswords(m_options);
    // Set only now: a mail sent from the events the wait for the secret
    // service let through reads it too, rather than go without.
    m_passwordLoaded = true;
    Orrin::CMailSMTP::Configure(Orrin::SmtpSettings::From(m_options));
}

void CAlarmApp::ApplyOptions(const Brask::Options& options) {
    // Everything that copied a setting is told, so a change needs no restart.
    m_options = options;
    m_messageBoxBeep = options.messageBoxBeep;
    SelectMail(options);
    if (m_windows) m_windows->SetButtonDelay(options.eventWindowDelayMs);
    if (m_doc) m_doc->SetSettings(DocumentSettingsFrom(options));
    // The lists take the font and the date format, then show every row again.
    if (m_doc && m_ui) {
        m_ui->UpdateAllViews(*m_doc, Hint::kDisplaySettings, nullptr);
        m_ui->UpdateAllViews(*m_doc, Hint::kRefresh, nullptr);
    }
}

bool CAlarmApp::CreateDocumentAndFrame() {
    m_timer = std::make_unique<Brask::WallClockTimer>();
    if (m_timer->fd() >= 0) {
        m_timerNotifier = new QSocketNotifier(m_timer->fd(), QSocketNotifier::Read, this);
        connect(m_timerNotifier, &QSocketNotifier::activated, this, &CAlarmApp::OnTimerReadable);
    } else {
        // Arming it then fails, and the document tells the user at its first try.
        Brask::LogPrintf("The wall-clock timer could not be made: alarms cannot go off.");
    }
    m_eventMessages = std::make_unique<Orrin::PrompterMessages>(*m_prompter, m_messageBoxBeep);
    EventServices services;
    services.balloon = [this](const CAlarm& alarm) {
        if (m_frame) m_frame->ShowAlarmBalloon(alarm);
    };
    services.editAlarm = [this](CAlarm& alarm) {
        if (m_frame) m_frame->EditThisAlarm(alarm);
    };
    services.owner = [this]() -> QWidget* { return m_frame.get(); };
    services.log = &m_logWindow;
    services.messages = m_eventMessages.get();
    services.buttonDelayMs = m_options.eventWindowDelayMs;
    services.makeMedia = &EventActivities::MakeMedia;
    services.makeSpeech = &EventActivities::MakeSpeech;
    services.expand = &EventActivities::Expand;
    services.sound = &m_sound;
    services.launcher = &m_launcher;
    m_mailSender = std::make_unique<EventActivities::SenderMail>([this] {
        LoadPasswordOnce();
        return m_mail.Get();
    });
    services.mail = [this]() -> IEventMail* { return m_mail.HasMail() ? m_mailSender.get() : nullptr; };
    m_approvals = std::make_unique<ActionApprovals>(ApprovalStorage{
        [this] { return m_store->GetApprovedActions(); },
        [this](const std::vector<std::string>& keys) { return m_store->SetApprovedActions(keys); }});
    m_gate = std::make_unique<ActionGate>(*m_approvals, &m_logWindow);
    services.gate = m_gate.get();
    services.fileName = [this] { return m_doc ? m_doc->GetPathName() : std::string(); };
    m_windows = std::make_unique<CEventDlgFactory>(std::move(services));
    m_ui = std::make_unique<CDocumentUi>(*m_store, *m_recent, m_bShuttingDown);
    m_doc = std::make_unique<CAlarmDoc>(*m_ui, *m_prompter, *m_timer, *m_windows, DocumentSettingsFrom(m_options),
                                        m_cmdInfo.m_bPause);
    // An event window that closes asks for a restart from the event loop, never from inside the document.
    m_doc->SetDelayDone([this] { PostRestartDelayer(); });

    m_panes = std::make_unique<AlarmViewPaneFactory>();
    CMainFrame::AppCommands app{[this](int id) { return OnAppCommand(id); },
                                [this](int id) { return QueryAppCommand(id); },
                                [this] { return m_recent->Entries(); }};
    PaneContext panes{*m_doc, *m_ui, *m_prompter, *m_windows, m_options};
    panes.editProperties = [this](CAlarm& alarm, QWidget* parent) { return EditProperties(alarm, parent); };
    m_frame = std::make_unique<CMainFrame>(panes, *m_panes, m_logWindow, *m_store, std::move(app), &m_bShuttingDown);
    m_prompter->SetOwner(m_frame.get());
    m_prompter->SetModalEnded([this] {
        if (m_restartPending) PostRestartDelayer();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (m_restartPending && !m_prompter->IsAsking()) PostRestartDelayer();
    });
    m_ui->SetFrame(m_frame.get());
    return true;
}

bool CAlarmApp::ProcessShellCommand() {
    if (m_cmdInfo.m_nShellCommand == CMyCommandLineInfo::FileOpen) {
        if (m_doc->OpenDocument(m_cmdInfo.m_strFileName)) {
            m_recent->Add(m_doc->GetPathName());
            AfterNewDocument(m_cmdInfo.m_strFileName);
            return true;
        }
        // Reported by the open. A damaged or unreadable file must not keep the
        // program from starting (at every start and login): it is left as it
        // is for the user to mend, no longer opened at start-up, and the
        // program starts with a new file.
        if (m_doc->OpenFoundDamage()) ForgetStartupFile(m_cmdInfo.m_strFileName);
        Brask::LogPrintf("ProcessShellCommand() failed.");
        m_cmdInfo.m_nShellCommand = CMyCommandLineInfo::FileNew;
    }
    m_doc->OnNewDocument();
    AfterNewDocument();
    return true;
}

void CAlarmApp::ForgetStartupFile(const std::string& path) {
    Brask::LogPrintf(
        "ProcessShellCommand(): %s is damaged or unreadable: it is not opened at start-up again.",
        path.c_str());
    const QString damaged = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    const auto same = [&damaged](const std::string& other) {
        return !other.empty() && QFileInfo(QString::fromStdString(other)).absoluteFilePath() == damaged;
    };
    if (same(m_store->GetMruFile())) m_store->SetMruFile("");
    const std::vector<std::string>& entries = m_recent->Entries();
    for (std::size_t i = entries.size(); i-- > 0;)
        if (same(entries[i])) m_recent->Remove(i);
    m_recent->WriteList();
    m_store->Flush();
}

void CAlarmApp::ShowStartupWindow(bool chosenByUser) {
    const bool show = m_nFirstShow == 1 || chosenByUser;
    if (show) {
        m_frame->OpenWindow();
    } else if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Never hidden without a tray to come back from: give a starting desktop a moment to offer one.
        Brask::LogPrintf("No notification area yet: waiting %d ms before showing the main window.",
                         kTrayGraceMs);
        QTimer::singleShot(kTrayGraceMs, this, [this] {
            if (QSystemTrayIcon::isSystemTrayAvailable()) return;
            Brask::LogPrintf("No notification area: the main window is shown.");
            m_frame->OpenWindow();
        });
    }
}

void CAlarmApp::ShowWelcomeIfFirstRun() {
    if (m_frame && !m_store->GetRunBefore() && QSystemTrayIcon::isSystemTrayAvailable())
        m_frame->ShowWelcomeBalloon();
}

void CAlarmApp::StartSystemEvents() {
    m_sleep = new Brask::LogindSleepMonitor(this);
    connect(m_sleep, &Brask::LogindSleepMonitor::sleeping, m_frame.get(), &CMainFrame::OnComputerSleeping);
    connect(m_sleep, &Brask::LogindSleepMonitor::resumed, m_frame.get(), &CMainFrame::OnComputerResumed);
    // Without logind the program runs on; Start has logged why.
    if (!m_sleep->Start()) Brask::LogPrintf("CAlarmApp: sleep and resume are not followed.");
    m_session = new Brask::SessionWatcher([this](bool canAsk) { return m_frame->OnQueryEndSession(canAsk); },
                                          [this](bool ending) { m_frame->OnEndSession(ending); }, this);
    if (!m_session->Start()) Brask::LogPrintf("CAlarmApp: a termination signal ends the program at once.");
    // Another time zone moves every local time to another instant: re-arm as for a clock change.
    m_zone = new Brask::TimeZoneWatcher(QStringLiteral("/etc/localtime"), QDBusConnection::systemBus(), this);
    connect(m_zone, &Brask::TimeZoneWatcher::changed, this, &CAlarmApp::OnTimeChange);
}

void CAlarmApp::SyncAutostart() {
    const bool enabled = m_store->GetStartAtLogin();
    Brask::DesktopIntegration desktop(Brask::XdgFolders::FromEnvironment(), ExecutablePath());
    std::string error;
    if (!desktop.SyncAutostart(enabled, &error))
        Brask::LogPrintf("The autostart entry could not be kept in step: %s", error.c_str());
}

void CAlarmApp::OnTimerReadable() {
    switch (m_timer->Read()) {
    case Brask::WallClockTimer::Event::Expired:
        // "Delay Done": the check runs from the event loop, never inside the timer's read.
        PostRestartDelayer();
        break;
    case Brask::WallClockTimer::Event::ClockChanged:
        OnTimeChange();
        break;
    default:
        break;
    }
}

bool CAlarmApp::HoldRestart() const {
    // A check inside the document's own work (a loop that asked the user)
    // could change or remove the alarms that work holds.
    return m_inRestart || m_prompter->IsAsking() || m_sheetsOpen > 0;
}

void CAlarmApp::RestartDelayer() {
    if (!m_doc) return;
    if (HoldRestart()) {
        m_restartPending = true;
        return;
    }
    m_restartPending = false;
    m_inRestart = true;
    if (m_frame)
        m_frame->OnDelayDone();
    else
        m_doc->RestartDelayer();
    m_inRestart = false;
    if (m_restartPending) PostRestartDelayer();
}

void CAlarmApp::PostRestartDelayer() {
    QMetaObject::invokeMethod(this, &CAlarmApp::RestartDelayer, Qt::QueuedConnection);
}

void CAlarmApp::OnTimeChange() {
    if (!m_frame) return;
    if (HoldRestart()) {
        m_restartPending = true;
        return;
    }
    m_inRestart = true;
    m_frame->OnTimeChange();
    m_inRestart = false;
}

int CAlarmApp::ExitInstance(int loopResult) {
    if (!m_initialised) return m_exitCode;
    Brask::LogInOut scope("CAlarmApp::ExitInstance");
    m_store->SetRunBefore(true);
    // A mail on its way is let finish rather than cut off mid-conversation.
    // Beyond that wait it is cancelled (a send checks for that at every wait),
    // so that no worker outlives the program's static objects.
    if (!Orrin::CMailSendJob::WaitForAll(kMailAtExitWaitMs)) {
        Brask::LogPrintf("CAlarmApp::ExitInstance(): cancelling %d mail(s) still being sent.",
                         Orrin::CMailSendJob::Running());
        if (const int left = Orrin::CMailSendJob::CancelAll(kMailCancelWaitMs))
            Brask::LogPrintf("CAlarmApp::ExitInstance(): %d mail(s) still being sent are abandoned.", left);
    }
    m_mail.Shutdown();
    switch (m_cmdInfo.m_nShellCommand) {
    case CMyCommandLineInfo::AppRegister:
        Brask::LogPrintf(
            "m_nShellCommand == CCommandLineInfo::AppRegister. SaveStdProfileSettings() will NOT be "
            "called.");
        break;
    case CMyCommandLineInfo::AppUnregister:
        Brask::LogPrintf("m_pCmdInfo != NULL. SaveStdProfileSettings() will NOT be called.");
        break;
    default:
        Brask::LogPrintf("SaveStdProfileSettings() will be called.");
        m_recent->WriteList();
        break;
    }
    if (m_store) m_store->Flush();
    return m_exitCode != 0 ? m_exitCode : loopResult;
}
