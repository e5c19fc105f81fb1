#pragma once
// Rich text as the program keeps it: paragraphs of runs, each run a piece of
// text with one character format. The RTF reader fills it from what any
// rich-text editor writes; the writer turns it back into pure-ASCII RTF that
// the reader and common word processors read with the same text, formatting
// and colours. Plain C++, so that the core, the command-line tool and the
// fuzz targets can use it; the editor converts it to and from Qt's document.
// Runs name their font by its number in the document's font table, so a long
// font name is held once however many runs use it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brask {

struct RtfColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const RtfColor&) const = default;
};

struct RtfCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;      // index into RtfDocument::fonts; -1: the default font
    int halfPoints = 0; // the size in half points (\fs); 0: the default size
    bool hasColor = false;
    RtfColor color; // the text colour, when hasColor
    bool hasBackground = false;
    RtfColor background; // the highlight, when hasBackground
    bool operator==(const RtfCharFormat&) const = default;
};

struct RtfRun {
    std::string text; // UTF-8; a tab is '\t', a line break within the paragraph (\line) is '\n'
    RtfCharFormat format;
    bool operator==(const RtfRun&) const = default;
};

enum class RtfAlign { Left, Center, Right, Justify };

struct RtfParagraph {
    RtfAlign align = RtfAlign::Left;
    bool bullet = false;
    std::vector<RtfRun> runs;
    bool operator==(const RtfParagraph&) const = default;
};

struct RtfDocument {
    std::vector<std::string> fonts;       // family names (UTF-8), each once
    std::vector<RtfParagraph> paragraphs; // at least one after reading
    // The family name of a run's font; empty for the default font.
    const std::string& FontName(const RtfCharFormat& format) const;
    // Two documents are equal when they show the same: fonts compare by name,
    // whatever their numbers.
    bool operator==(const RtfDocument& other) const;
};

// A font family name longer than this names no installed font; the reader
// takes such a run as set in the default font.
inline constexpr std::size_t kRtfMaxFontName = 255;

// Reads RTF bytes. It never fails: damaged input gives what could be read
// (unbalanced braces are closed at the end, unknown control words ignored).
// What it returns is bounded by the input: every run holds at least one
// character and costs at least one control word, a paragraph at least two
// bytes, a font name at most its bytes in the font table.
// Bytes that do not start with "{\rtf" are taken as plain text (UTF-8 when
// valid, else Windows-1252), as a rich-edit control takes them.
RtfDocument ReadRtf(std::string_view rtf);

// The document as RTF: pure ASCII with a font table, a colour table and
// \uc1\uN? escapes; no terminating NUL.
std::string WriteRtf(const RtfDocument& document);

// The text of RTF bytes (UTF-8): paragraphs separated by "\n", a \line is
// "\n" too, a tab '\t'; no line end after the last paragraph.
std::string RtfToPlainText(std::string_view rtf);

// The text of a read document, by the same rules.
std::string PlainText(const RtfDocument& document);

} // namespace Brask
