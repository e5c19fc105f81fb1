// Any bytes read as a message's rich text: the reader must end without a
// crash or hang, and what it read must write out as RTF that reads back as
// the same document (and writes out the same again).

#include "RtfDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Brask::RtfDocument document = Brask::ReadRtf(bytes);
    if (document.paragraphs.empty()) __builtin_trap();
    const std::string rtf = Brask::WriteRtf(document);
    for (const char c : rtf)
        if (static_cast<unsigned char>(c) >= 0x80) __builtin_trap(); // the writer writes ASCII only
    const Brask::RtfDocument again = Brask::ReadRtf(rtf);
    if (!(again == document)) {
        std::fprintf(stderr, "the written RTF reads back differently:\n%s\n", rtf.c_str());
        __builtin_trap();
    }
    if (Brask::WriteRtf(again) != rtf) __builtin_trap();
    if (Brask::RtfToPlainText(bytes) != Brask::PlainText(document)) __builtin_trap();
    return 0;
}
