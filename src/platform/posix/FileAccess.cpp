#include "FileAccess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {
void Describe(std::string* error, int number) {
    if (error) *error = std::strerror(number);
}
} // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string* error) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        Describe(error, errno);
        return ReadResult::Failed;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    const int readError = n < 0 ? errno : 0;
    ::close(fd);
    if (readError) {
        text.clear();
        Describe(error, readError);
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

bool RemoveFile(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Describe(error, errno);
    return false;
}

} // namespace Platform
