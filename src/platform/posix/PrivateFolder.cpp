/*
 * Creates a folder and any missing parents, each new one as 0700, then checks the last folder
 * through a descriptor that does not follow links: it must belong to the effective user, and its
 * mode is tightened to 0700 when it is not. UserRuntimeFolder returns the session's runtime folder
 * when that variable names an existing folder; otherwise it builds a per-user folder under the
 * temporary folder and puts it through the same check. Failures return false or an empty string,
 * and fill the optional text with the errno description.
 */
#include "PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// mkdir -p with 0700 for every folder it makes; existing ones are left as they are.
bool MakeWithParents(const std::string& path, std::string* error) {
    // An existing entry of any kind counts as success here; the later open with O_DIRECTORY is
    // what rejects a file of that name.
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (errno != ENOENT) return Fail(error, "cannot make " + path);
    const auto slash = path.rfind('/');
    // A name with no slash, or one directly under the root, has no parent that could be made.
    if (slash == std::string::npos || slash == 0) return Fail(error, "cannot make " + path);
    if (!MakeWithParents(path.substr(0, slash), error)) return false;
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
    return Fail(error, "cannot make " + path);
}

} // namespace

bool PrivateFolder(const std::string& path, std::string* error) {
    if (!MakeWithParents(path, error)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open " + path + " as a folder that is no link");
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
    const bool private_ = ours && ((st.st_mode & 0777) == 0700 || ::fchmod(fd, 0700) == 0);
    // close may overwrite errno, so the fstat or fchmod error reported below is kept.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (!ours) {
        errno = EPERM;
        return Fail(error, path + " belongs to another user");
    }
    return private_ || Fail(error, "cannot make " + path + " private");
}

std::string UserRuntimeFolder(std::string* error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    // The temporary folder is everyone's: the folder in it must be ours alone.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const passwd* user = ::getpwuid(::geteuid());
    // With no password entry, the numeric uid names the folder.
    folder += "/runtime-" + (user ? std::string(user->pw_name) : std::to_string(::geteuid()));
    return PrivateFolder(folder, error) ? folder : std::string();
}

} // namespace Platform
