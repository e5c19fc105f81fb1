/*
 * Turns a plain message into a minimal one-font RTF document, and writes raw bytes above 0x7F as
 * hex escapes so that rich text stays ASCII.
 */
#include "Rtf.h"

#include "RtfText.h"

std::string PlainTextToRtf(std::string_view message) {
    // \fs17 is in half-points, so the text is 8.5 pt.
    std::string out =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\\pard\\plain\\f0\\fs17 ";
    Brask::AppendRtfText(out, message);
    out += "\\par}";
    return out;
}

std::string RtfToAscii(std::string_view rtf) {
    std::string out;
    out.reserve(rtf.size());
    for (const char ch : rtf) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes below 0x80 are copied unchanged.
        if (b >= 0x80)
            Brask::AppendRtfHexEscape(out, b);
        else
            out += ch;
    }
    return out;
}
