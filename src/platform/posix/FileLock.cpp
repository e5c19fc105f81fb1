/*
 * Holds an flock lock on a lock file, exclusive or shared, taken without waiting. Take releases
 * any lock already held, opens the file (creating it with mode 0600) and tries the lock. The
 * descriptor kept in m_handle is the lock itself, and Release frees it by closing the descriptor.
 * A move hands the descriptor over and leaves the source at -1, so only one object ever closes it.
 */
#include "FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace Platform {

FileLock::~FileLock() {
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // The lock this object held is dropped before it takes over the other's.
        Release();
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

FileLock::Result FileLock::TryLock(const std::string& path, std::string* error) {
    return Take(path, LOCK_EX, error);
}

FileLock::Result FileLock::TryLockShared(const std::string& path, std::string* error) {
    return Take(path, LOCK_SH, error);
}

bool FileLock::Share(std::string* error) {
    if (m_handle < 0) {
        if (error) *error = "no lock is held";
        return false;
    }
    int shared;
    // Changes the mode of the held lock without closing the descriptor; LOCK_NB turns a
    // conflicting holder into a failure instead of a wait, and EINTR retries.
    while ((shared = ::flock(static_cast<int>(m_handle), LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (shared == 0) return true;
    if (error) *error = std::string("cannot share the lock: ") + std::strerror(errno);
    return false;
}

FileLock::Result FileLock::Take(const std::string& path, int mode, std::string* error) {
    Release();
    // A link at the lock path makes open fail, and O_NONBLOCK keeps a FIFO there from blocking.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // The lock file itself is never removed: another start may be about to
    // lock the name, and would then hold a lock of a file nobody else sees.
    int locked;
    while ((locked = ::flock(fd, mode | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int reason = errno;
        ::close(fd);
        // Another process holds the lock: the caller gets Held, and error is left untouched.
        if (reason == EWOULDBLOCK) return Result::Held;
        if (error) *error = "cannot lock " + path + ": " + std::strerror(reason);
        return Result::Failed;
    }
    m_handle = fd;
    return Result::Taken;
}

void FileLock::Release() {
    if (m_handle < 0) return;
    ::close(static_cast<int>(m_handle)); // closing drops the lock
    m_handle = -1;
}

} // namespace Platform
