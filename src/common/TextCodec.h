#pragma once
// Conversions between the program's UTF-8 strings and the encodings older
// files use: the Windows-1252 code page and UTF-16 little-endian.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TextCodec {

std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf16ToUtf8(const std::u16string& text);
// Code points of UTF-8 text; a malformed sequence gives U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);
// Bytes of a Windows code page (1252, 1250, 932, 10000 for the Macintosh
// Roman set, ...) as UTF-8. A byte the code page lacks, a code page the
// system cannot convert and an incomplete last character give U+FFFD, so
// the text never silently shrinks.
std::string CodePageToUtf8(std::string_view bytes, int codePage);
// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int UnicodeToCp1252(char32_t c);

} // namespace TextCodec
