#include "MiniDumper.h"
#include "MyLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    LogTest() : dir(fs::temp_directory_path() / ("belvane-log-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Brask::MyLog::Get().Reset();
    }
    ~LogTest() override {
        Brask::MyLog::Get().Reset();
        fs::remove_all(dir);
    }
    // The file's UTF-16 little-endian lines, one byte per unit below U+0100 ('?' above), without time stamps.
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::string text;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += bytes[i + 1] == 0 ? bytes[i] : '?';
        std::vector<std::string> lines;
        std::istringstream s(text);
        for (std::string line; std::getline(s, line);) {
            EXPECT_EQ(line.back(), '\r');
            const auto close = line.find("] ");
            lines.push_back(line.substr(close + 2, line.size() - close - 3));
        }
        return lines;
    }
    fs::path dir;
};

TEST_F(LogTest, WritesNothingWithoutTheSwitch) {
    Brask::MyLog& log = Brask::MyLog::Get();
    log.SetPath((dir / "alarm.log").string());
    Brask::LogPrintf("hello %d", 1);
    { Brask::LogInOut scope("CAlarmDoc::StartDelayer"); }
    EXPECT_FALSE(fs::exists(dir / "alarm.log"));
}

TEST_F(LogTest, LinesScopesAndAFreshFile) {
    Brask::MyLog& log = Brask::MyLog::Get();
    const fs::path file = dir / "alarm.log";
    std::ofstream(file) << "previous run";
    std::vector<std::string> recycled;
    log.SetPath(file.string());
    log.SetPath((dir / "other.log").string()); // the first path stays
    log.SetEnabled(true);
    log.SetRecycler([&](const std::string& path) {
        recycled.push_back(path);
        return fs::remove(path);
    });
    log.SetHeaderLines([] { return std::vector<std::string>{"*** Executable: belvane"}; });
    log.WriteHeader();
    {
        Brask::LogInOut outer("CAlarmDoc::RestartDelayer");
        Brask::LogInOut inner("CAlarmDoc::StartDelayer");
        Brask::LogPrintf("\tNext alarm to go off: \"%s\"", "Tea \xC3\xA9");
    }
    EXPECT_EQ(recycled, std::vector<std::string>{file.string()});
    EXPECT_EQ(log.GetPath(), file.string());
    EXPECT_EQ(Lines(file), (std::vector<std::string>{
                               "*** Executable: belvane", " -->[CAlarmDoc::RestartDelayer()]",
                               " -->  [CAlarmDoc::StartDelayer()]", "\tNext alarm to go off: \"Tea \xE9\"",
                               "<--   [CAlarmDoc::StartDelayer()]", "<-- [CAlarmDoc::RestartDelayer()]"}));
}

TEST_F(LogTest, LinesFromSeveralThreadsDoNotInterleave) {
    Brask::MyLog& log = Brask::MyLog::Get();
    log.SetPath((dir / "alarm.log").string());
    log.SetEnabled(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                Brask::LogPrintf("thread %d line %03d xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", t, i);
        });
    for (auto& t : threads)
        t.join();
    const auto lines = Lines(dir / "alarm.log");
    ASSERT_EQ(lines.size(), 800u);
    for (const std::string& line : lines)
        ASSERT_EQ(line.size(), std::string("thread 0 line 000 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx").size())
            << line;
}

TEST(MiniDumper, ACrashLeavesAReportAndStillKillsTheProcess) {
    const fs::path dir = fs::temp_directory_path() / ("belvane-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMPDIR", dir.c_str(), 1);
        Brask::MiniDumper::Install("Alarm");
        ::raise(SIGSEGV); // as a crash would
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::ifstream in(dir / "Alarm.dmp");
    std::string report((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(report.find("Belvane crashed: signal 11"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
    EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 3);
    fs::remove_all(dir);
}

} // namespace

#include "LogWindow.h"

namespace {

TEST(LogWindow, LinesAreEscapedAndTheDirtyFlagNotifiesOnce) {
    Orrin::LogWindow window(false);
    std::vector<bool> notified;
    window.SetDirtyNotify([&](bool dirty) { notified.push_back(dirty); });
    EXPECT_FALSE(window.HasText());
    window.Add("Alarm {a} \\ b");
    window.AddFormatted("Error: Alarm event \"%s\" was unable to send e-mail, due to bad connectivity.",
                        "Tea");
    EXPECT_EQ(notified, std::vector<bool>{true}); // hidden: the first line sets it, the second sends nothing
    EXPECT_NE(window.GetRtf().find("Alarm \\{a\\} \\\\ b\\par "), std::string::npos);
    EXPECT_EQ(window.GetRtf().back(), '}');
    window.Shown();
    EXPECT_EQ(notified, (std::vector<bool>{true, false}));
    window.Add("seen at once");
    EXPECT_FALSE(window.IsDirty());
    window.Hidden();
    window.Erase();
    EXPECT_FALSE(window.HasText());
}

TEST(LogWindow, TextBeyondAsciiIsEscapedForTheDeclaredCodePage) {
    Orrin::LogWindow window(false);
    window.Add("Caf\xC3\xA9 \xE2\x80\x93 Tee");            // "Café – Tee"
    window.Add("Tea \xE2\x98\x95 {hot} \xF0\x9F\x8D\xB5"); // a character beyond Windows-1252, one beyond the
                                                           // first plane
    const std::string rtf = window.GetRtf();
    EXPECT_NE(rtf.find("\\f0\\fs20 Caf\\'e9 \\'96 Tee\\par "), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Tea \\u9749? \\{hot\\} \\u-10180?\\u-8331?\\par "), std::string::npos) << rtf;
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u); // pure ASCII, whatever the reader's code page
}

TEST(LogWindow, TimeStampedLines) {
    Orrin::LogWindow window(true);
    window.Add("line");
    const std::string rtf = window.GetRtf();
    EXPECT_NE(rtf.find("\\fs16 ["), std::string::npos);
    EXPECT_NE(rtf.find("]\\fs20 \tline\\par "), std::string::npos);
}

} // namespace
