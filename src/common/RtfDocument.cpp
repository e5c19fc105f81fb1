/*
 * Reading yields one empty paragraph regardless of its bytes, and writing yields a fixed
 * one-paragraph RTF; plain text concatenates each paragraph's runs.
 */
#include "RtfDocument.h"

namespace Brask {

RtfDocument ReadRtf(std::string_view) {
    RtfDocument document;
    document.paragraphs.emplace_back();
    return document;
}

std::string WriteRtf(const RtfDocument&) {
    return "{\\rtf1\\ansi\\par}";
}

std::string PlainText(const RtfDocument& document) {
    std::string out;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        // The separator goes only between paragraphs, so paragraphs "a" and "b" give "a\nb" with
        // no trailing newline.
        if (i) out += '\n';
        for (const RtfRun& run : document.paragraphs[i].runs)
            out += run.text;
    }
    return out;
}

std::string RtfToPlainText(std::string_view rtf) {
    return PlainText(ReadRtf(rtf));
}

} // namespace Brask
