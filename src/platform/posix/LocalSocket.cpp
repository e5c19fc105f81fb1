/*
 * Unix-domain stream sockets for a line-based exchange between local processes. LocalListener
 * binds under a hidden name, listens, renames the socket into place, and removes it on Close;
 * Accept hands out non-blocking LocalConnections. A LocalConnection, whether accepted or made by
 * ConnectTo, keeps bytes it has read in m_buffer and sets m_ended once the peer has ended. Line
 * reads take one newline-ended line at a time from that buffer. Each wait uses a deadline computed
 * once, so retries after EINTR do not stretch the total time.
 */
#include "LocalSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down and clamps at 0, so a deadline that has passed makes poll return at once.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the descriptor to become ready; false on timeout or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, MsLeft(deadline));
        if (ready > 0) return true;
        // After EINTR, poll runs again with whatever time is left before the same deadline.
        if (ready == 0 || errno != EINTR) return false;
    }
}

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The address of path; false when the path does not fit into one.
bool AddressOf(const std::string& path, sockaddr_un& address, std::string* error) {
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, so the path must be shorter than the field. On
    // Linux, where the field holds 108 bytes, 107 characters is the longest path.
    if (path.empty() || path.size() >= sizeof address.sun_path || path.find('\0') != std::string::npos) {
        if (error) *error = "the socket path is too long for the system: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

LocalConnection::~LocalConnection() {
    Close();
}

LocalConnection::LocalConnection(LocalConnection&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_buffer(std::move(other.m_buffer)), m_ended(other.m_ended) {}

LocalConnection& LocalConnection::operator=(LocalConnection&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_buffer = std::move(other.m_buffer);
        m_ended = other.m_ended;
    }
    return *this;
}

void LocalConnection::Close() {
    // Resetting the buffer and the end flag lets the object be reused for a new connection.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_ended = false;
}

bool LocalConnection::PeerClosed() const {
    if (m_fd < 0 || m_ended) return true;
    // Only a side that has closed for good: one that has only finished writing still reads the answer.
    pollfd entry{m_fd, 0, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR)) != 0;
}

LocalConnection::Connect LocalConnection::ConnectTo(const std::string& path, int timeoutMs, std::string* error) {
    Close();
    sockaddr_un address{};
    if (!AddressOf(path, address, error)) return Connect::Failed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = Reason("cannot make a socket");
        return Connect::Failed;
    }
    // A blocking connect that waits at most this long (a listener whose queue is full).
    // At least a millisecond: a time of zero would wait for ever.
    const int waitMs = timeoutMs > 0 ? timeoutMs : 1;
    // For example, 2500 ms becomes 2 s and 500000 µs.
    timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // A socket file with no listener behind it gives ECONNREFUSED, reported as Refused so the
        // caller can tell it from other failures.
        const bool refused = errno == ECONNREFUSED;
        if (error) *error = Reason("cannot connect to " + path);
        ::close(fd);
        return refused ? Connect::Refused : Connect::Failed;
    }
    timeval none{};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    m_fd = fd;
    return Connect::Connected;
}

bool LocalConnection::WriteAll(const std::string& data, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (m_fd >= 0 && done < data.size()) {
        // Never a signal for a reader that has gone: a failed write says so.
        const ssize_t n = ::send(m_fd, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(m_fd, POLLOUT, deadline)) return false;
        } else {
            // A send of 0 bytes or any other error ends the write unfinished.
            return false;
        }
    }
    return m_fd >= 0;
}

LocalConnection::Read LocalConnection::TakeLine(std::string& line, std::size_t limit) {
    const std::size_t end = m_buffer.find('\n');
    if (end != std::string::npos) {
        // With limit 10 and a newline at 12, the result is TooLong and the line stays in the
        // buffer.
        if (end > limit) return Read::TooLong;
        line.assign(m_buffer, 0, end);
        m_buffer.erase(0, end + 1);
        return Read::Line;
    }
    // More than limit bytes without a newline can never become a line within the limit.
    if (m_buffer.size() > limit) return Read::TooLong;
    // After the peer ends, bytes left without a newline are not returned as a line.
    return m_ended ? Read::Closed : Read::TimedOut;
}

LocalConnection::Read LocalConnection::ReadAvailableLine(std::string& line, std::size_t limit) {
    char chunk[16384];
    // Reads only until a line is complete or the buffer passes the limit; bytes after the newline
    // stay buffered for the next call.
    while (m_fd >= 0 && !m_ended && m_buffer.find('\n') == std::string::npos && m_buffer.size() <= limit) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            m_ended = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else {
            m_ended = true; // a reset connection ends like a closed one
        }
    }
    return TakeLine(line, limit);
}

LocalConnection::Read LocalConnection::ReadLine(std::string& line, std::size_t limit, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const Read read = ReadAvailableLine(line, limit);
        // Anything but TimedOut is final. With a closed descriptor there is nothing to wait on
        // either.
        if (read != Read::TimedOut || m_fd < 0) return read;
        // Waits for more data, then tries again with the same deadline.
        if (!WaitFor(m_fd, POLLIN, deadline)) return Read::TimedOut;
    }
}

LocalListener::~LocalListener() {
    Close();
}

void LocalListener::Close() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_path.c_str());
    m_path.clear();
}

bool LocalListener::Listen(const std::string& path, std::string* error) {
    Close();
    sockaddr_un address{};
    if (!AddressOf(path, address, error)) return false;
    // Only a socket is ever replaced (an older instance's, of a reused process id).
    struct stat st {};
    // A missing path is fine; only an existing file other than a socket stops the listen.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
        if (error) *error = "cannot listen on " + path + ": another file has that name";
        return false;
    }
    // Made under a name of its own and renamed into place once it listens: a
    // socket that is there but refuses connections passes for one whose program
    // has gone, and others remove it.
    const std::size_t slash = path.rfind('/');
    // For example, "/run/x/app.sock" in process 42 gives "/run/x/.listening-42"; a path without a
    // slash gives ".listening-42" in the current folder.
    const std::string hidden = path.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".listening-" +
                               std::to_string(::getpid());
    sockaddr_un hiddenAddress{};
    if (!AddressOf(hidden, hiddenAddress, error)) return false;
    ::unlink(hidden.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = Reason("cannot make a socket");
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&hiddenAddress), sizeof hiddenAddress) != 0) {
        if (error) *error = Reason("cannot listen on " + path);
        ::close(fd);
        return false;
    }
    // The folder is private already; the socket is too.
    if (::chmod(hidden.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 || ::rename(hidden.c_str(), path.c_str()) != 0) {
        if (error) *error = Reason("cannot listen on " + path);
        ::close(fd);
        ::unlink(hidden.c_str());
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

std::optional<LocalConnection> LocalListener::Accept(bool* outOfDescriptors) {
    if (outOfDescriptors) *outOfDescriptors = false;
    if (m_fd < 0) return std::nullopt;
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return LocalConnection(fd);
        if (errno == EINTR) continue;
        // Lets the caller tell a shortage of descriptors or memory from other failures of accept.
        if (outOfDescriptors) *outOfDescriptors = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
        return std::nullopt;
    }
}

// Closed connections are left out; with none open, poll just sleeps until the timeout and the
// result is false.
bool WaitForAnyReadable(const std::vector<const LocalConnection*>& connections, int timeoutMs) {
    std::vector<pollfd> entries;
    for (const LocalConnection* connection : connections)
        if (connection->IsOpen()) entries.push_back({connection->Descriptor(), POLLIN, 0});
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int ready = ::poll(entries.data(), entries.size(), MsLeft(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

std::vector<std::string> LocalSocketsIn(const std::string& folder, const std::string& prefix) {
    std::vector<std::pair<timespec, std::string>> sockets;
    // A folder that cannot be opened gives an empty list.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // rfind with position 0 matches only at the start, so this keeps names that begin with
            // prefix.
            if (name.rfind(prefix, 0) != 0) continue;
            const std::string path = folder + "/" + name;
            struct stat st {};
            // lstat keeps links out; only socket files themselves are listed.
            if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) sockets.emplace_back(st.st_mtim, path);
        }
        ::closedir(dir);
    }
    // Oldest first by modification time, comparing nanoseconds when the seconds are equal.
    std::sort(sockets.begin(), sockets.end(), [](const auto& a, const auto& b) {
        return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec < b.first.tv_sec : a.first.tv_nsec < b.first.tv_nsec;
    });
    std::vector<std::string> paths;
    for (auto& socket : sockets) paths.push_back(std::move(socket.second));
    return paths;
}

} // namespace Platform
