#pragma once
// Base64 (RFC 4648, with padding) for mail attachments. Encoded lines hold
// 76 characters (57 bytes) and end in CR LF; the last line has no break of
// its own, and EncodeFile adds one. The decoder takes unbroken Base64 only.

#include <cstdint>
#include <string>
#include <string_view>

namespace Orrin {

class EncodeBase64 {
public:
    // Encodes the bytes of the text (UTF-8 as it is). False when too large.
    bool Encode(std::string_view bytes);
    // Encodes a whole file and remembers its name without folder. False (and
    // a log line) when it cannot be opened or read, or is too large. An
    // empty file is no failure: it encodes to the line break alone and goes
    // as an empty attachment.
    bool EncodeFile(const std::string& path);
    const std::string& GetEncoded() const { return m_buffer; }
    const std::string& GetFileName() const { return m_fileName; }
    void SetEncoded(std::string_view encoded) { m_buffer.assign(encoded); }
    // The bytes of the buffer; empty when it holds a character outside the
    // alphabet (line breaks included). "=" is skipped.
    std::string Decode() const;

    // One unbroken line, for values that must stay on one line (AUTH
    // arguments, encoded words): a long password would otherwise be cut by CR LF.
    static std::string EncodeUnbroken(std::string_view bytes);

    // The output bound for n bytes: 4 per started group of 3, 2 per line, 3 more.
    static std::uint64_t EncodedBound(std::uint64_t n);

private:
    std::string m_buffer;
    std::string m_fileName;
};

} // namespace Orrin
