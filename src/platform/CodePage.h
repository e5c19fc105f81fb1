#pragma once
// The system's converter for the Windows code pages older files were written
// in, other than 1252 which the program knows itself.

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The bytes of a Windows code page (1250, 932, 10000 for the Macintosh Roman
// set, ...) as UTF-8; an invalid or incomplete sequence gives one U+FFFD for
// its first byte. Nothing when the system cannot convert that code page.
std::optional<std::string> CodePageToUtf8(std::string_view bytes, int codePage);

} // namespace Platform
