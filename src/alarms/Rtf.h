#pragma once
// Rich text built from a plain-text message, and the ASCII form in which
// alarm files keep rich text.

#include <string>
#include <string_view>

// The message (UTF-8) as RTF in one plain-text paragraph per line. The result
// is pure ASCII: characters of Windows-1252 beyond ASCII become \'hh, all
// others \uN?, and backslashes and braces are escaped so that they show as
// themselves. A line feed becomes "\par ".
std::string PlainTextToRtf(std::string_view message);

// RTF bytes with every byte above 0x7F written as \'hh. Older files hold such
// bytes raw in the Windows-1252 code page, which would not be valid UTF-8.
std::string RtfToAscii(std::string_view rtf);
