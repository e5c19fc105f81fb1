#pragma once
// Replacing a file so that a crash or power cut at any moment leaves either
// the old file or the new one, whole: the data goes to a temporary file in the
// same folder, which is flushed to disk and then renamed over the old file.
// A path that is a symbolic link is written through: the file it points to is
// replaced and the link stays. The replacement keeps the old file's owner and
// group where the process may set them. After a successful write, temporary
// files that killed earlier writes of the same file left behind are removed;
// another writer's temporary file that may still be in use is left alone.
// Temporary files are named ".NAME.belvane-tmp." and six letters or digits;
// no other file is ever removed.
// One implementation per platform.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace SafeFile {

enum class Result {
    Ok,
    CouldNotOpen, // the temporary file could not be created, or the target could not be replaced
    WriteFailed,  // the disk refused the data (full, read-only, I/O error)
};

// error receives a description when the result is not Ok; when it is Ok, error
// receives what went wrong without spoiling the write (the temporary file
// could not be locked, the folder not flushed), or is emptied. A file that
// cannot be given its mode is not written. Without a mode the
// file keeps the mode of the file it replaces (a new file gets 0666 less the
// umask); with one it always gets exactly that mode, from its first byte on.
[[nodiscard]] Result WriteAtomically(const std::string& path, std::string_view data,
                                     std::string* error = nullptr,
                                     std::optional<unsigned> mode = std::nullopt);

// Why a write failed: the system's error of the step that failed (permission
// denied, read-only file system, no such folder, ...), which tells a failure
// that may pass from one that will not, and the description as above.
struct Failure {
    std::error_code cause;
    std::string description;
};
// The same write; failure is filled when the result is not Ok (when it is Ok,
// its cause is empty and its description holds the notes as above).
[[nodiscard]] Result WriteAtomically(const std::string& path, std::string_view data, Failure& failure,
                                     std::optional<unsigned> mode = std::nullopt);

// Gives the file `from` the name `to` unless that name is taken: then it fails
// with errc::file_exists and both files stay as they are, even when another
// process creates `to` at the same moment (no check-then-rename window).
[[nodiscard]] std::error_code RenameNoReplace(const std::string& from, const std::string& to);

// A temporary file younger than this may belong to a write under way in
// another process and is never removed as a leftover.
inline constexpr int kLeftoverMinimumAgeSeconds = 600;

namespace Detail {
// RenameNoReplace's way on file systems that refuse the kernel's no-replace
// rename: a new hard link (which never replaces) and then removing the old name.
[[nodiscard]] std::error_code RenameByLink(const std::string& from, const std::string& to);
} // namespace Detail

} // namespace SafeFile
