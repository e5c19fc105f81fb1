#pragma once
// Local stream sockets (Unix domain sockets) for the hand-over between
// Belvane's instances and belvane-cli: one line each way, every wait bounded.
// Plain system calls, so that the command-line tool needs no toolkit to talk
// to a running program, and the program no networking library to listen.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// One connection, closed when destroyed.
class LocalConnection {
public:
    enum class Connect {
        Connected,
        Refused, // the socket is there but nobody listens: its program has gone
        Failed,  // error receives the reason
    };
    enum class Read {
        Line,     // the line, without its line break
        TooLong,  // more than the limit came without a line break
        Closed,   // the other side closed before a whole line came
        TimedOut, // or failed; nothing more will come in time
    };

    LocalConnection() = default;
    explicit LocalConnection(int fd) : m_fd(fd) {}
    ~LocalConnection();
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;
    LocalConnection(LocalConnection&& other) noexcept;
    LocalConnection& operator=(LocalConnection&& other) noexcept;

    [[nodiscard]] Connect ConnectTo(const std::string& path, int timeoutMs, std::string* error = nullptr);
    // False when not all of it could be written within the time.
    [[nodiscard]] bool WriteAll(const std::string& data, int timeoutMs);
    // Waits for a whole line of at most limit bytes (its line break not counted).
    [[nodiscard]] Read ReadLine(std::string& line, std::size_t limit, int timeoutMs);
    // What has come so far without waiting, for a caller that waits itself
    // (an event loop): Line once a whole line is there, TimedOut while it is not.
    [[nodiscard]] Read ReadAvailableLine(std::string& line, std::size_t limit);
    // What came without a line break yet (after TooLong: the start of the refused line).
    const std::string& Pending() const { return m_buffer; }
    // True when the other side has closed or reset the connection (or it is closed here);
    // not when it has only finished writing.
    bool PeerClosed() const;
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }

private:
    Read TakeLine(std::string& line, std::size_t limit);
    int m_fd = -1;
    std::string m_buffer;
    bool m_ended = false;
};

// A listening socket only this user may use, removed when destroyed.
class LocalListener {
public:
    LocalListener() = default;
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Listens at path (an older socket there is replaced), mode 0600, without
    // blocking: Accept then returns at once.
    [[nodiscard]] bool Listen(const std::string& path, std::string* error = nullptr);
    // The next waiting connection (non-blocking), none when there is none;
    // outOfDescriptors tells when one waits but the process cannot take it now.
    std::optional<LocalConnection> Accept(bool* outOfDescriptors = nullptr);
    void Close();
    int Descriptor() const { return m_fd; }
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

// Waits until one of the open connections has something to read (or its
// other side closed), at most timeoutMs; false when the time ran out first.
[[nodiscard]] bool WaitForAnyReadable(const std::vector<const LocalConnection*>& connections, int timeoutMs);

// The sockets in folder whose names start with prefix, oldest first.
std::vector<std::string> LocalSocketsIn(const std::string& folder, const std::string& prefix);

} // namespace Platform
