#pragma once
// RTF into and out of Qt's text document, by way of the program's own reader
// and writer (RtfDocument.h): Qt has no RTF of its own.

#include "RtfDocument.h"

#include <string>
#include <string_view>

class QTextDocument;

namespace Orrin {

// Replaces the document's whole content with the RTF bytes read as RTF.
void SetDocumentRtf(QTextDocument& document, std::string_view rtf);
// The document's content as RTF (pure ASCII, no terminating NUL).
std::string DocumentRtf(const QTextDocument& document);

// The same through the neutral model.
void SetDocumentContent(QTextDocument& document, const Brask::RtfDocument& content);
Brask::RtfDocument DocumentContent(const QTextDocument& document);

} // namespace Orrin
