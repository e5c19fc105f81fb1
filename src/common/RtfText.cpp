#include "RtfText.h"

#include "TextCodec.h"

#include <cstdint>
#include <cstdio>

namespace Brask {

namespace {
void AppendUnicodeEscape(std::string& out, char16_t unit) {
    // RTF takes the UTF-16 unit as a signed 16-bit number.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(unit)));
    out += buffer;
}
} // namespace

void AppendRtfHexEscape(std::string& out, unsigned byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\'%02x", byte & 0xFF);
    out += buffer;
}

void AppendRtfText(std::string& out, std::string_view utf8) {
    for (const char32_t c : TextCodec::DecodeUtf8(utf8)) {
        if (c == '\n') {
            out += "\\par ";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const int b = TextCodec::UnicodeToCp1252(c); b >= 0) {
            AppendRtfHexEscape(out, static_cast<unsigned>(b));
        } else if (c < 0x10000) {
            AppendUnicodeEscape(out, static_cast<char16_t>(c));
        } else {
            // U+1F600 gives a v of 0xF600, which becomes the units 0xD83D and 0xDE00.
            const char32_t v = c - 0x10000;
            AppendUnicodeEscape(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            AppendUnicodeEscape(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
}

} // namespace Brask
