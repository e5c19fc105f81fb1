/*
 * Tests the shared logging, the crash report handler and the log window. LogTest drives the
 * process-wide MyLog, resetting it around each test, and reads the written file back without its
 * time stamps. CrashReport forks a child with a controlled environment, installs the handler there
 * and lets it crash, then checks from the parent how the child died and where the report went,
 * with its modes. The LogWindow tests check the RTF the window builds and when its dirty flag
 * notifies. Forking keeps the deliberate crashes out of the test process.
 */
#include "MiniDumper.h"
#include "MyLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    // Without a reset, a path or switch set by one test would carry into the next.
    LogTest() : dir(temp.path()) { Brask::MyLog::Get().Reset(); }
    ~LogTest() override { Brask::MyLog::Get().Reset(); }
    // The file's lines, without time stamps.
    static std::vector<std::string> Lines(const fs::path& file) {
        // Each line must end in CR, since the log writes CR LF and getline strips only the LF; the
        // text between the closing "] " and that CR is kept.
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> lines;
        std::istringstream s(text);
        for (std::string line; std::getline(s, line);) {
            EXPECT_EQ(line.back(), '\r');
            const auto close = line.find("] ");
            lines.push_back(line.substr(close + 2, line.size() - close - 3));
        }
        return lines;
    }
    TestSupport::TempDir temp{"belvane-log"};
    fs::path dir;
};

TEST_F(LogTest, WritesNothingWithoutTheSwitch) {
    Brask::MyLog& log = Brask::MyLog::Get();
    log.SetPath((dir / "alarm.log").string());
    Brask::LogPrintf("hello %d", 1);
    { Brask::LogInOut scope("CAlarmDoc::StartDelayer"); }
    // With the switch off, neither LogPrintf nor a scope creates the file.
    EXPECT_FALSE(fs::exists(dir / "alarm.log"));
}

TEST_F(LogTest, LinesScopesAndAFreshFile) {
    Brask::MyLog& log = Brask::MyLog::Get();
    const fs::path file = dir / "alarm.log";
    // Leftover content from an earlier run, which the recycler must clear before the first write.
    std::ofstream(file) << "previous run";
    std::vector<std::string> recycled;
    log.SetPath(file.string());
    log.SetPath((dir / "other.log").string()); // the first path stays
    log.SetEnabled(true);
    // The recycler gets the old file's path before writing starts; this one records the call and
    // deletes the file, so only new lines remain.
    log.SetRecycler([&](const std::string& path) {
        recycled.push_back(path);
        return fs::remove(path);
    });
    // WriteHeader writes the lines this callback returns before any other line.
    log.SetHeaderLines([] { return std::vector<std::string>{"*** Executable: belvane"}; });
    log.WriteHeader();
    {
        // A LogInOut writes an entering line when made and a leaving line when destroyed; each
        // nested scope indents further, and the leaving lines come in reverse order.
        Brask::LogInOut outer("CAlarmDoc::RestartDelayer");
        Brask::LogInOut inner("CAlarmDoc::StartDelayer");
        Brask::LogPrintf("\tNext alarm to go off: \"%s\"", "Tea \xC3\xA9");
    }
    // Recycled once, and only the path set first.
    EXPECT_EQ(recycled, std::vector<std::string>{file.string()});
    EXPECT_EQ(log.GetPath(), file.string());
    EXPECT_EQ(Lines(file),
              (std::vector<std::string>{
                  "*** Executable: belvane", " -->[CAlarmDoc::RestartDelayer()]",
                  " -->  [CAlarmDoc::StartDelayer()]", "\tNext alarm to go off: \"Tea \xC3\xA9\"",
                  "<--   [CAlarmDoc::StartDelayer()]", "<-- [CAlarmDoc::RestartDelayer()]"}));
}

// Plain UTF-8 that text tools read: no byte-order mark, one byte per ASCII
// character, and a malformed sequence replaced rather than passed on.
TEST_F(LogTest, TheFileIsUtf8WithoutAByteOrderMark) {
    Brask::MyLog& log = Brask::MyLog::Get();
    const fs::path file = dir / "alarm.log";
    log.SetPath(file.string());
    log.SetEnabled(true);
    // The invalid byte in the argument becomes U+FFFD, bytes EF BF BD, while valid multibyte
    // characters pass through unchanged.
    Brask::LogPrintf("Caf\xC3\xA9 \xE2\x98\x95 %s", "bad \xFF byte");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    // The first byte opens the time stamp, so no byte-order mark comes before it.
    EXPECT_EQ(bytes.front(), '[');
    // No NUL rules out UTF-16 output.
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    const std::string tail = "] Caf\xC3\xA9 \xE2\x98\x95 bad \xEF\xBF\xBD byte\r\n";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(LogTest, LinesFromSeveralThreadsDoNotInterleave) {
    Brask::MyLog& log = Brask::MyLog::Get();
    log.SetPath((dir / "alarm.log").string());
    log.SetEnabled(true);
    std::vector<std::thread> threads;
    // Four threads of 200 lines each, all of the same length, give 800 lines.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                Brask::LogPrintf("thread %d line %03d xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", t, i);
        });
    for (auto& t : threads)
        t.join();
    const auto lines = Lines(dir / "alarm.log");
    ASSERT_EQ(lines.size(), 800u);
    // A line mixed with another would differ in length or change the count.
    for (const std::string& line : lines)
        ASSERT_EQ(line.size(), std::string("thread 0 line 000 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx").size())
            << line;
}

class CrashReport : public ::testing::Test {
protected:
    CrashReport() : dir(temp.path()) {
        // owner_all leaves the run folder at mode 0700.
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all);
    }

    // A child that sees only the given folder variables installs the handler
    // and crashes; its wait status (exit code 3 when Install refused).
    int Crash(const std::vector<std::pair<const char*, std::string>>& variables, void (*crash)() = nullptr) {
        // In the child, the four folder variables are cleared and only the given ones set, so the
        // case alone decides where the report goes; _exit skips the test framework's cleanup in
        // the child. The parent returns the raw wait status for WIFSIGNALED and WTERMSIG.
        const pid_t child = ::fork();
        if (child == 0) {
            for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME", "TMPDIR"})
                ::unsetenv(name);
            for (const auto& [name, value] : variables)
                ::setenv(name, value.c_str(), 1);
            // Exit code 3 tells the parent Install refused, and no crash follows.
            if (!Brask::MiniDumper::Install("Alarm")) ::_exit(3);
            if (crash) crash();
            ::raise(SIGSEGV); // as a crash would
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }
    static std::string Contents(const fs::path& file) { return TestSupport::ReadFile(file); }
    // Keeps the permission and special bits; lstat reads a link itself rather than its target.
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    // A report must name signal 11, hold a backtrace over more than three lines, be readable by
    // its owner only and sit in an owner-only folder.
    static void ExpectReport(const fs::path& file) {
        const std::string report = Contents(file);
        EXPECT_NE(report.find("Belvane crashed: signal 11"), std::string::npos) << report;
        EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
        EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 3);
        EXPECT_EQ(Mode(file), 0600u);
        EXPECT_EQ(Mode(file.parent_path()), 0700u);
    }

    TestSupport::TempDir temp{"belvane-crash"};
    fs::path dir;
};

TEST_F(CrashReport, ACrashLeavesAReportInTheUsersOwnFolderAndStillKillsTheProcess) {
    // The report goes to an absolute runtime folder, else the cache folder, else .cache under
    // home; a relative runtime folder is passed over. One case sets TMPDIR to show it is not used.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> variables;
        fs::path report;
    } cases[] = {
        {"the session's runtime folder",
         {{"XDG_RUNTIME_DIR", (dir / "run").string()}, {"HOME", (dir / "home").string()}},
         dir / "run" / "belvane" / "Alarm.dmp"},
        {"the cache folder without a runtime folder",
         {{"XDG_CACHE_HOME", (dir / "cache").string()}, {"TMPDIR", dir.string()}},
         dir / "cache" / "belvane" / "Alarm.dmp"},
        {"~/.cache without either",
         {{"HOME", (dir / "home").string()}},
         dir / "home" / ".cache" / "belvane" / "Alarm.dmp"},
        {"a relative runtime folder is no folder",
         {{"XDG_RUNTIME_DIR", "run"}, {"XDG_CACHE_HOME", (dir / "cache").string()}},
         dir / "cache" / "belvane" / "Alarm.dmp"},
    };
    // The third case needs home to exist, since no cache folder is given.
    fs::create_directories(dir / "home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = Crash(c.variables);
        // After writing the report the handler lets the signal end the process, so the parent
        // still sees death by SIGSEGV.
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        ExpectReport(c.report);
        // Removing the belvane folder keeps one case's report from satisfying the next.
        fs::remove_all(c.report.parent_path());
    }
    EXPECT_FALSE(fs::exists(dir / "Alarm.dmp")); // never the shared temporary folder
}

// Endless recursion: each frame keeps a buffer the compiler cannot drop.
int Overflow(int depth) {
    if (depth < 0) return 0; // never: the stack runs out long before
    // volatile keeps the buffer, and using a frame value after the call stops the recursion
    // becoming a loop.
    volatile char frame[4096];
    frame[depth % 4096] = static_cast<char>(depth);
    return Overflow(depth + 1) + frame[(depth * 7) % 4096];
}

// A stack overflow leaves the handler no stack of the thread's own: it runs on one of its own.
TEST_F(CrashReport, AStackOverflowStillLeavesAReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reports stack overflows itself";
#endif
    // The child overflows its stack here instead of reaching the raise.
    const int status =
        Crash({{"XDG_RUNTIME_DIR", (dir / "run").string()}}, [] { (void)Overflow(0); });
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    ExpectReport(dir / "run" / "belvane" / "Alarm.dmp");
}

TEST_F(CrashReport, APlantedLinkOrFileIsNotWrittenThrough) {
    // What another user could leave where the report goes when that folder is shared.
    const fs::path folder = dir / "run" / "belvane";
    fs::create_directories(folder);
    std::ofstream(dir / "victim") << "not yours";
    // A link at the report path, pointing at another file.
    fs::create_symlink(dir / "victim", folder / "Alarm.dmp");
    // TMPDIR names the same folder, where the report used to go.
    int status = Crash({{"XDG_RUNTIME_DIR", (dir / "run").string()}, {"TMPDIR", folder.string()}});
    EXPECT_TRUE(WIFSIGNALED(status));
    // The target keeps its content and the link is replaced by a real file.
    EXPECT_EQ(Contents(dir / "victim"), "not yours");
    EXPECT_FALSE(fs::is_symlink(folder / "Alarm.dmp"));
    ExpectReport(folder / "Alarm.dmp");

    // A file made in advance, readable by others: replaced by one of this process.
    fs::remove(folder / "Alarm.dmp");
    std::ofstream(folder / "Alarm.dmp") << "planted";
    // Others may read the planted file and the group may enter the folder; the handler must swap
    // in a new owner-only file and set the folder back to 0700, which ExpectReport checks.
    fs::permissions(folder / "Alarm.dmp",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all);
    status = Crash({{"XDG_RUNTIME_DIR", (dir / "run").string()}, {"TMPDIR", folder.string()}});
    EXPECT_TRUE(WIFSIGNALED(status));
    ExpectReport(folder / "Alarm.dmp"); // and the folder made private again
}

TEST_F(CrashReport, AReportFolderThatIsALinkOrSomeoneElsesIsRefused) {
    fs::create_directories(dir / "elsewhere");
    // The report folder itself is a link.
    fs::create_symlink(dir / "elsewhere", dir / "run" / "belvane");
    int status = Crash({{"XDG_RUNTIME_DIR", (dir / "run").string()}});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3); // no report and no handler rather than a report elsewhere
    // Nothing was written through the link.
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));

    // Giving a folder to another owner needs root, so other users stop here.
    if (::geteuid() != 0) return; // only root can give a folder away
    fs::remove(dir / "run" / "belvane");
    fs::create_directories(dir / "run" / "belvane");
    // A folder owned by someone else, which Install must refuse.
    ASSERT_EQ(::chown((dir / "run" / "belvane").c_str(), 4321, 4321), 0);
    status = Crash({{"XDG_RUNTIME_DIR", (dir / "run").string()}});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(fs::is_empty(dir / "run" / "belvane"));
}

} // namespace

#include "LogWindow.h"

namespace {

TEST(LogWindow, LinesAreEscapedAndTheDirtyFlagNotifiesOnce) {
    // false gives lines without time stamps; TimeStampedLines passes true.
    Orrin::LogWindow window(false);
    std::vector<bool> notified;
    // The callback receives the new dirty state when it changes.
    window.SetDirtyNotify([&](bool dirty) { notified.push_back(dirty); });
    EXPECT_FALSE(window.HasText());
    window.Add("Alarm {a} \\ b");
    window.AddFormatted("Error: Alarm event \"%s\" was unable to send e-mail, due to bad connectivity.",
                        "Tea");
    EXPECT_EQ(notified, std::vector<bool>{true}); // hidden: the first line sets it, the second sends nothing
    // Braces and backslash are escaped, and each line ends in \par.
    EXPECT_NE(window.GetRtf().find("Alarm \\{a\\} \\\\ b\\par "), std::string::npos);
    EXPECT_EQ(window.GetRtf().back(), '}');
    // Shown clears the flag and notifies false; lines added while shown leave it clear.
    window.Shown();
    EXPECT_EQ(notified, (std::vector<bool>{true, false}));
    window.Add("seen at once");
    EXPECT_FALSE(window.IsDirty());
    // Hidden then Erase leaves the window empty.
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
    // Code-page characters use \'hh, and lines are set in font f0 at size fs20.
    EXPECT_NE(rtf.find("\\f0\\fs20 Caf\\'e9 \\'96 Tee\\par "), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Tea \\u9749? \\{hot\\} \\u-10180?\\u-8331?\\par "), std::string::npos) << rtf;
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u); // pure ASCII, whatever the reader's code page
}

TEST(LogWindow, TimeStampedLines) {
    Orrin::LogWindow window(true);
    window.Add("line");
    const std::string rtf = window.GetRtf();
    // With time stamps, each line starts with a bracketed stamp at size fs16, then returns to fs20
    // with a tab before the text.
    EXPECT_NE(rtf.find("\\fs16 ["), std::string::npos);
    EXPECT_NE(rtf.find("]\\fs20 \tline\\par "), std::string::npos);
}

} // namespace
