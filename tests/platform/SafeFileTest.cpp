/*
 * Tests SafeFile::WriteAtomically, which replaces a file through a hidden temporary named after it
 * with ".belvane-tmp." and six characters, made beside the real target. Each test gets a fresh
 * TempDir from the fixture. The tests cover keeping mode, owner and group; writing through links
 * to the file they point to; errors reported as text or as a Failure; removing stale temporaries
 * judged by age and lock; renames that never replace; and a SIGKILL during a save leaving one
 * whole version.
 */
#include "SafeFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
    // dir is copied from tempDir, which is declared first and so is already constructed here;
    // swapping the two declarations would read an unconstructed TempDir.
    SafeFileTest() : dir(tempDir.path()) {}

    static std::string Contents(const fs::path& path) { return TestSupport::ReadFile(path); }
    std::vector<fs::path> Leftovers() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(".alarms", 0) == 0) files.push_back(e.path());
        return files;
    }

    // Dates a file back beyond the age at which a temporary file counts as a leftover.
    static void MakeOld(const fs::path& path) {
        // Backdates the file by the leftover age plus a one-minute margin, so it counts as old
        // however coarse the file times are.
        fs::last_write_time(path, fs::last_write_time(path) -
                                      std::chrono::seconds(SafeFile::kLeftoverMinimumAgeSeconds + 60));
    }

    TestSupport::TempDir tempDir{"belvane-safe"};
    fs::path dir;
};

TEST_F(SafeFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    const fs::path path = dir / "alarms.alarm";
    // The first write creates the file; the chmod to 0640 then checks that the second write
    // carries that mode over to the replacement.
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "one"), SafeFile::Result::Ok);
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "two"), SafeFile::Result::Ok);
    EXPECT_EQ(Contents(path), "two");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(Leftovers().empty());

    std::string error;
    // The temporary file cannot be made in a folder that does not exist, so the call fails at
    // opening and says why.
    EXPECT_EQ(SafeFile::WriteAtomically((dir / "missing" / "x").string(), "x", &error),
              SafeFile::Result::CouldNotOpen);
    EXPECT_FALSE(error.empty());
}

TEST_F(SafeFileTest, WritingThroughALinkReplacesTheFileItPointsTo) {
    // A file kept in a synchronised folder, with a link to it in another folder.
    struct Case {
        const char* name;
        const char* link; // relative to dir/home/alarms.alarm, or absolute below dir when it begins with '/'
        bool targetExists;
    } cases[] = {
        {"relative link", "../sync/alarms.alarm", true},
        {"absolute link", "/sync/alarms.alarm", true},
        {"link to a link", "../sync/second-link.alarm", true},
        {"link to a file not made yet", "../sync/alarms.alarm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds dir from nothing, so no file or link from an earlier case is left
        // over.
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "sync");
        const fs::path target = dir / "sync" / "alarms.alarm";
        const fs::path link = dir / "home" / "alarms.alarm";
        if (c.targetExists) {
            std::ofstream(target) << "one";
            ::chmod(target.c_str(), 0604);
        }
        // Made in every case to build the link-to-a-link chain; it is also why the sync folder is
        // expected to hold two entries.
        fs::create_symlink("alarms.alarm", dir / "sync" / "second-link.alarm");
        // An absolute target is placed below dir so that it stays inside the temporary folder.
        const fs::path to = c.link[0] == '/' ? fs::path(dir.string() + c.link) : fs::path(c.link);
        fs::create_symlink(to, link);

        std::string error;
        ASSERT_EQ(SafeFile::WriteAtomically(link.string(), "two", &error), SafeFile::Result::Ok) << error;
        EXPECT_TRUE(fs::is_symlink(link));
        // The link itself is left as it was, still pointing to the same text.
        EXPECT_EQ(fs::read_symlink(link), to);
        EXPECT_TRUE(fs::is_symlink(dir / "sync" / "second-link.alarm"));
        // symlink_status, so a link standing in place of the target would fail this check.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(Contents(target), "two");
        if (c.targetExists) {
            struct stat st {};
            ::stat(target.c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0604u);
        }
        // The temporary file was made beside the target: nothing is left in either folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "home"), {}), 1);
        // home holds only the link and sync only the target and second-link: no temporary survives
        // in either folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sync"), {}), 2);
    }
}

TEST_F(SafeFileTest, AFailureCarriesTheSystemsCause) {
    SafeFile::Failure failure;
    EXPECT_EQ(SafeFile::WriteAtomically((dir / "missing" / "x.alarm").string(), "x", failure),
              SafeFile::Result::CouldNotOpen);
    EXPECT_EQ(failure.cause, std::errc::no_such_file_or_directory);
    EXPECT_NE(failure.description.find(std::strerror(ENOENT)), std::string::npos) << failure.description;

    EXPECT_EQ(SafeFile::WriteAtomically((dir / "x.alarm").string(), "x", failure), SafeFile::Result::Ok);
    // A successful call clears the cause left by the earlier failure, so a reused Failure carries
    // nothing stale.
    EXPECT_FALSE(failure.cause);
}

// a.alarm points to b.alarm and b.alarm back to a.alarm; resolving them fails with ELOOP, whose
// text must appear in the error, and the link is left untouched.
TEST_F(SafeFileTest, LinksInALoopFail) {
    fs::create_symlink("b.alarm", dir / "a.alarm");
    fs::create_symlink("a.alarm", dir / "b.alarm");
    std::string error;
    EXPECT_EQ(SafeFile::WriteAtomically((dir / "a.alarm").string(), "x", &error),
              SafeFile::Result::CouldNotOpen);
    EXPECT_NE(error.find(std::strerror(ELOOP)), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "a.alarm"));
}

TEST_F(SafeFileTest, TheReplacementKeepsOwnerAndGroup) {
    // Only root can give a file another owner, so the test is skipped for other users.
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const fs::path path = dir / "alarms.alarm";
    std::ofstream(path) << "one";
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "two"), SafeFile::Result::Ok);
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
}

TEST_F(SafeFileTest, AGivenModeIsExactlyTheMode) {
    const fs::path path = dir / "password";
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0644);
    // The fourth argument replaces the earlier 0644; masking with 07777 also checks that no
    // setuid, setgid or sticky bit was set.
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "new", nullptr, 0600), SafeFile::Result::Ok);
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(SafeFileTest, ANewFileGetsTheUmasksModeAndTheUmaskStays) {
    // umask returns the previous mask; the second call both restores it and reads back the 027
    // that was in force during the write, proving the write left it alone.
    const mode_t before = ::umask(027);
    const fs::path path = dir / "new";
    // Starts non-empty, so the test sees a successful write clear the text.
    std::string notes = "stale";
    const SafeFile::Result result = SafeFile::WriteAtomically(path.string(), "text", &notes);
    const mode_t during = ::umask(before);
    ASSERT_EQ(result, SafeFile::Result::Ok);
    EXPECT_EQ(notes, ""); // a clean write reports nothing
    EXPECT_EQ(during, 027u);
    struct stat st {};
    ::stat(path.c_str(), &st);
    // 0666 with the umask's 027 bits cleared gives 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SafeFileTest, ASuccessfulWriteRemovesTheLeftoversOfKilledOnesAndNothingElse) {
    const fs::path path = dir / "Work.alarm";
    // The pattern: hidden, the target's name, ".belvane-tmp.", then exactly six letters or digits.
    const char* leftovers[] = {".Work.alarm.belvane-tmp.AbC123", ".Work.alarm.belvane-tmp.zzzzzz",
                               ".Work.alarm.belvane-tmp.000000"};
    const char* others[] = {
        ".Work.alarm.backup", // the user's own hidden files, six letters or digits after the name
        ".Work.alarm.2024q4",
        ".Work.alarm.AbC123",
        ".Work.alarm.belvane-tmp.AbC12",   // five characters
        ".Work.alarm.belvane-tmp.AbC1234", // seven
        ".Work.alarm.belvane-tmp.Ab-123",  // not from mkstemp's set
        ".Work.alarm.belvane-tmpAbC123",   // not the marker
        ".Other.alarm.belvane-tmp.AbC123", // another file's
        "Work.alarm.belvane-tmp.AbC123",   // not hidden
        ".Work.alarm.recover",
        "Work.alarm.recover",
    };
    for (const char* name : leftovers) {
        std::ofstream(dir / name) << "half a file";
        // Backdated, because a young temporary counts as another writer's file in progress.
        MakeOld(dir / name);
    }
    for (const char* name : others) {
        std::ofstream(dir / name) << "keep me";
        MakeOld(dir / name);
    }
    // A directory matching the pattern must survive.
    fs::create_directories(dir / ".Work.alarm.belvane-tmp.Folder"); // only files are removed
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "whole"), SafeFile::Result::Ok);
    for (const char* name : leftovers)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char* name : others)
        EXPECT_EQ(Contents(dir / name), "keep me") << name;
    EXPECT_TRUE(fs::is_directory(dir / ".Work.alarm.belvane-tmp.Folder"));
    EXPECT_EQ(Contents(path), "whole");
}

// Three temporaries: a young one is kept because of its age, an old but locked one because of its
// lock, and an old unlocked one is removed.
TEST_F(SafeFileTest, AnotherWritersTemporaryFileIsLeftAlone) {
    // A second program saving the same file at the same moment: its temporary
    // file is either just made (young) or being written (locked).
    const fs::path path = dir / "alarms.alarm";
    const fs::path young = dir / ".alarms.alarm.belvane-tmp.Young1";
    const fs::path locked = dir / ".alarms.alarm.belvane-tmp.Lockd1";
    const fs::path dead = dir / ".alarms.alarm.belvane-tmp.Dead01";
    std::ofstream(young) << "just made";
    std::ofstream(locked) << "being written";
    std::ofstream(dead) << "killed long ago";
    MakeOld(locked);
    MakeOld(dead);
    const int holder = ::open(locked.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // An exclusive flock on this descriptor stands in for a writer that is still working.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "whole"), SafeFile::Result::Ok);
    EXPECT_EQ(Contents(young), "just made");
    EXPECT_EQ(Contents(locked), "being written");
    EXPECT_FALSE(fs::exists(dead));

    // Once its writer has gone (the lock ends with it), the old file is a leftover.
    ::close(holder);
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "again"), SafeFile::Result::Ok);
    EXPECT_FALSE(fs::exists(locked));
    EXPECT_TRUE(fs::exists(young));
}

// Both renames must report file_exists for an existing file or a dangling link at the destination
// and change neither; otherwise they succeed, and a missing source gives
// no_such_file_or_directory.
TEST_F(SafeFileTest, RenamingWithoutReplacingNeverReplaces) {
    using Rename = std::error_code (*)(const std::string&, const std::string&);
    const struct {
        const char* name;
        Rename rename;
    } ways[] = {{"no-replace rename", &SafeFile::RenameNoReplace},
                {"link and unlink", &SafeFile::Detail::RenameByLink}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path from = dir / "Old.alm";
        const fs::path to = dir / "Old.alm.old";
        std::ofstream(from) << "legacy";
        std::ofstream(to) << "earlier backup";
        EXPECT_EQ(way.rename(from.string(), to.string()), std::errc::file_exists);
        EXPECT_EQ(Contents(from), "legacy");
        EXPECT_EQ(Contents(to), "earlier backup");

        // A link of that name is not replaced either, and not followed.
        fs::remove(to);
        // A dangling link: following it would find no file and wrongly allow the rename.
        fs::create_symlink("nowhere", to);
        EXPECT_EQ(way.rename(from.string(), to.string()), std::errc::file_exists);
        EXPECT_TRUE(fs::is_symlink(to));

        fs::remove(to);
        // An empty error_code converts to false, meaning success.
        EXPECT_FALSE(way.rename(from.string(), to.string()));
        EXPECT_FALSE(fs::exists(from));
        EXPECT_EQ(Contents(to), "legacy");
        EXPECT_EQ(way.rename((dir / "missing").string(), (dir / "x").string()),
                  std::errc::no_such_file_or_directory);
    }
}

// A forked child saves the two versions in turn; pipe ticks tell the parent a save has begun, and
// after a random number of them and a random spin the parent kills the child, then checks the file
// is one version exactly.
TEST_F(SafeFileTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    const fs::path path = dir / "alarms.alarm";
    // Two complete versions, large enough that a kill often lands in the middle of a write.
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        // 4 << 20 is 4194304 bytes, about four megabytes per version.
        versions[v].reserve(4 << 20);
        while (versions[v].size() < (4u << 20))
            versions[v] += "<alarm version=\"30\"><name>version " + std::to_string(v) + "</name></alarm>\n";
    }
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), versions[0]), SafeFile::Result::Ok);

    // A fixed seed repeats the same save counts and spins on every run.
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child's first save (i = 0) writes versions[1], so it differs from the versions[0]
        // already on disk.
        if (child == 0) {
            ::close(progress[0]);
            for (unsigned i = 0;; ++i) {
                // Reports each save before it starts, so the parent knows one is under way.
                const char tick = 1;
                // _exit ends the forked copy without running the test framework's exit handlers; a
                // failed write means the parent has closed its end.
                if (::write(progress[1], &tick, 1) != 1) ::_exit(1);
                if (SafeFile::WriteAtomically(path.string(), versions[(i + 1) % 2]) != SafeFile::Result::Ok)
                    ::_exit(2);
            }
        }
        ::close(progress[1]);
        // One to four saves before the kill.
        const int saves = 1 + static_cast<int>(random() % 4);
        char tick;
        for (int i = 0; i < saves; ++i)
            ASSERT_EQ(::read(progress[0], &tick, 1), 1);
        // A little busy work so that the kill does not always land at a save's first instruction.
        volatile unsigned spin = 0;
        for (unsigned i = 0, n = static_cast<unsigned>(random() % 2000000); i < n; ++i)
            spin = spin + i;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(progress[0]);

        const std::string now = Contents(path);
        EXPECT_TRUE(now == versions[0] || now == versions[1])
            << "round " << round << ": " << now.size() << " bytes";
        // Any leftover must carry the target's temporary prefix; it is removed so the next round
        // starts clean.
        for (const fs::path& temp : Leftovers()) {
            // An interrupted save leaves its temporary file, never a damaged alarm file; the
            // temporary file's name is one that a later save may remove.
            EXPECT_EQ(temp.filename().string().rfind(".alarms.alarm.belvane-tmp.", 0), 0u) << temp;
            fs::remove(temp);
        }
    }
}

} // namespace
