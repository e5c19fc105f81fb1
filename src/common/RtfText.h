#pragma once
// The one RTF escaping of text: what the alarm files and the log window write.
// The result is pure ASCII, so it means the same in any code page: characters
// of Windows-1252 beyond ASCII become \'hh, all others \uN? (UTF-16 units, a
// surrogate pair for characters beyond the first plane), and backslashes and
// braces are escaped so that they show as themselves.

#include <string>
#include <string_view>

namespace Brask {

// Appends the UTF-8 text escaped; a line feed becomes "\par ".
void AppendRtfText(std::string& out, std::string_view utf8);

// \'hh for one byte.
void AppendRtfHexEscape(std::string& out, unsigned byte);

} // namespace Brask
