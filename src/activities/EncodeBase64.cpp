/*
 * Turns bytes or a whole file into Base64 text, breaking lines at 76 characters with CR LF, and
 * turns unbroken text back into bytes through a reverse table built at compile time. Encode and
 * EncodeFile clear the buffer first, so after a refusal it stays empty. They refuse input whose
 * EncodedBound exceeds kMaxOutput. Decode reads whatever the last Encode, EncodeFile or SetEncoded
 * left in the buffer.
 */
#include "EncodeBase64.h"

#include "MyLog.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Orrin {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kInvalid = -1;
constexpr int kSkip = -2;

// Every entry starts invalid; then each alphabet character maps to its index 0..63 and '=' maps to
// kSkip, so Decode rejects or skips a character with one lookup.
constexpr std::array<int, 128> MakeDecodeTable() {
    std::array<int, 128> table{};
    for (int& v : table)
        v = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    table['='] = kSkip;
    return table;
}
constexpr std::array<int, 128> kDecode = MakeDecodeTable();

constexpr std::uint64_t kMaxOutput = 0xFFFFFFFFu;

std::string EncodeBytes(std::string_view bytes, bool breakLines = true) {
    std::string out;
    out.reserve(static_cast<std::size_t>(EncodeBase64::EncodedBound(bytes.size())));
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    std::size_t lineLength = 0;
    // Each full group of 3 bytes becomes four 6-bit indexes, high bits first: "Man" (0x4D 0x61
    // 0x6E) gives 19, 22, 5, 46, that is "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
        lineLength += 4;
        // More than 72 on the line means 76: a line holds 57 bytes.
        if (breakLines && lineLength > 72) {
            out += "\r\n";
            lineLength = 0;
        }
    }
    // One or two leftover bytes are zero-filled into a group and finished with '=' so the length
    // stays a multiple of 4; the single byte 0xFF gives "/w==".
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned group = byte(i) << 16;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned group = (byte(i) << 16) | (byte(i + 1) << 8);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += '=';
    }
    return out;
}

} // namespace

std::uint64_t EncodeBase64::EncodedBound(std::uint64_t n) {
    // For 57 bytes: chars = 76, one line adds 2, plus 3, giving 81.
    const std::uint64_t chars = 4 * ((n + 2) / 3);
    return chars + 2 * (chars / 76) + 3;
}

std::string EncodeBase64::EncodeUnbroken(std::string_view bytes) {
    return EncodeBytes(bytes, false);
}

bool EncodeBase64::Encode(std::string_view bytes) {
    m_buffer.clear();
    if (EncodedBound(bytes.size()) > kMaxOutput) return false;
    m_buffer = EncodeBytes(bytes);
    return true;
}

bool EncodeBase64::EncodeFile(const std::string& path) {
    m_buffer.clear();
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    // A folder is refused here as well as a path that cannot be opened.
    if (!file || std::filesystem::is_directory(path, error)) {
        Brask::LogPrintf("Unable to open attachment '%s'.", path.c_str());
        return false;
    }
    m_fileName = std::filesystem::path(path).filename().string();
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A size that cannot be read sets error and is refused like an oversized file.
    if (error || EncodedBound(size) > kMaxOutput) {
        Brask::LogPrintf("Attachment '%s' is too large to send.", path.c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Brask::LogPrintf("Unable to read attachment '%s'.", path.c_str());
        return false;
    }
    m_buffer = EncodeBytes(bytes) + "\r\n";
    return true;
}

std::string EncodeBase64::Decode() const {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : m_buffer) {
        // TQ==: T (19) and Q (16) make 12 bits; the top 8, 77, are "M"; the 4 left over are
        // dropped.
        const int value = kDecode[static_cast<unsigned char>(c) & 0x7F];
        if (value == kInvalid) return {};
        if (value == kSkip) continue;
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

} // namespace Orrin
