#include "Rtf.h"

#include "TextCodec.h"

#include <cstdint>
#include <cstdio>

namespace {
void AppendHexEscape(std::string& out, unsigned byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\'%02x", byte & 0xFF);
    out += buffer;
}

void AppendUnicodeEscape(std::string& out, char16_t unit) {
    // RTF takes the UTF-16 unit as a signed 16-bit number.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(unit)));
    out += buffer;
}
} // namespace

std::string PlainTextToRtf(std::string_view message) {
    std::string out =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\\pard\\plain\\f0\\fs17 ";
    for (const char32_t c : TextCodec::DecodeUtf8(message)) {
        if (c == '\n') {
            out += "\\par ";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const int b = TextCodec::UnicodeToCp1252(c); b >= 0) {
            AppendHexEscape(out, static_cast<unsigned>(b));
        } else if (c < 0x10000) {
            AppendUnicodeEscape(out, static_cast<char16_t>(c));
        } else {
            const char32_t v = c - 0x10000;
            AppendUnicodeEscape(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            AppendUnicodeEscape(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    out += "\\par}";
    return out;
}

std::string RtfToAscii(std::string_view rtf) {
    std::string out;
    out.reserve(rtf.size());
    for (const char ch : rtf) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80)
            AppendHexEscape(out, b);
        else
            out += ch;
    }
    return out;
}
