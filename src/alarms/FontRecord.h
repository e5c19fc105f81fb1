#pragma once
// The list font as the settings keep it: the 92-byte wide logical-font record
// (or the older 60-byte narrow one), stored with a count in front.

#include <cstdint>
#include <optional>
#include <string>

namespace Brask {

struct FontRecord {
    std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    std::uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::u16string face; // at most 31 code units

    bool operator==(const FontRecord&) const = default;

    // 92 bytes.
    std::string ToBytes() const;
    // 92 bytes: the wide record; 60 bytes: the narrow one (face in Windows-1252);
    // any other length of at least 28 bytes: the numbers only.
    static std::optional<FontRecord> FromBytes(const std::string& bytes);
};

// A byte array with its count in front, as the settings store keeps it.
std::string WithCount(const std::string& bytes);
// The bytes of a counted array; nothing when the count does not fit.
std::optional<std::string> WithoutCount(const std::string& counted);

} // namespace Brask
