// How it works: a path that is a symbolic link (a file kept in a synchronised
// folder, say) is followed to the file it names, so that the link stays a
// link and the file it points to is the one replaced. The data goes to a
// temporary ".NAME.belvane-tmp.XXXXXX" beside that file, made with mkstemp
// (the marker keeps the user's own ".NAME.backup" and the like apart from
// what this writer may delete as a leftover), given the old
// file's mode, owner and group (as far as this process may set them), flushed
// and renamed over it. A writer killed half-way leaves only its temporary
// file; the next successful write of the same file removes such leftovers.
// A writer holds an flock on its temporary file until the rename, and the
// tidying skips files that are locked or younger than a few minutes, so that
// two programs saving the same file never delete each other's work: the lock
// covers a slow write, the age the moment between mkstemp and flock.

#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Result Fail(Result result, const std::string& what, Failure* error) {
    error->cause = std::error_code(errno, std::generic_category());
    error->description = what + ": " + std::strerror(errno);
    return result;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link, or names nothing yet). The chain is followed at most as far as the
// system itself would follow it; longer chains, or loops, fail with ELOOP.
bool ResolveLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string next(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), next.data(), next.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) >= next.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        next.resize(static_cast<std::size_t>(n));
        // A relative link is relative to the folder that holds it.
        target = next.front() == '/' ? next : Folder(target) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// What follows ".NAME" in the name of a temporary file: a marker that no
// file of the user's has, then mkstemp's six characters.
constexpr std::string_view kTemporaryMarker = ".belvane-tmp.";
constexpr std::size_t kUniqueChars = 6;

// ".NAME.belvane-tmp." followed by six characters of mkstemp's set: a
// temporary file of this writer for NAME, and nothing else.
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
    const std::size_t prefix = 1 + name.size() + kTemporaryMarker.size();
    if (entry.size() != prefix + kUniqueChars || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry.substr(1 + name.size(), kTemporaryMarker.size()) != kTemporaryMarker)
        return false;
    for (const char* c = entry.data() + prefix; c != entry.data() + entry.size(); ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!ok) return false;
    }
    return true;
}

// Leftovers of earlier writes of the same file that were killed before their
// rename. A file that another writer still holds locked, or that is too young
// to be sure it is not just being started, is left alone.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return; // only tidying: the write itself succeeded
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        const int fd =
            ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const bool old = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         now - st.st_mtime >= kLeftoverMinimumAgeSeconds;
        if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(::dirfd(listing), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

// The process's umask, read without changing it: umask() can only be read by
// setting it, and for that moment another thread's new files would be 0666.
mode_t CurrentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = ::umask(0077); // the brief change errs on the private side
    ::umask(mask);
    return mask;
}

std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

} // namespace

Result WriteAtomically(const std::string& path, std::string_view data, std::string* error,
                       std::optional<unsigned> mode) {
    Failure failure;
    const Result result = WriteAtomically(path, data, failure, mode);
    if (error) *error = failure.description;
    return result;
}

Result WriteAtomically(const std::string& path, std::string_view data, Failure& failure,
                       std::optional<unsigned> mode) {
    failure = {};
    Failure* const error = &failure;
    std::string target;
    if (!ResolveLinks(path, target))
        return Fail(Result::CouldNotOpen, "cannot follow the link " + path, error);
    const std::string folder = Folder(target);
    const std::string name = Name(target);
    std::string temp = folder + "/." + name + std::string(kTemporaryMarker) + std::string(kUniqueChars, 'X');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(Result::CouldNotOpen, "cannot create a file in " + folder, error);
    // Marks the file as in use until the rename (the lock ends with the process).
    // Without it (a file system that has no locks) only the age rule protects
    // a slow write from another writer's tidying: worth a note, not a failure.
    std::string notes;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        notes = "cannot lock " + temp + " while writing it: " + std::strerror(errno);

    // mkstemp creates the file as 0600 and ours; the replacement takes the
    // owner, group and permissions of the file it replaces (the owner first:
    // a change of owner may clear set-id bits), or exactly the mode asked for.
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only root may give a file away; a member of the group may still set the group.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            (void)ignored;
        }
    }
    mode_t permissions;
    if (mode) {
        permissions = static_cast<mode_t>(*mode & 07777);
    } else if (replacing) {
        permissions = old.st_mode & 07777;
    } else {
        permissions = 0666 & ~CurrentUmask();
    }

    const auto abandon = [&](Result result, const std::string& what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(result, what, error);
    };
    // A file that cannot get the mode it must have (a private file readable by
    // others, or a shared one suddenly private) is not saved: the old file stays.
    if (::fchmod(fd, permissions) != 0)
        return abandon(Result::WriteFailed, "cannot give " + temp + " the mode " + OctalMode(permissions));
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
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(Result::CouldNotOpen, "cannot replace " + target, error);
    }
    // The rename itself must reach the disk too.
    // The new file is in place either way; a failure here only means a power
    // cut soon after might bring back the old one, so it is reported, not fatal.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        if (!notes.empty()) notes += "; ";
        notes += "cannot flush the folder " + folder + ": " + std::strerror(errno);
    }
    if (dir >= 0) ::close(dir);
    RemoveLeftovers(folder, name);
    failure.description = notes;
    return Result::Ok;
}

namespace Detail {

std::error_code RenameByLink(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
    if (::unlink(from.c_str()) != 0) {
        const int saved = errno;
        ::unlink(to.c_str()); // the new name is ours: undo, so the file keeps one name
        return {saved, std::generic_category()};
    }
    return {};
}

} // namespace Detail

std::error_code RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // Kernels or file systems without the flag (EINVAL, ENOSYS, EOPNOTSUPP).
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return Detail::RenameByLink(from, to);
    return {errno, std::generic_category()};
}

} // namespace SafeFile
