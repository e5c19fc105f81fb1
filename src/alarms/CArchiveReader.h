#pragma once
// The building blocks of the older binary alarm files (.alm): little-endian
// numbers, counts, strings in the Windows-1252 code page or UTF-16, arrays,
// and object tags that introduce a class with its schema. Every read checks
// the bytes left, so a damaged file ends with an error, never an overrun.

#include "CMailAddressList.h"
#include "COleDateTime.h"
#include "Interval.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct ArchiveError : std::runtime_error {
    enum Kind { EndOfFile, BadSchema, BadClass, BadIndex };
    ArchiveError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
    Kind kind;
};

class CArchiveReader {
public:
    CArchiveReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte();
    std::uint16_t Word();
    std::uint32_t DWord();
    std::int32_t Int32() { return static_cast<std::int32_t>(DWord()); }
    std::uint64_t QWord();
    double Double();

    std::uint64_t Count();
    std::string String(); // as UTF-8
    COleDateTime DateTime();
    Interval ReadInterval(); // WORD unit, then 32-bit magnitude
    std::string ByteArray();
    std::vector<std::string> StringArray();
    Orrin::CMailAddressList AddressList();
    std::vector<std::uint16_t> WordArray();
    std::vector<COleDateTime> DateArray();

    // The tag of the next object, which must be of the named class: its class
    // schema, or nothing for a null object.
    std::optional<std::uint16_t> ObjectTag(const std::string& className);

    std::size_t Remaining() const { return m_size - m_pos; }

private:
    const std::uint8_t* Take(std::uint64_t n);
    // A count of items of at least minItemSize bytes each that the rest of the file can hold.
    std::size_t CheckedCount(std::uint64_t count, std::size_t minItemSize);

    struct ClassEntry {
        std::string name;
        std::uint16_t schema;
    };

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    // Classes and objects share one running index from 1; index -> class, or nothing for an object.
    std::vector<std::optional<ClassEntry>> m_loaded{std::nullopt};
};
