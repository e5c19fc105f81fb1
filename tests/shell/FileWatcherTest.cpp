#include "FileWatcher.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The file's times moved on, as a later write within another tick would leave them.
void Touch(const fs::path& path, int secondsLater) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + secondsLater, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What the program checks before each edit and save: a change by another
// program is seen at once, whatever its size, and a file only touched is no change.
TEST(FileWatcher, SeesAnotherProgramsVersionAtOnceAndNotAMereTouch) {
    TestSupport::TempDir dir("belvane-watch");
    const fs::path file = dir.path() / "tea.alarm";
    Write(file, "<alarms>one</alarms>");
    FileWatcher watcher;
    watcher.Watch(file.string());
    EXPECT_FALSE(watcher.HasUnseenChange());

    Touch(file, 5); // a synchronising tool sets the time, the content stays
    EXPECT_FALSE(watcher.HasUnseenChange());
    Write(file, "<alarms>one</alarms>"); // written again with the same content
    EXPECT_FALSE(watcher.HasUnseenChange());

    // Another version of the same size put in its place, as atomic writers do.
    Write(dir.path() / "new", "<alarms>two</alarms>");
    fs::rename(dir.path() / "new", file);
    EXPECT_TRUE(watcher.HasUnseenChange());
    watcher.Remember(); // the program took it in
    EXPECT_FALSE(watcher.HasUnseenChange());

    Write(file, "<alarms>six</alarms>"); // changed in place, same size
    Touch(file, 10);
    EXPECT_TRUE(watcher.HasUnseenChange());

    fs::remove(file); // gone: nothing to take in, and no change to report
    watcher.Remember();
    EXPECT_FALSE(watcher.HasUnseenChange());
}

} // namespace
