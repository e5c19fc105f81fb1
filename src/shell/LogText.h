#pragma once
// The log window's rich text as plain lines, until a rich-text reader exists:
// groups of the header (font and colour tables, "\*" destinations) are
// skipped, "\par" ends a line, "\'hh" is a Windows-1252 byte, "\uN" a UTF-16
// unit (its one fallback character skipped), "\\", "\{" and "\}" stand for
// themselves; other control words are dropped.

#include <QString>

#include <string_view>

namespace Orrin {

QString RtfToPlainText(std::string_view rtf);

} // namespace Orrin
