/*
 * Reads an alarm archive from a byte buffer the caller keeps alive, advancing one cursor. Every
 * read goes through Take, which throws ArchiveError(EndOfFile) before passing the end, and counted
 * arrays pass CheckedCount first so a huge count fails before anything is allocated. Numbers are
 * little-endian and built from single bytes; counts and string lengths widen through escape
 * values, and strings come out as UTF-8. ObjectTag grows a table of the classes and objects met so
 * far, so tags must be read in file order by one reader per file.
 */
#include "CArchiveReader.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstring>

// Checks against the bytes left before the cast to size_t, so a 64-bit length read from the file
// cannot wrap the cursor; the returned pointer points into the caller's buffer.
const std::uint8_t* CArchiveReader::Take(std::uint64_t n) {
    if (n > Remaining()) throw ArchiveError(ArchiveError::EndOfFile, "the file ends early");
    const std::uint8_t* p = m_data + m_pos;
    m_pos += static_cast<std::size_t>(n);
    return p;
}

std::size_t CArchiveReader::CheckedCount(std::uint64_t count, std::size_t minItemSize) {
    // Divides rather than multiplies, so the test cannot overflow; a zero item size counts as 1.
    // Example: 10 bytes left and minItemSize 2 allow up to 5 items, so a count of 6 throws.
    if (count > Remaining() / (minItemSize ? minItemSize : 1))
        throw ArchiveError(ArchiveError::EndOfFile, "the file ends early");
    return static_cast<std::size_t>(count);
}

std::uint8_t CArchiveReader::Byte() {
    return *Take(1);
}

std::uint16_t CArchiveReader::Word() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t CArchiveReader::DWord() {
    const std::uint8_t* p = Take(4);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t CArchiveReader::QWord() {
    // The low half is read in its own statement because the order in which operands of one
    // expression are evaluated is unspecified; this keeps the two halves in file order.
    const std::uint64_t low = DWord();
    return low | (static_cast<std::uint64_t>(DWord()) << 32);
}

double CArchiveReader::Double() {
    const std::uint64_t bits = QWord();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t CArchiveReader::Count() {
    // Each width escapes to the next: 0xFFFF means a 32-bit count follows, and 0xFFFFFFFF means a
    // 64-bit one. Example: bytes FF FF 00 00 01 00 give 65536.
    const std::uint16_t w = Word();
    if (w != 0xFFFF) return w;
    const std::uint32_t d = DWord();
    if (d != 0xFFFFFFFF) return d;
    return QWord();
}

std::string CArchiveReader::String() {
    bool wide = false;
    // The length escapes like Count, with one extra step: byte 0xFF then word 0xFFFE marks UTF-16
    // text whose length starts again from one byte. Example: FF FE FF 05 then ten bytes give five
    // UTF-16 units.
    std::uint64_t length = Byte();
    if (length == 0xFF) {
        length = Word();
        if (length == 0xFFFE) { // a UTF-16 string: the length starts again
            wide = true;
            length = Byte();
            if (length == 0xFF) length = Word();
        }
        if (length == 0xFFFF) {
            length = DWord();
            if (length == 0xFFFFFFFF) length = QWord();
        }
    }
    // A NUL character ends the text wherever the text is used; the alarm file cannot hold one.
    if (!wide) {
        const std::uint8_t* p = Take(length);
        std::string_view bytes(reinterpret_cast<const char*>(p), length);
        // Only the text before the first NUL is kept; when there is none, find returns npos and
        // substr keeps it all.
        return TextCodec::Cp1252ToUtf8(bytes.substr(0, bytes.find('\0')));
    }
    // Counts two-byte units against the bytes left, so units * 2 cannot overflow.
    const std::size_t units = CheckedCount(length, 2);
    const std::uint8_t* p = Take(units * 2);
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    // With no NUL, find gives npos and min turns it into the full size, so nothing is erased.
    text.erase(std::min(text.size(), text.find(u'\0')));
    return TextCodec::Utf16ToUtf8(text);
}

namespace {
COleDateTime WithStatus(double day, std::int32_t status) {
    // A null status gives a null date whatever the stored day; any status other than valid or null
    // keeps the day but marks it invalid.
    if (status == COleDateTime::null) return COleDateTime::Null();
    COleDateTime t = COleDateTime::FromOleDate(day);
    if (status != COleDateTime::valid) t.SetStatus(COleDateTime::invalid);
    return t;
}
} // namespace

COleDateTime CArchiveReader::DateTime() {
    // The status is read in its own statement so it is taken before the day; a DateArray element
    // stores the two the other way round.
    const std::int32_t status = Int32();
    return WithStatus(Double(), status);
}

Interval CArchiveReader::ReadInterval() {
    // The unit is read in its own statement so it is taken before the magnitude, whatever order
    // the compiler evaluates arguments in.
    const auto unit = static_cast<Interval::EInterval>(Word());
    return Interval(unit, Int32());
}

std::string CArchiveReader::ByteArray() {
    const std::size_t n = CheckedCount(Count(), 1);
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::vector<std::string> CArchiveReader::StringArray() {
    const std::size_t n = CheckedCount(Count(), 1);
    std::vector<std::string> strings;
    strings.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        strings.push_back(String());
    return strings;
}

Orrin::CMailAddressList CArchiveReader::AddressList() {
    // Each entry is two strings, each with at least a one-byte length, hence 2 bytes minimum per
    // entry; a name met twice keeps one entry with the later address.
    const std::size_t n = CheckedCount(Count(), 2);
    Orrin::CMailAddressList list;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name = String();
        list.Set(name, String());
    }
    return list;
}

std::vector<std::uint16_t> CArchiveReader::WordArray() {
    const std::size_t n = CheckedCount(Count(), 2);
    std::vector<std::uint16_t> words(n);
    for (auto& w : words)
        w = Word();
    return words;
}

std::vector<COleDateTime> CArchiveReader::DateArray() {
    // Each element takes 16 bytes: an 8-byte day, a 4-byte status and 4 bytes of padding.
    const std::size_t n = CheckedCount(Count(), 16);
    std::vector<COleDateTime> dates;
    dates.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double day = Double();
        const std::int32_t status = Int32();
        Take(4); // padding
        dates.push_back(WithStatus(day, status));
    }
    return dates;
}

std::optional<std::uint16_t> CArchiveReader::ObjectTag(const std::string& className) {
    const std::uint16_t word = Word();
    // A new class takes two indexes in the shared table: one for the class, then one for the
    // object that follows it.
    if (word == 0xFFFF) { // a new class: schema and name, then the object
        const std::uint16_t schema = Word();
        const std::uint16_t length = Word();
        if (length > 63) throw ArchiveError(ArchiveError::BadClass, "class name too long");
        const std::uint8_t* p = Take(length);
        std::string name(reinterpret_cast<const char*>(p), length);
        if (name != className) throw ArchiveError(ArchiveError::BadClass, "unknown class \"" + name + "\"");
        m_loaded.push_back(ClassEntry{name, schema});
        m_loaded.push_back(std::nullopt);
        return schema;
    }
    // 0x7FFF escapes to a 32-bit tag; otherwise the 16-bit tag's high bit moves to bit 31, so both
    // forms test alike. Example: 0x8001 becomes 0x80000001, class index 1.
    std::uint32_t tag = word == 0x7FFF ? DWord() : ((word & 0x8000u) << 16) | (word & 0x7FFFu);
    if (tag == 0) return std::nullopt;
    if (!(tag & 0x80000000u))
        // A second reference to an object read before: an alarm belongs to the document only once.
        throw ArchiveError(ArchiveError::BadIndex, "repeated object reference");
    const std::uint32_t index = tag & 0x7FFFFFFFu;
    // Slot 0 and every object slot hold nothing, so a tag naming either fails here, as does one
    // past the table.
    if (index >= m_loaded.size() || !m_loaded[index])
        throw ArchiveError(ArchiveError::BadIndex,
                           "class index " + std::to_string(index) + " was never introduced");
    if (m_loaded[index]->name != className) throw ArchiveError(ArchiveError::BadClass, "unexpected class");
    const std::uint16_t schema = m_loaded[index]->schema;
    // Every object, whether its class is new or already known, takes the next index.
    m_loaded.push_back(std::nullopt);
    return schema;
}
