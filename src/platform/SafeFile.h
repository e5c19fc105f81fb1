#pragma once
// Replacing a file so that a crash or power cut at any moment leaves either
// the old file or the new one, whole: the data goes to a temporary file in the
// same folder, which is flushed to disk and then renamed over the old file.
// A path that is a symbolic link is written through: the file it points to is
// replaced and the link stays. The replacement keeps the old file's owner and
// group where the process may set them. After a successful write, temporary
// files that killed earlier writes of the same file left behind are removed.
// One implementation per platform.

#include <optional>
#include <string>
#include <string_view>

namespace SafeFile {

enum class Result {
    Ok,
    CouldNotOpen, // the temporary file could not be created, or the target could not be replaced
    WriteFailed,  // the disk refused the data (full, read-only, I/O error)
};

// error receives a description when the result is not Ok. Without a mode the
// file keeps the mode of the file it replaces (a new file gets 0666 less the
// umask); with one it always gets exactly that mode, from its first byte on.
[[nodiscard]] Result WriteAtomically(const std::string& path, std::string_view data,
                                     std::string* error = nullptr,
                                     std::optional<unsigned> mode = std::nullopt);

} // namespace SafeFile
