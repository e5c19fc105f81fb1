#pragma once
// Reading and removing one small file, with the reason when it fails, for
// the few files the program keeps outside its alarm files (the private
// password file). Replacing a file is SafeFile's job.

#include <string>

namespace Platform {

enum class ReadResult {
    Ok,
    Missing, // no file of that name: not an error for a file that may not exist yet
    Failed,  // error receives the reason; text is left empty (half a file is no file)
};

[[nodiscard]] ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string* error = nullptr);

// True once no file has that name, also when there was none.
[[nodiscard]] bool RemoveFile(const std::string& path, std::string* error = nullptr);

} // namespace Platform
