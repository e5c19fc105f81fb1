#include "SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

Result Fail(Result result, const std::string& what, std::string* error) {
    if (error) *error = what + ": " + std::strerror(errno);
    return result;
}

} // namespace

Result WriteAtomically(const std::string& path, std::string_view data, std::string* error,
                       std::optional<unsigned> mode) {
    const std::string folder = Folder(path);
    const auto slash = path.rfind('/');
    std::string temp = folder + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(Result::CouldNotOpen, "cannot create a file in " + folder, error);

    // mkstemp creates the file as 0600; the replacement keeps the permissions
    // of the file it replaces unless a mode is asked for.
    struct stat old {};
    if (mode) {
        ::fchmod(fd, static_cast<mode_t>(*mode & 07777));
    } else if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    const auto abandon = [&](Result result, const std::string& what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(result, what, error);
    };
    for (std::size_t written = 0; written < data.size();) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon(Result::WriteFailed, "cannot write " + temp);
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon(Result::WriteFailed, "cannot flush " + temp);
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(Result::WriteFailed, "cannot close " + temp, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(Result::CouldNotOpen, "cannot replace " + path, error);
    }
    // The rename itself must reach the disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Result::Ok;
}

} // namespace SafeFile
