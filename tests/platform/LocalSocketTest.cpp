#include "LocalSocket.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/socket.h>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;
using Platform::LocalConnection;

namespace {

// A listener and a client connected to it, and the server's end of the connection.
struct Pair {
    Platform::LocalListener listener;
    LocalConnection client;
    LocalConnection server;
};

void Connect(Pair& pair, const std::string& path) {
    ASSERT_TRUE(pair.listener.Listen(path));
    ASSERT_EQ(pair.client.ConnectTo(path, 1000), LocalConnection::Connect::Connected);
    std::optional<LocalConnection> accepted = pair.listener.Accept();
    ASSERT_TRUE(accepted);
    pair.server = std::move(*accepted);
}

} // namespace

// A line each way, whole however it arrives; a line that exceeds the limit, a
// side that closes before its line break, and a side that stays silent are told apart.
TEST(LocalSocket, LinesGoBothWaysAndEveryOtherEndIsToldApart) {
    TestSupport::TempDir temp{"belvane-socket"};
    const std::string path = (temp.path() / "instance-1").string();
    Pair pair;
    Connect(pair, path);
    if (HasFatalFailure()) return;

    std::string line;
    EXPECT_EQ(pair.server.ReadAvailableLine(line, 100), LocalConnection::Read::TimedOut) << "nothing sent yet";
    ASSERT_TRUE(pair.client.WriteAll("OPEN /a", 1000));
    EXPECT_EQ(pair.server.ReadLine(line, 100, 50), LocalConnection::Read::TimedOut) << "no line break yet";
    ASSERT_TRUE(pair.client.WriteAll("%20b\nSHOW\n", 1000));
    ASSERT_EQ(pair.server.ReadLine(line, 100, 1000), LocalConnection::Read::Line);
    EXPECT_EQ(line, "OPEN /a%20b");
    ASSERT_EQ(pair.server.ReadLine(line, 100, 1000), LocalConnection::Read::Line);
    EXPECT_EQ(line, "SHOW");
    ASSERT_TRUE(pair.server.WriteAll("OK\n", 1000));
    ASSERT_EQ(pair.client.ReadLine(line, 100, 1000), LocalConnection::Read::Line);
    EXPECT_EQ(line, "OK");

    // A line longer than the limit, with or without its line break, is refused whole.
    ASSERT_TRUE(pair.client.WriteAll(std::string(20, 'x') + "\n", 1000));
    EXPECT_EQ(pair.server.ReadLine(line, 10, 1000), LocalConnection::Read::TooLong);
    EXPECT_EQ(pair.server.Pending().substr(0, 3), "xxx");

    // A client that has only finished writing still gets its answer.
    ASSERT_TRUE(pair.client.WriteAll("SHOW\n", 1000));
    ASSERT_EQ(::shutdown(pair.client.Descriptor(), SHUT_WR), 0);
    ASSERT_EQ(pair.server.ReadLine(line, 100, 1000), LocalConnection::Read::Line) << "the long line, under a higher limit";
    ASSERT_EQ(pair.server.ReadLine(line, 100, 1000), LocalConnection::Read::Line);
    EXPECT_EQ(line, "SHOW");
    EXPECT_FALSE(pair.server.PeerClosed());
    ASSERT_TRUE(pair.server.WriteAll("NO\n", 1000));
    ASSERT_EQ(pair.client.ReadLine(line, 100, 1000), LocalConnection::Read::Line);
    EXPECT_EQ(line, "NO");

    // A client that goes before its line break: no line, and the server sees it gone.
    Pair second;
    Connect(second, (temp.path() / "instance-2").string());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(second.client.WriteAll("SCRI", 1000));
    second.client.Close();
    EXPECT_TRUE(second.server.PeerClosed());
    EXPECT_EQ(second.server.ReadLine(line, 100, 1000), LocalConnection::Read::Closed);
    // Writing to it fails instead of raising a signal.
    EXPECT_FALSE(second.server.WriteAll(std::string(1 << 20, 'y'), 1000));
}

// The listener's socket is the user's alone and goes with it; a socket that
// nobody listens on any more is refused, which tells its program has gone.
TEST(LocalSocket, ListenersArePrivateAndAGoneOneIsRefused) {
    TestSupport::TempDir temp{"belvane-socket"};
    const fs::path path = temp.path() / "instance-7";
    {
        Platform::LocalListener listener;
        ASSERT_TRUE(listener.Listen(path.string()));
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Listening under its own name only: nothing else is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
        // A second listener in its place (a reused process id) replaces the old socket.
        Platform::LocalListener again;
        EXPECT_TRUE(again.Listen(path.string()));
        EXPECT_FALSE(listener.Accept());
    }
    EXPECT_FALSE(fs::exists(path));

    // A socket file left behind by a program that crashed.
    {
        Platform::LocalListener crashed;
        ASSERT_TRUE(crashed.Listen(path.string()));
        const fs::path kept = temp.path() / "kept";
        fs::rename(path, kept);
        crashed.Close();
        fs::rename(kept, path);
    }
    LocalConnection client;
    std::string error;
    EXPECT_EQ(client.ConnectTo(path.string(), 1000, &error), LocalConnection::Connect::Refused);
    EXPECT_EQ(client.ConnectTo((temp.path() / "missing").string(), 1000, &error), LocalConnection::Connect::Failed);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    // Only a socket is ever replaced: a file in the way stays, and listening fails.
    const fs::path file = temp.path() / "instance-8";
    std::ofstream(file) << "data";
    Platform::LocalListener blocked;
    EXPECT_FALSE(blocked.Listen(file.string(), &error));
    EXPECT_EQ(fs::file_size(file), 4u);
    EXPECT_FALSE(blocked.Listen((temp.path() / std::string(200, 'n')).string(), &error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

// The running instances' sockets, oldest first, and nothing that is no socket.
TEST(LocalSocket, SocketsInAFolderComeOldestFirst) {
    TestSupport::TempDir temp{"belvane-socket"};
    Platform::LocalListener listeners[3];
    const char* names[] = {"instance-30", "instance-4", "other-1"};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(listeners[i].Listen((temp.path() / names[i]).string()));
    std::ofstream(temp.path() / "instance-9") << "no socket";
    // instance-30 is made the youngest, whatever the clock's resolution.
    const auto now = fs::last_write_time(temp.path() / "instance-4");
    fs::last_write_time(temp.path() / "instance-30", now + std::chrono::seconds(5));
    const std::vector<std::string> expected = {(temp.path() / "instance-4").string(),
                                               (temp.path() / "instance-30").string()};
    EXPECT_EQ(Platform::LocalSocketsIn(temp.path().string(), "instance-"), expected);
}
