#include "CMyCommandLineInfo.h"
#include "InstanceChannel.h"
#include "InstanceServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <gtest/gtest.h>

TEST(CommandLine, SwitchesInEveryWritingAndCase) {
    for (const char* arg : {"/show", "-show", "--show", "/SHOW", "/Show", "-SHOW"}) {
        CMyCommandLineInfo info;
        info.Parse({arg}, "/home/me");
        EXPECT_TRUE(info.m_bShow) << arg;
        EXPECT_EQ(info.m_nShellCommand, CMyCommandLineInfo::FileNew) << arg;
    }
    CMyCommandLineInfo info;
    info.Parse({"/log", "-PAUSE"}, "/home/me");
    EXPECT_TRUE(info.m_bLog);
    EXPECT_TRUE(info.m_bPause);
    EXPECT_FALSE(info.m_bShow);
}

TEST(CommandLine, APlainArgumentIsAFileMadeAbsolute) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {"relative", {"alarms.alarm"}, "/home/me/alarms.alarm"},
        {"relative with dots", {"../x/a.alarm"}, "/home/x/a.alarm"},
        {"absolute", {"/data/a.alarm"}, "/data/a.alarm"},
        {"a bare word is a file, as on the old command line", {"show"}, "/home/me/show"},
        {"after a switch", {"--show", "a.alarm"}, "/home/me/a.alarm"},
    };
    for (const Case& c : cases) {
        CMyCommandLineInfo info;
        info.Parse(c.args, "/home/me");
        EXPECT_EQ(info.m_nShellCommand, CMyCommandLineInfo::FileOpen) << c.name;
        EXPECT_EQ(info.m_strFileName, c.expected) << c.name;
    }
}

TEST(CommandLine, RegisterAndUnregister) {
    for (const char* arg : {"/Register", "-regserver", "--register"}) {
        CMyCommandLineInfo info;
        info.Parse({arg}, "/");
        EXPECT_EQ(info.m_nShellCommand, CMyCommandLineInfo::AppRegister) << arg;
        EXPECT_EQ(info.ShellCommandLogLine(), "m_nShellCommand = AppRegister");
    }
    for (const char* arg : {"/Unregister", "-UNREGSERVER"}) {
        CMyCommandLineInfo info;
        info.Parse({arg}, "/");
        EXPECT_EQ(info.m_nShellCommand, CMyCommandLineInfo::AppUnregister) << arg;
    }
}

TEST(CommandLine, UnknownSwitchesAreKeptForTheLog) {
    CMyCommandLineInfo info;
    info.Parse({"/frobnicate", "--help"}, "/");
    EXPECT_EQ(info.m_unknown, std::vector<std::string>{"frobnicate"});
    EXPECT_TRUE(info.m_bHelp);
    EXPECT_EQ(info.ShellCommandLogLine(), "m_nShellCommand = FileNew");
}

#include "CAlarmApp.h"
#include "CAlarmDoc.h"
#include "CMainFrame.h"
#include "SettingsStore.h"
#include "ShellLog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <filesystem>

// What the switches make the program do: started offscreen with fresh settings
// (the first run there, so no start-up question), each as a table row.
TEST(CommandLine, TheSwitchesChangeHowTheProgramStarts) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool paused = false;
        bool shown = false;
        const char* logged = nullptr; // the support log holds this line; none is written without
        bool opensFile = false;
    } cases[] = {
        {"no switch: running, hidden, silent, a new file", {}, false, false, nullptr, false},
        {"pause", {"--pause"}, true, false, nullptr, false},
        {"show", {"/Show"}, false, true, nullptr, false},
        {"log, naming an unknown switch",
         {"-log", "/frobnicate"},
         false,
         false,
         "Unknown switch 'frobnicate' ignored.",
         false},
        {"a file", {"<file>"}, false, false, nullptr, true},
        {"all at once",
         {"/PAUSE", "<file>", "--show", "--LOG"},
         true,
         true,
         "m_nShellCommand = FileOpen",
         true},
    };
    const TestSupport::TempDir folder("belvane-switches");
    const std::filesystem::path file = folder / "tea.alarm";
    TestSupport::WriteFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<document_belvane belvane=\"1.0.0.0\" version=\"10\"><workdays/><alarms/>"
                                 "</document_belvane>\n");
    TestSupport::ScopedEnv env;
    // Neither the machine's session bus (its keychain) nor its display.
    env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "no-bus").string());
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    env.Unset("SESSION_MANAGER");
    const auto settings = Brask::SettingsStore::OpenUserSettings();
    // The log's place is set once for the process: in the test home's desktop folder.
    const std::filesystem::path log =
        std::filesystem::path(
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString()) /
        "alarm.log";
    for (const Case& c : cases) {
        // Fresh settings, the first run: no start-up question.
        settings->clear();
        settings->sync();
        std::filesystem::remove(log);
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg == "<file>") arg = file.string();

        {
            CAlarmApp app;
            // No row asks anything: a question would stop the start, so it is noted and closed.
            QStringList asked;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    asked << dialog->windowTitle();
                    dialog->close();
                }
            });
            poll.start(10);
            ASSERT_TRUE(app.InitInstance(args)) << c.name;
            poll.stop();
            EXPECT_TRUE(asked.isEmpty()) << c.name << ": " << asked.join(", ").toStdString();
            EXPECT_EQ(app.Document()->IsPaused(), c.paused) << c.name;
            EXPECT_EQ(app.Frame()->isVisible(), c.shown) << c.name;
            EXPECT_EQ(app.Document()->GetPathName(), c.opensFile ? file.string() : std::string()) << c.name;
            if (c.opensFile && !c.paused) {
                // belvane-cli's requests reach every running instance: only the one with
                // the file answers, and one it cannot read (another version's) it leaves alone.
                const std::string cwd = folder.path().string();
                auto request = [&](std::vector<std::string> words) {
                    words.insert(words.begin(), {"--cwd", cwd});
                    return app.RunScript(Brask::ScriptRequest{words});
                };
                EXPECT_FALSE(request({"add", "tea.alarm", "--a-switch-of-a-later-version"}));
                EXPECT_FALSE(request({"add", "other.alarm", "--name", "Tea", "--at", "2099-06-01 10:30"}));
                const auto added = request({"add", "tea.alarm", "--name", "Tea", "--at", "2099-06-01 10:30"});
                ASSERT_TRUE(added);
                EXPECT_EQ(added->code, 0) << added->err;
            }
            app.ExitInstance(0);
        }
        if (c.logged) {
            const std::string text = TestSupport::ReadFile(log);
            EXPECT_NE(text.find("CAlarmApp::InitInstance"), std::string::npos) << c.name;
            EXPECT_NE(text.find(c.logged), std::string::npos) << c.name << "\n" << text;
        } else {
            EXPECT_FALSE(std::filesystem::exists(log)) << c.name;
        }
        // The log is the program's own: the next row starts silent again.
        Brask::ConfigureFileLog(false, "");
    }
    settings->clear();
    settings->sync();
}

// What a later start hands to the running instance: one line each way.
TEST(HandOver, RequestLinesReadBack) {
    // Every byte of a path arrives: a trailing blank, a line break, a byte that is no UTF-8.
    const Brask::HandOverRequest cases[] = {{false, "", false},
                                            {true, "/home/me/my alarms.alarm", false},
                                            {false, "", true},
                                            {true, "/a b", true},
                                            {true, "/x/a.alarm ", false},
                                            {true, "/x/a.alarm\nOPEN /y.alarm", false},
                                            {true, "/x/\r\t a\xff\xfe%41%.alarm", true}};
    for (const auto& request : cases) {
        Brask::HandOverRequest read;
        const std::string line = request.Line();
        EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;
        if (request.open) {
            EXPECT_EQ(line.find(' ', line.find("OPEN ") + 5), std::string::npos) << line;
        }
        // As the instance reads it: a line, its white space trimmed.
        ASSERT_TRUE(
            Brask::HandOverRequest::Parse(QByteArray::fromStdString(line).trimmed().toStdString(), read))
            << line;
        EXPECT_EQ(read.open, request.open);
        EXPECT_EQ(read.path, request.path);
        EXPECT_EQ(read.pause, request.pause);
    }
    EXPECT_EQ((Brask::HandOverRequest{true, "/x.alarm", true}).Line(), "PAUSE OPEN /x.alarm");
    Brask::HandOverRequest read;
    for (const char* bad : {"", "OPEN relative.alarm", "PAUSE", "PAUSE PAUSE SHOW", "show", "OPEN /a b"})
        EXPECT_FALSE(Brask::HandOverRequest::Parse(bad, read)) << bad;
}

// A request whose handling opens a window of its own (a failed save shows a
// message box) may outlast its caller: the caller gives up, its connection
// goes while that window's loop runs, and the answer then goes nowhere.
TEST(HandOver, ACallerThatGivesUpDuringTheRequestIsNotAnsweredAfterwards) {
    QLocalSocket* caller = nullptr;
    bool handled = false;
    Brask::InstanceServer server([](const Brask::HandOverRequest&) { return false; },
                                 [](const Brask::HandOverRequest&) {});
    server.SetScriptHandler([&](const Brask::ScriptRequest&) -> std::optional<Brask::ScriptReply> {
        caller->abort();
        QEventLoop window; // as a message box's exec() would run
        QTimer::singleShot(200, &window, &QEventLoop::quit);
        window.exec();
        handled = true;
        return Brask::ScriptReply{0, "done", ""};
    });
    ASSERT_TRUE(server.Listen());
    QLocalSocket socket;
    caller = &socket;
    socket.connectToServer(server.SocketPath());
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(QByteArray::fromStdString(Brask::ScriptRequest{{"pause"}}.Line() + "\n"));
    ASSERT_TRUE(socket.waitForBytesWritten(1000));
    QElapsedTimer waited;
    waited.start();
    while (!handled && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(handled);
    QCoreApplication::processEvents();
}

// A request longer than an instance reads (a very long message) is refused
// in one line, never cut short and carried out with what was left of it.
TEST(HandOver, AScriptRequestTooLongToSendIsRefusedWhole) {
    // Another instance, as its socket: nothing gets that far.
    QLocalServer other;
    ASSERT_TRUE(other.listen(QDir(QString::fromStdString(Brask::InstanceFolder())).filePath(QStringLiteral("instance-1"))));
    const Brask::ScriptRequest request{{"add", "a.alarm", "--message", std::string(100000, ' ')}};
    const Brask::ScriptReplies sent = Brask::SendScript(request, false, 200);
    ASSERT_EQ(sent.replies.size(), 1u);
    EXPECT_EQ(sent.replies[0].code, 1);
    EXPECT_NE(sent.replies[0].err.find("too long"), std::string::npos) << sent.replies[0].err;
    EXPECT_FALSE(sent.unanswered);
}
