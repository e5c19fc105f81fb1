#include "SafeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
    SafeFileTest() : dir(fs::temp_directory_path() / ("belvane-safe-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SafeFileTest() override { fs::remove_all(dir); }

    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<fs::path> Leftovers() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(".alarms", 0) == 0) files.push_back(e.path());
        return files;
    }

    fs::path dir;
};

TEST_F(SafeFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    const fs::path path = dir / "alarms.alarm";
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "one"), SafeFile::Result::Ok);
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), "two"), SafeFile::Result::Ok);
    EXPECT_EQ(Contents(path), "two");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(Leftovers().empty());

    std::string error;
    EXPECT_EQ(SafeFile::WriteAtomically((dir / "missing" / "x").string(), "x", &error),
              SafeFile::Result::CouldNotOpen);
    EXPECT_FALSE(error.empty());
}

TEST_F(SafeFileTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    const fs::path path = dir / "alarms.alarm";
    // Two complete versions, large enough that a kill often lands in the middle of a write.
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        versions[v].reserve(4 << 20);
        while (versions[v].size() < (4u << 20))
            versions[v] += "<alarm version=\"30\"><name>version " + std::to_string(v) + "</name></alarm>\n";
    }
    ASSERT_EQ(SafeFile::WriteAtomically(path.string(), versions[0]), SafeFile::Result::Ok);

    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            for (unsigned i = 0;; ++i) {
                // Reports each save before it starts, so the parent knows one is under way.
                const char tick = 1;
                if (::write(progress[1], &tick, 1) != 1) ::_exit(1);
                if (SafeFile::WriteAtomically(path.string(), versions[(i + 1) % 2]) != SafeFile::Result::Ok)
                    ::_exit(2);
            }
        }
        ::close(progress[1]);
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
        for (const fs::path& temp : Leftovers())
            fs::remove(temp); // an interrupted save leaves its temporary file, never a damaged alarm file
    }
}

} // namespace
