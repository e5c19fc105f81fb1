/*
 * Converts between the program's UTF-8 and Windows-1252, UTF-16 and other code pages. Every
 * produced code point goes through AppendUtf8, which writes a surrogate or a value beyond U+10FFFF
 * as U+FFFD. DecodeUtf8 goes the other way. UnicodeToCp1252 inverts the same 0x80-0x9F table that
 * Cp1252ToUtf8 reads.
 */
#include "TextCodec.h"

#include "CodePage.h"

#include <utility>

namespace TextCodec {

namespace {
// 0x80-0x9F of Windows-1252; the five unassigned bytes map to the C1 control of the same number.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr char32_t kReplacement = 0xFFFD;
} // namespace

void AppendUtf8(std::string& out, char32_t c) {
    // A lone surrogate or a value past the Unicode range has no UTF-8 form, so it is written as
    // U+FFFD, three bytes.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0|0x03 = 0xC3 and then 0x80|0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Every input byte gives at least one output byte, so the input size is a lower bound for the
    // result.
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // ASCII and 0xA0-0xFF equal their code points; only 0x80-0x9F need the table.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate combines only when a low one follows it. Otherwise it goes alone to
        // AppendUtf8 and becomes U+FFFD, as a lone low surrogate does.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // min is the smallest value a sequence of this length may carry, so overlong encodings are
        // refused below.
        char32_t min = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, min = 0x10000;
        } else {
            // A continuation byte or 0xF8-0xFF cannot start a sequence, so that one byte gives one
            // U+FFFD.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            // Stops at the first byte that is not a continuation and leaves j on it, so that byte
            // starts the next sequence.
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) break;
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // Example: C0 80 decodes to 0, which is below min 0x80, so both bytes give a single
        // U+FFFD.
        if (j - i != static_cast<std::size_t>(extra) + 1 || c < min || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            // The bytes this sequence used are skipped, and at least one byte always is, so the
            // loop always advances.
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        out.push_back(c);
        i = j;
    }
    return out;
}

std::string CodePageToUtf8(std::string_view bytes, int codePage) {
    // Empty input needs no call to the system.
    if (codePage == 1252 || bytes.empty()) return Cp1252ToUtf8(bytes);
    if (auto converted = Platform::CodePageToUtf8(bytes, codePage)) return std::move(*converted);
    // Not a code page this system knows: keep the ASCII, mark the rest.
    std::string out;
    for (const char ch : bytes)
        AppendUtf8(out, static_cast<unsigned char>(ch) < 0x80 ? static_cast<char32_t>(ch) : kReplacement);
    return out;
}

int UnicodeToCp1252(char32_t c) {
    // 0xA0-0xFF match their code points one to one. The C1 controls go through the table, so
    // U+0081 returns 0x81 through its entry.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

} // namespace TextCodec
