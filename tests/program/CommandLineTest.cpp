#include "CMyCommandLineInfo.h"
#include "InstanceChannel.h"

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

namespace {

// What the Options sheet changes reaches the document through these values.
TEST(ApplyOptions, TheDocumentGetsTheEventSettings) {
    Brask::Options options = Brask::Options();
    options.confirmIfSnoozing = false;
    options.messageBoxBeep = false;
    options.closeAction = 2;
    options.delayAfterResumeMs = 12000;
    const DocumentSettings settings = CAlarmApp::DocumentSettingsFrom(options);
    EXPECT_FALSE(settings.confirmIfSnoozing);
    EXPECT_FALSE(settings.messageBoxBeep);
    EXPECT_EQ(settings.closeAction, DocumentSettings::Off);
    EXPECT_EQ(settings.delayAfterResumeMs, 12000);
}

// The mail settings reach the SMTP sender, the password included (it comes from the secret store).
TEST(ApplyOptions, TheMailSenderGetsTheSmtpSettings) {
    Brask::Options options = Brask::Options();
    options.smtpServer = "mail.example.org";
    options.smtpPort = 587;
    options.smtpName = "Ann";
    options.smtpAddress = "ann@example.org";
    options.smtpAccount = "ann";
    options.smtpPassword = "secret";
    options.smtpAllowUnencrypted = true;
    const Orrin::SmtpSettings smtp = CAlarmApp::SmtpSettingsFrom(options);
    EXPECT_EQ(smtp.server, "mail.example.org");
    EXPECT_EQ(smtp.port, 587);
    EXPECT_EQ(smtp.senderName, "Ann");
    EXPECT_EQ(smtp.senderAddress, "ann@example.org");
    EXPECT_EQ(smtp.account, "ann");
    EXPECT_EQ(smtp.password, "secret");
    EXPECT_TRUE(smtp.allowUnencrypted);
}

} // namespace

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
        ASSERT_TRUE(Brask::HandOverRequest::Parse(QByteArray::fromStdString(line).trimmed().toStdString(), read))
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
