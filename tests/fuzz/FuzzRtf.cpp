// Any bytes read as a message's rich text: the reader must end without a
// crash or hang, what it read must be bounded by the input (no more runs than
// bytes, each font name held once), and it must write out as RTF that reads
// back as the same document (and writes out the same again).

#include "RtfDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Brask::RtfDocument document = Brask::ReadRtf(bytes);
    if (document.paragraphs.empty()) __builtin_trap();
    // A byte of input is at most one character, and a character at most three bytes of UTF-8.
    std::size_t runs = 0, text = 0, fonts = 0;
    for (const Brask::RtfParagraph& p : document.paragraphs) {
        runs += p.runs.size();
        for (const Brask::RtfRun& r : p.runs)
            text += r.text.size();
    }
    for (const std::string& name : document.fonts) {
        if (name.empty() || name.size() > Brask::kRtfMaxFontName) __builtin_trap();
        fonts += name.size();
    }
    if (runs > size || document.paragraphs.size() > size + 1 || text > 3 * size || fonts > 3 * size) {
        std::fprintf(stderr,
                     "%zu input bytes read as %zu paragraphs, %zu runs, %zu text bytes, %zu font bytes\n",
                     size, document.paragraphs.size(), runs, text, fonts);
        __builtin_trap();
    }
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
