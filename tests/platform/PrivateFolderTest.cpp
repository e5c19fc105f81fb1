/*
 * Checks that Platform::PrivateFolder creates a missing folder together with its missing parents,
 * tightens an existing 0755 folder, and refuses a symlink to a folder and a plain file. The error
 * text is filled exactly when it refuses, and each accepted path must end up a real directory with
 * mode exactly 0700.
 */
#include "PrivateFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(PrivateFolder, IsMadeOrMadePrivateAndNeverALinkOrAFile) {
    TestSupport::TempDir temp{"belvane-private"};
    const fs::path base = temp.path();
    fs::create_directory(base / "open");
    ::chmod((base / "open").c_str(), 0755);
    fs::create_directory(base / "target");
    fs::create_directory_symlink(base / "target", base / "link");
    std::ofstream(base / "file") << "x";

    const struct {
        const char* name;
        bool accepted;
    } cases[] = {{"missing/parent/belvane", true}, {"open", true}, {"link", false}, {"file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = base / c.name;
        std::string error;
        EXPECT_EQ(Platform::PrivateFolder(path.string(), &error), c.accepted);
        EXPECT_EQ(error.empty(), c.accepted) << error;
        if (!c.accepted) continue;
        struct stat st {};
        // lstat, not stat, so a symlink left at the path would not pass as a directory.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}
