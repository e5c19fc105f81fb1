#pragma once
// RTF into and out of Qt's text document, by way of the program's own reader
// and writer (RtfDocument.h): Qt has no RTF of its own.

#include "RtfDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class QTextDocument;

namespace Orrin {

// The most rich text may hold to be shown.
struct RtfLimits {
    std::size_t paragraphs = SIZE_MAX;
    std::size_t runs = SIZE_MAX;          // runs of one format, in all paragraphs
    std::size_t paragraphRuns = SIZE_MAX; // runs in any one paragraph
};
// An alarm's message: Qt's document costs far more per paragraph and per run
// than the reader's model (a block with its layout, a fragment with its
// format), and laying out one paragraph takes time that grows with the
// square of its format changes (20000 in one paragraph: seconds). A message
// beyond these is no reading matter in a window of a few lines anyway.
inline constexpr RtfLimits kMessageLimits{10000, 20000, 1000};

// Replaces the document's whole content with the RTF bytes read as RTF.
// False when the rich text cannot be shown (more than the limits, or no
// memory left for it): the document is then empty, and why (when given)
// says what stood in the way.
bool SetDocumentRtf(QTextDocument& document, std::string_view rtf, const RtfLimits& limits = {},
                    std::string* why = nullptr);
// Replaces the document's content with plain text (UTF-8), as much of it as
// the limits allow: lines beyond limits.paragraphs are left out, and a last
// line "..." says so.
void SetDocumentPlainText(QTextDocument& document, std::string_view text, const RtfLimits& limits = {});

// The document's content as RTF (pure ASCII, no terminating NUL).
std::string DocumentRtf(const QTextDocument& document);

// The same through the neutral model.
void SetDocumentContent(QTextDocument& document, const Brask::RtfDocument& content);
Brask::RtfDocument DocumentContent(const QTextDocument& document);

} // namespace Orrin
