/*
 * Reads whole files into memory, refusing anything that is not a regular file within a size limit,
 * and answers small questions about paths. Read opens without blocking and checks the opened
 * descriptor rather than the path again. In the private mode it also refuses links, files of other
 * users, and modes that open the file to group or others. The two public readers differ only in
 * that mode. The other functions each inspect or change one path and share only Describe for errno
 * text.
 */
#include "FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {
void Describe(std::string* error, int number) {
    if (error) *error = std::strerror(number);
}

constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kTooLarge = "the file is too large (more than 64 MB)";

ReadResult Read(const std::string& path, std::string& text, std::string* error, bool secret) {
    text.clear();
    // Non-blocking: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (secret ? O_NOFOLLOW : 0));
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        Describe(error, errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    std::string refused;
    // Checked through the descriptor, so the file checked is the file that is then read.
    if (::fstat(fd, &st) != 0) {
        refused = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        refused = kNotRegular;
    } else if (st.st_size > static_cast<off_t>(kMaxWholeFileBytes)) {
        refused = kTooLarge;
    } else if (secret && st.st_uid != ::geteuid()) {
        refused = "the file belongs to another user";
    } else if (secret && (st.st_mode & 077) != 0) {
        char mode[64];
        std::snprintf(mode, sizeof mode, "others may read or change it (mode %04o)",
                      static_cast<unsigned>(st.st_mode & 07777));
        refused = mode;
    }
    if (!refused.empty()) {
        ::close(fd);
        if (error) *error = refused;
        return ReadResult::Failed;
    }
    char buffer[4096];
    ssize_t n;
    // Reads until end of file (0) or an error. After EINTR, n is negative, so nothing is appended
    // and the loop tries again.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxWholeFileBytes) break; // it grew while being read
    }
    // After the loop n is 0 at end of file, or positive only when the size check broke out of it.
    const int readError = n < 0 ? errno : 0;
    ::close(fd);
    // Partial text is never returned; it is cleared on any failure.
    if (readError || text.size() > kMaxWholeFileBytes) {
        text.clear();
        if (readError)
            Describe(error, readError);
        else if (error)
            *error = kTooLarge;
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}
} // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string* error) {
    return Read(path, text, error, false);
}

ReadResult ReadPrivateFile(const std::string& path, std::string& text, std::string* error) {
    return Read(path, text, error, true);
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    // A path that cannot be stat'ed gets an empty stamp.
    if (::stat(path.c_str(), &st) != 0) return {};
    // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

std::string RegularFileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such file" : std::strerror(errno);
    return S_ISREG(st.st_mode) ? std::string() : kNotRegular;
}

bool MakePrivateFile(const std::string& path, std::string* error) {
    // No O_TRUNC, so an existing file keeps its contents; O_NONBLOCK keeps a FIFO at the path from
    // making open wait.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        Describe(error, errno);
        return false;
    }
    // The mode given to open applies only to a new file and is cut by the umask, so the mode is
    // set again, which also covers an existing file.
    const bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok) Describe(error, errno);
    ::close(fd);
    return ok;
}

bool OthersMayReplace(const std::string& path) {
    std::string part = path;
    for (;;) {
        struct stat st {};
        // lstat judges a link itself, skips it and never looks at its target. For "/tmp/a/b" the
        // checks go /tmp/a/b, /tmp/a, /tmp, then "/" once part is empty.
        if (::lstat(part.empty() ? "/" : part.c_str(), &st) == 0 && (st.st_mode & S_IWOTH) &&
            !S_ISLNK(st.st_mode))
            return true;
        if (part.empty()) return false;
        const auto slash = part.rfind('/');
        if (slash == std::string::npos) return false; // a relative path: its folders are not known here
        part.resize(slash);
    }
}

bool RemoveFile(const std::string& path, std::string* error) {
    // A file that is already missing counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Describe(error, errno);
    return false;
}

} // namespace Platform
