#pragma once
// Reading and removing one small file, with the reason when it fails, for
// the files the program reads whole (alarm files, dropped alarms, the
// private password file). Replacing a file is SafeFile's job.
//
// Only regular files are read: a FIFO or a device named like an alarm file
// would hold the program in open() or read() for ever. They are refused
// without blocking (looked at first, then opened non-blocking and checked
// again before a byte is read).

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// More than any alarm file holds (10,000 alarms take a few megabytes); a larger
// file is refused before it is read, so a huge or sparse file cannot exhaust memory.
constexpr std::size_t kMaxWholeFileBytes = 64u << 20;

enum class ReadResult {
    Ok,
    Missing, // no file of that name: not an error for a file that may not exist yet
    Failed,  // error receives the reason; text is left empty (half a file is no file)
};

[[nodiscard]] ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string* error = nullptr);

// The same for a file that holds a secret: refused (Failed, with the reason)
// unless it belongs to this user and nobody else may read or write it.
[[nodiscard]] ReadResult ReadPrivateFile(const std::string& path, std::string& text,
                                         std::string* error = nullptr);

// Why this path cannot be read as a file: "no such file", "not a regular
// file" (a FIFO, a device, a folder); empty for a regular file. Only looks,
// never opens, so it never blocks.
std::string RegularFileProblem(const std::string& path);

// What tells one version of a file from another without reading it: a file
// put in its place has another inode, and a write changes its size or its
// times. Two writes within one tick of the file system's clock that keep the
// size may share a stamp, so a stamp that differs says "changed" for sure, and
// an equal one only "very likely the same".
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1; // -1: no file, or it cannot be looked at
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// Makes the file if it is missing and gives it mode 0600 (for files that
// hold what others must not read, such as the support log). Never follows a link.
[[nodiscard]] bool MakePrivateFile(const std::string& path, std::string* error = nullptr);

// Whether other users could put a file of their own at this path: the file
// or a folder above it may be written by anyone (such as /tmp, even with its
// sticky bit: once our folder there is gone, anyone may make it again).
// Missing parts of the path are skipped.
bool OthersMayReplace(const std::string& path);

// True once no file has that name, also when there was none.
[[nodiscard]] bool RemoveFile(const std::string& path, std::string* error = nullptr);

} // namespace Platform
