/*
 * Converts the list font between its struct and the 92-byte little-endian record that the settings
 * keep, and frames byte arrays with a length prefix. ToBytes always writes the wide layout: five
 * 32-bit numbers, eight flag bytes, then 32 UTF-16 code units of face name. FromBytes also accepts
 * the 60-byte narrow layout. For any other length of 28 bytes or more it reads the numbers alone.
 * WithCount and WithoutCount add and remove the count in front of a stored record.
 */
#include "FontRecord.h"

#include "TextCodec.h"

namespace Brask {

namespace {
void Put32(std::string& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}
// Little-endian: byte at+3 is shifted in first and ends up highest. The caller must keep at+4
// within the string.
std::int32_t Get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}
} // namespace

std::string FontRecord::ToBytes() const {
    std::string out;
    for (const std::int32_t v : {height, width, escapement, orientation, weight})
        Put32(out, v);
    for (const std::uint8_t b :
         {italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily})
        out += static_cast<char>(b);
    // Face units beyond 31 are dropped, so the 32nd unit is always zero and the face stays
    // terminated; 20 + 8 + 64 = 92 bytes.
    for (std::size_t i = 0; i < 32; ++i) {
        const char16_t c = i < face.size() && i < 31 ? face[i] : u'\0';
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

std::optional<FontRecord> FontRecord::FromBytes(const std::string& bytes) {
    // Below 28 bytes even the fixed numbers are incomplete.
    if (bytes.size() < 28) return std::nullopt;
    FontRecord f;
    f.height = Get32(bytes, 0), f.width = Get32(bytes, 4), f.escapement = Get32(bytes, 8);
    f.orientation = Get32(bytes, 12), f.weight = Get32(bytes, 16);
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    f.italic = b(20), f.underline = b(21), f.strikeOut = b(22), f.charSet = b(23);
    f.outPrecision = b(24), f.clipPrecision = b(25), f.quality = b(26), f.pitchAndFamily = b(27);
    if (bytes.size() == 92) {
        for (std::size_t i = 28; i + 1 < 92; i += 2) {
            const char16_t c = static_cast<char16_t>(b(i) | (b(i + 1) << 8));
            if (!c) break;
            f.face += c;
        }
    } else if (bytes.size() == 60) {
        // Stops at the first NUL after offset 28, or takes all 32 narrow face bytes when there is
        // none.
        const std::string narrow =
            bytes.substr(28, bytes.find('\0', 28) == std::string::npos ? 32 : bytes.find('\0', 28) - 28);
        for (const char32_t c : TextCodec::DecodeUtf8(TextCodec::Cp1252ToUtf8(narrow)))
            f.face += static_cast<char16_t>(c); // Windows-1252 lies within the basic plane
    }
    return f;
}

std::string WithCount(const std::string& bytes) {
    std::string out;
    const auto n = static_cast<std::uint32_t>(bytes.size());
    // 0xFFFF is itself the escape marker, so a count of 65535 or more is written as FF FF followed
    // by four bytes; a 92-byte record gets 5C 00.
    if (n < 0xFFFF) {
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
    } else {
        out += "\xFF\xFF";
        Put32(out, static_cast<std::int32_t>(n));
    }
    return out + bytes;
}

std::optional<std::string> WithoutCount(const std::string& counted) {
    if (counted.size() < 2) return std::nullopt;
    std::size_t n = static_cast<unsigned char>(counted[0]) | (static_cast<unsigned char>(counted[1]) << 8);
    std::size_t at = 2;
    if (n == 0xFFFF) {
        if (counted.size() < 6) return std::nullopt;
        n = static_cast<std::uint32_t>(Get32(counted, 2));
        at = 6;
    }
    // Bytes beyond the count are ignored. The checks above keep at within the size, so this
    // subtraction cannot wrap.
    if (counted.size() - at < n) return std::nullopt;
    return counted.substr(at, n);
}

} // namespace Brask
