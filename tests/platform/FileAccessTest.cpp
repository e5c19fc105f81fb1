#include "FileAccess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(FileAccess, ReadsAWholeFileOrSaysWhyNot) {
    TestSupport::TempDir dir("belvane-files");
    const fs::path file = dir.path() / "password";
    TestSupport::WriteFile(file, std::string(10000, 'x') + "end");
    std::string text;
    std::string error;
    EXPECT_EQ(Platform::ReadWholeFile(file.string(), text), Platform::ReadResult::Ok);
    EXPECT_EQ(text, std::string(10000, 'x') + "end");

    EXPECT_EQ(Platform::ReadWholeFile((dir.path() / "none").string(), text, &error),
              Platform::ReadResult::Missing);
    EXPECT_TRUE(text.empty());
    // Any folder opens for reading but reads as an error, whoever runs the test.
    EXPECT_EQ(Platform::ReadWholeFile(dir.path().string(), text, &error), Platform::ReadResult::Failed);
    EXPECT_EQ(error, std::strerror(EISDIR));
}

TEST(FileAccess, RemovingAFileThatIsNotThereSucceeds) {
    TestSupport::TempDir dir("belvane-files");
    const fs::path file = dir.path() / "password";
    TestSupport::WriteFile(file, "x");
    EXPECT_TRUE(Platform::RemoveFile(file.string()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(Platform::RemoveFile(file.string()));
    std::string error;
    fs::create_directories(dir.path() / "folder");
    EXPECT_FALSE(Platform::RemoveFile((dir.path() / "folder").string(), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
