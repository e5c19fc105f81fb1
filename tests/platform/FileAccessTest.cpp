/*
 * Tests the file helpers and FileLock against real files in a temporary folder. Whole-file reads
 * must refuse directories, FIFOs, links and files over the size limit, and private reads must also
 * refuse any mode bits for group or others. FileStamp must change whenever the file changes,
 * MakePrivateFile must narrow modes to 0600, and RemoveFile must treat a missing file as success.
 * FileLock checks use a forked child to show that a lock is seen across processes and ends with
 * its holder.
 */
#include "FileAccess.h"
#include "FileLock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(FileAccess, ReadsAWholeFileOrSaysWhyNot) {
    TestSupport::TempDir dir("belvane-files");
    const fs::path file = dir.path() / "password";
    // 10003 bytes, so the tail after the long run must come back too.
    TestSupport::WriteFile(file, std::string(10000, 'x') + "end");
    std::string text;
    std::string error;
    // The error pointer may be left out.
    EXPECT_EQ(Platform::ReadWholeFile(file.string(), text), Platform::ReadResult::Ok);
    EXPECT_EQ(text, std::string(10000, 'x') + "end");

    EXPECT_EQ(Platform::ReadWholeFile((dir.path() / "none").string(), text, &error),
              Platform::ReadResult::Missing);
    // A failed read also empties the output string.
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(Platform::ReadWholeFile(dir.path().string(), text, &error), Platform::ReadResult::Failed);
    EXPECT_EQ(error, "not a regular file");

    // A sparse file of 100 GB takes no room on the disk, but would take it in memory.
    const fs::path huge = dir.path() / "huge.alarm";
    TestSupport::WriteFile(huge, "x");
    // 100 << 30 is 107374182400 bytes; the size check must refuse the file before anything is
    // read.
    fs::resize_file(huge, std::uintmax_t{100} << 30);
    EXPECT_EQ(Platform::ReadWholeFile(huge.string(), text, &error), Platform::ReadResult::Failed);
    EXPECT_EQ(error, "the file is too large (more than 64 MB)");
    EXPECT_TRUE(text.empty());
    // A file of exactly kMaxWholeFileBytes is still accepted, so the limit is inclusive.
    fs::resize_file(huge, Platform::kMaxWholeFileBytes);
    EXPECT_EQ(Platform::ReadWholeFile(huge.string(), text, &error), Platform::ReadResult::Ok);
    EXPECT_EQ(text.size(), Platform::kMaxWholeFileBytes);
}

// A stamp tells versions of a file apart without reading it.
TEST(FileAccess, AFileStampChangesWithTheFile) {
    TestSupport::TempDir dir("belvane-files");
    const fs::path file = dir.path() / "tea.alarm";
    TestSupport::WriteFile(file, "first");
    const Platform::FileStamp first = Platform::StampOf(file.string());
    EXPECT_EQ(first.size, 5);
    EXPECT_EQ(Platform::StampOf(file.string()), first);

    TestSupport::WriteFile(dir.path() / "new", "other");
    // The new file has the same 5-byte size, so the stamp must catch more than a change of size.
    fs::rename(dir.path() / "new", file); // another file in its place, of the same size
    EXPECT_NE(Platform::StampOf(file.string()), first);

    // A missing file is stamped with size -1.
    EXPECT_EQ(Platform::StampOf((dir.path() / "none").string()).size, -1);
}

// A FIFO named like an alarm file would hold open() until a writer comes:
// refused at once, by the look before opening and by the read itself.
TEST(FileAccess, AFifoIsRefusedWithoutBlocking) {
    TestSupport::TempDir dir("belvane-files");
    const fs::path fifo = dir.path() / "trap.alarm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::string text;
    std::string error;
    // Opening a FIFO for reading would block with no writer, so the test only finishes if both
    // reads refuse it first.
    EXPECT_EQ(Platform::ReadWholeFile(fifo.string(), text, &error), Platform::ReadResult::Failed);
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(Platform::ReadPrivateFile(fifo.string(), text, &error), Platform::ReadResult::Failed);
    // RegularFileProblem returns the reason as text, and an empty string when the path is a
    // regular file.
    EXPECT_EQ(Platform::RegularFileProblem(fifo.string()), "not a regular file");
    EXPECT_EQ(Platform::RegularFileProblem(dir.path().string()), "not a regular file");
    EXPECT_EQ(Platform::RegularFileProblem((dir.path() / "none").string()), "no such file");
    TestSupport::WriteFile(dir.path() / "a.alarm", "x");
    EXPECT_EQ(Platform::RegularFileProblem((dir.path() / "a.alarm").string()), "");
}

// The password file is used only while nobody else may read or change it.
TEST(FileAccess, APrivateFileMustBeOursAndClosedToOthers) {
    TestSupport::TempDir dir("belvane-files");
    const fs::path file = dir.path() / "password";
    TestSupport::WriteFile(file, "s3cret");
    // 0600 and 0400 are open to the owner only; 0644 and 0640 let group or others read, and 0602
    // lets others write.
    const struct {
        mode_t mode;
        Platform::ReadResult expected;
    } cases[] = {{0600, Platform::ReadResult::Ok},
                 {0400, Platform::ReadResult::Ok},
                 {0644, Platform::ReadResult::Failed},
                 {0640, Platform::ReadResult::Failed},
                 {0602, Platform::ReadResult::Failed}};
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        std::string text;
        std::string error;
        // std::oct prints the failing mode as octal, like the values in the table.
        EXPECT_EQ(Platform::ReadPrivateFile(file.string(), text, &error), c.expected) << std::oct << c.mode;
        EXPECT_EQ(text, c.expected == Platform::ReadResult::Ok ? "s3cret" : "");
        if (c.expected == Platform::ReadResult::Failed) {
            // The same error text is expected for every refused mode, including the one that only
            // lets others write.
            EXPECT_NE(error.find("others may read"), std::string::npos) << error;
        }
    }
    // Nor through a link, which someone else may have put there.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    // The link points to a file that passes the mode check by itself, so it is the link that is
    // refused.
    fs::create_symlink(file, dir.path() / "link");
    std::string text;
    EXPECT_EQ(Platform::ReadPrivateFile((dir.path() / "link").string(), text), Platform::ReadResult::Failed);
}

TEST(FileAccess, MakingAPrivateFileClosesItToOthers) {
    TestSupport::TempDir dir("belvane-files");
    // With umask 022, a file created by default would get 0644; MakePrivateFile must still produce
    // 0600.
    const mode_t old = ::umask(022);
    const fs::path fresh = dir.path() / "fresh.log";
    const fs::path open = dir.path() / "open.log";
    TestSupport::WriteFile(open, "kept");
    ::chmod(open.c_str(), 0644);
    EXPECT_TRUE(Platform::MakePrivateFile(fresh.string()));
    // An existing 0644 file is narrowed to 0600 and its contents stay, as checked below.
    EXPECT_TRUE(Platform::MakePrivateFile(open.string()));
    ::umask(old);
    for (const fs::path& path : {fresh, open}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
    EXPECT_EQ(TestSupport::ReadFile(open), "kept");
}

TEST(FileAccess, RemovingAFileThatIsNotThereSucceeds) {
    TestSupport::TempDir dir("belvane-files");
    const fs::path file = dir.path() / "password";
    TestSupport::WriteFile(file, "x");
    EXPECT_TRUE(Platform::RemoveFile(file.string()));
    EXPECT_FALSE(fs::exists(file));
    // A second removal of the now-missing file still succeeds.
    EXPECT_TRUE(Platform::RemoveFile(file.string()));
    std::string error;
    fs::create_directories(dir.path() / "folder");
    // A directory is not removed, and the reason is reported.
    EXPECT_FALSE(Platform::RemoveFile((dir.path() / "folder").string(), &error));
    EXPECT_FALSE(error.empty());
}

// One holder at a time, in this process or another; the lock ends with its holder.
TEST(FileLock, OneHolderAtATime) {
    TestSupport::TempDir dir("belvane-files");
    const std::string path = (dir.path() / "file.lock").string();
    Platform::FileLock first;
    Platform::FileLock second;
    ASSERT_EQ(first.TryLock(path), Platform::FileLock::Result::Taken);
    // A second FileLock in the same process is refused, and it does not count as holding the lock.
    EXPECT_EQ(second.TryLock(path), Platform::FileLock::Result::Held);
    EXPECT_FALSE(second.IsHeld());
    // Another process sees it held too (exit code 1), and takes it once it is free (0).
    const auto inChild = [&path] {
        const pid_t child = ::fork();
        if (child == 0) {
            Platform::FileLock lock;
            ::_exit(lock.TryLock(path) == Platform::FileLock::Result::Taken ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WEXITSTATUS(status);
    };
    EXPECT_EQ(inChild(), 1);
    // Moving a FileLock keeps the lock held, so the child is still refused.
    Platform::FileLock moved = std::move(first);
    EXPECT_TRUE(moved.IsHeld());
    EXPECT_EQ(inChild(), 1);
    moved.Release();
    EXPECT_EQ(inChild(), 0);
    // The child's lock ended with its process, so second can now take the lock.
    EXPECT_EQ(second.TryLock(path), Platform::FileLock::Result::Taken);
    std::string error;
    Platform::FileLock nowhere;
    // The lock file's folder does not exist, so the lock cannot be taken and an error is reported.
    EXPECT_EQ(nowhere.TryLock((dir.path() / "none" / "file.lock").string(), &error),
              Platform::FileLock::Result::Failed);
    EXPECT_FALSE(error.empty());
}

// Shared holders are many; an exclusive holder is alone until it shares.
TEST(FileLock, SharedHoldersAreManyAndExcludeTheExclusiveOne) {
    TestSupport::TempDir dir("belvane-files");
    const std::string path = (dir.path() / "file.lock").string();
    Platform::FileLock alone;
    Platform::FileLock reader;
    Platform::FileLock another;
    ASSERT_EQ(alone.TryLock(path), Platform::FileLock::Result::Taken);
    // A shared lock is refused while an exclusive holder has the file.
    EXPECT_EQ(reader.TryLockShared(path), Platform::FileLock::Result::Held);
    // Share turns the exclusive hold into a shared one, so other shared holders can join.
    ASSERT_TRUE(alone.Share());
    EXPECT_EQ(reader.TryLockShared(path), Platform::FileLock::Result::Taken);
    EXPECT_EQ(another.TryLockShared(path), Platform::FileLock::Result::Taken);
    // An exclusive lock is refused while any shared holder remains.
    EXPECT_EQ(Platform::FileLock().TryLock(path), Platform::FileLock::Result::Held);
    alone.Release();
    reader.Release();
    another.Release();
    EXPECT_EQ(Platform::FileLock().TryLock(path), Platform::FileLock::Result::Taken);
    // Share fails on a lock that is not held.
    EXPECT_FALSE(Platform::FileLock().Share());
}

} // namespace
