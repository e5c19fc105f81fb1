/*
 * Turns RTF into plain text in one pass. A stack of skip flags, one per open group, drops header
 * groups. Plain bytes collect in a buffer that is decoded as Windows-1252 whenever a line break or
 * a UTF-16 unit must be appended, so the output keeps source order.
 */
#include "LogText.h"

#include "TextCodec.h"

#include <cctype>
#include <string>
#include <vector>

namespace Orrin {

namespace {
bool IsSkippedDestination(std::string_view word) {
    return word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
           word == "pict";
}
} // namespace

QString RtfToPlainText(std::string_view rtf) {
    QString out;
    // The base entry stands for text outside any group. '}' never pops it, so back() always has an
    // entry even after stray closing braces.
    std::vector<bool> skipping{false};
    std::string bytes; // pending Windows-1252 bytes
    const auto flushBytes = [&] {
        if (!bytes.empty()) out += QString::fromStdString(TextCodec::Cp1252ToUtf8(bytes));
        bytes.clear();
    };
    int skipFallback = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        const bool skip = skipping.back();
        if (c == '{') {
            skipping.push_back(skip);
            continue;
        }
        if (c == '}') {
            if (skipping.size() > 1) skipping.pop_back();
            continue;
        }
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') {
            if (skip) continue;
            if (skipFallback > 0) {
                --skipFallback;
                continue;
            }
            bytes += c;
            continue;
        }
        if (i + 1 >= rtf.size()) break;
        const char next = rtf[i + 1];
        if (next == '\\' || next == '{' || next == '}') {
            if (!skip) bytes += next;
            ++i;
            continue;
        }
        if (next == '*') {
            skipping.back() = true;
            ++i;
            continue;
        }
        if (next == '\'') {
            // Both hex digits must be present and the group must not be skipped. Either way i
            // moves past all four characters, so \'e9 adds the byte 0xE9.
            if (i + 3 < rtf.size() && !skip && std::isxdigit(static_cast<unsigned char>(rtf[i + 2])) &&
                std::isxdigit(static_cast<unsigned char>(rtf[i + 3]))) {
                const std::string hex(rtf.substr(i + 2, 2));
                bytes += static_cast<char>(std::stoi(hex, nullptr, 16));
            }
            i += 3;
            continue;
        }
        // A control word is letters, then an optional sign or digit, then more digits. For \fs24
        // followed by a space, the word is fs and the number is 24; i ends on the space, so the
        // loop resumes after it.
        std::size_t j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const std::string_view word = rtf.substr(i + 1, j - i - 1);
        std::size_t k = j;
        if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        const std::string number(rtf.substr(j, k - j));
        if (k < rtf.size() && rtf[k] == ' ') ++k; // the delimiting space belongs to the word
        i = k - 1;
        if (word.empty()) continue; // a control symbol we do not know
        if (IsSkippedDestination(word)) {
            skipping.back() = true;
            continue;
        }
        if (skip) continue;
        if (word == "par" || word == "line") {
            flushBytes();
            out += QLatin1Char('\n');
        } else if (word == "tab") {
            bytes += '\t';
        } else if (word == "u" && !number.empty()) {
            flushBytes();
            out += QChar(static_cast<char16_t>(std::stol(number) & 0xFFFF));
            skipFallback = 1;
        }
    }
    flushBytes();
    return out;
}

} // namespace Orrin
