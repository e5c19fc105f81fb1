// The RTF reader and writer: what word processors write reads to the
// expected text and formats; damaged input reads as far as it goes; what was
// read writes out and reads back the same.

#include "RtfDocument.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {
// Counts the bytes allocated while a measurement runs (see MeasuredRead).
std::atomic<bool> g_counting{false};
// Summed by the replaced operator new only while g_counting is set. MeasuredRead resets it to zero
// before each measurement, so each figure covers one read only.
std::atomic<std::size_t> g_allocated{0};
} // namespace

// The replaced operators pair malloc with free, which the compiler cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the global allocator for the whole test binary, so every new goes through malloc. While
// counting is on, the requested size is added before the call, so a request that then fails still
// counts. A zero-byte request asks malloc for one byte so that a real pointer comes back. A null
// result from malloc becomes std::bad_alloc, as a replaceable operator new must do.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocated += size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so it is released with free. Freeing never
// lowers g_allocated.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form ignores its size and frees the same way as the unsized form.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace Brask;

// Builds the fixture path from the BELVANE_TEST_DATA folder given to the build, under its rtf
// subfolder, and returns the file's bytes.
std::string Fixture(const char* name) {
    return TestSupport::ReadFile(std::filesystem::path(BELVANE_TEST_DATA) / "rtf" / name);
}

// An empty fixture is reported as a non-fatal failure naming the file. Parsing still goes ahead,
// so the test's own checks also run and report.
RtfDocument ReadFixture(const char* name) {
    const std::string bytes = Fixture(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return ReadRtf(bytes);
}

// The run of the paragraph that holds the text.
const RtfRun* FindRun(const RtfDocument& d, std::string_view text) {
    // Compares each run's whole text exactly, not as a substring. Returns the first match in
    // document order, or null when no run matches.
    for (const RtfParagraph& p : d.paragraphs)
        for (const RtfRun& r : p.runs)
            if (r.text == text) return &r;
    return nullptr;
}

// Checks one written text in two ways. Every byte must be below 0x80, so any non-ASCII text has to
// come out escaped. Reading the text back must then give a document equal to d. ASSERT_LT stops
// this helper at the first bad byte, so the read-back is skipped in that case.
void ExpectRoundTrip(const RtfDocument& d, const std::string& what) {
    const std::string rtf = WriteRtf(d);
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << what << ": the writer writes ASCII only";
    // The written RTF goes into the failure message, so a mismatch shows exactly what the writer
    // produced.
    EXPECT_EQ(ReadRtf(rtf), d) << what << " written as\n" << rtf;
}

// Colours in the order red, green, blue, compared against a run's color and background fields.
constexpr RtfColor kRed{255, 0, 0};
constexpr RtfColor kBlue{0, 0, 255};
constexpr RtfColor kYellow{255, 255, 0};

// Besides text and alignment, checks that each inline format lands on its own word, and that the
// fixture's title carries bold, size and font together.
TEST(RtfFixtures, WordPadTextFormatsAlignmentAndBullets) {
    const RtfDocument d = ReadFixture("wordpad.rtf");
    EXPECT_EQ(PlainText(d),
              "Tea time\nPlain, italic, underlined, struck, red and marked.\nMilk\nSugar\nCafé € 5");
    ASSERT_EQ(d.paragraphs.size(), 5u);
    EXPECT_EQ(d.paragraphs[0].align, RtfAlign::Center);
    EXPECT_EQ(d.paragraphs[4].align, RtfAlign::Right);
    EXPECT_EQ(d.paragraphs[1].bullet, false);
    EXPECT_EQ(d.paragraphs[2].bullet, true);
    EXPECT_EQ(d.paragraphs[3].bullet, true); // the list goes on until \pard
    const RtfRun* title = FindRun(d, "Tea time");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->format.bold);
    // halfPoints counts half points, so 32 is a 16-point title.
    EXPECT_EQ(title->format.halfPoints, 32);
    EXPECT_EQ(d.FontName(title->format), "Calibri");
    EXPECT_TRUE(FindRun(d, "italic")->format.italic);
    EXPECT_TRUE(FindRun(d, "underlined")->format.underline);
    EXPECT_TRUE(FindRun(d, "struck")->format.strike);
    EXPECT_TRUE(FindRun(d, "red")->format.hasColor);
    EXPECT_EQ(FindRun(d, "red")->format.color, kRed);
    EXPECT_TRUE(FindRun(d, "marked")->format.hasBackground);
    EXPECT_EQ(FindRun(d, "marked")->format.background, (RtfColor{0, 77, 187}));
    // The full stop right after "marked" is a run of its own, and the background must end before
    // it.
    EXPECT_FALSE(FindRun(d, ".")->format.hasBackground);
    ExpectRoundTrip(d, "wordpad.rtf");
}

// The fixture's style sheet, info, list text, pictures and field instruction must add no text. Of
// the field, only its result (the link text) appears.
TEST(RtfFixtures, LibreOfficeSkipsStylesInfoListsPicturesAndFieldCode) {
    const RtfDocument d = ReadFixture("libreoffice.rtf");
    EXPECT_EQ(PlainText(d),
              "Meeting at noon\nSee https://example.org/ now.\nBring slides\nCall Anna\nПривет gone 東京\n");
    // Six paragraphs for five lines of text: paragraphs are joined with newlines, so the trailing
    // "\n" in the expected text is an empty sixth paragraph.
    ASSERT_EQ(d.paragraphs.size(), 6u);
    EXPECT_EQ(d.paragraphs[0].align, RtfAlign::Center);
    EXPECT_TRUE(d.paragraphs[2].bullet);
    EXPECT_TRUE(d.paragraphs[3].bullet);
    EXPECT_FALSE(d.paragraphs[1].bullet);
    EXPECT_EQ(d.paragraphs[4].align, RtfAlign::Justify);
    const RtfRun* noon = FindRun(d, "noon");
    ASSERT_TRUE(noon);
    EXPECT_TRUE(noon->format.bold && noon->format.italic);
    EXPECT_EQ(d.FontName(noon->format), "Liberation Sans"); // the alternative name in \falt is not part of it
    EXPECT_EQ(noon->format.halfPoints, 28);
    // The field result keeps its own character format: underlined and blue.
    const RtfRun* link = FindRun(d, "https://example.org/");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->format.underline);
    EXPECT_EQ(link->format.color, kBlue);
    const RtfRun* anna = FindRun(d, "Call Anna");
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->format.background, kYellow);
    // \fcharset204 decodes \'hh in Windows-1251.
    EXPECT_EQ(d.FontName(FindRun(d, "Привет")->format), "PT Sans");
    // The leading space belongs to the struck run, so the strike starts before "gone".
    EXPECT_TRUE(FindRun(d, " gone")->format.strike);
    ExpectRoundTrip(d, "libreoffice.rtf");
}

TEST(RtfFixtures, WordUnicodeFallbacksCodePagesAndSkippedDestinations) {
    const RtfDocument d = ReadFixture("word.rtf");
    // \uc1 with \'80 as the fallback, \uc2 skipping two, \uc0 skipping none,
    // a font in Windows-1250, a surrogate pair; theme data, objects and
    // pictures show nothing.
    EXPECT_EQ(PlainText(d), "Résumé costs € 12 —… ok\nŠč\tred\n😀 smile");
    EXPECT_TRUE(FindRun(d, "Résumé")->format.bold);
    // A line break inside a paragraph stays in the run text as \n, and this run starts with one.
    EXPECT_EQ(d.FontName(FindRun(d, "\nŠč")->format), "Calibri CE");
    EXPECT_EQ(FindRun(d, "\tred")->format.color, kRed);
    EXPECT_EQ(FindRun(d, "\tred")->format.halfPoints, 22);
    ExpectRoundTrip(d, "word.rtf");
}

// Each case is read in three ways: into a document, straight to plain text with RtfToPlainText,
// and written back. The first two must give the same text.
TEST(RtfReader, CasesOfTheControlWords) {
    struct Case {
        const char* name;
        std::string rtf;
        std::string text;
    };
    // Strings that hold a NUL are built with an explicit length (13), so the NUL is kept rather
    // than ending the literal. In the \bin case, the three closing braces after "\bin3 " are data
    // bytes, not group ends. The document therefore still closes after b.
    const Case cases[] = {
        {"not RTF is plain text", "Just text\r\nline two\n", "Just text\nline two"},
        {"not RTF and not UTF-8 is Windows-1252", "caf\xe9", "café"},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},
        {"escaped specials", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        {"special characters", "{\\rtf1 \\bullet\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\~}",
         "•—–‘’“”\u00a0"},
        {"ansicpg sets the code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf}", "П"},
        {"double-byte code page", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa}", "日"},
        {"mac code page", "{\\rtf1\\mac \\'8e}", "é"},
        {"unicode fallback skipped", "{\\rtf1\\uc1\\u233?x}", "éx"},
        {"uc0 skips nothing", "{\\rtf1\\uc0\\u233 x}", "éx"},
        {"uc is scoped to its group", "{\\rtf1{\\uc2\\u233 ab}\\u233?c}", "ééc"},
        {"negative unicode", "{\\rtf1\\u-3913?}", "\uf0b7"},
        {"lone surrogate", "{\\rtf1\\u-10179?x}", "\ufffdx"},
        {"hidden text", "{\\rtf1 a{\\v hidden}b}", "ab"},
        {"unknown starred destination", "{\\rtf1 a{\\*\\unknown skip {me}}b}", "ab"},
        {"known destinations", "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}a{\\pict 0a0b}b}",
         "ab"},
        {"field shows its result", "{\\rtf1{\\field{\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link"},
        {"bin skips its bytes", std::string("{\\rtf1 a{\\pict\\bin3 }}}}b}"), "ab"},
        {"text after the document is not read", "{\\rtf1 a}b", "a"},
        {"paragraph mark via backslash newline", "{\\rtf1 a\\\nb}", "a\nb"},
        {"nul and line ends are not text", std::string("{\\rtf1 a\r\n\0b}", 13), "ab"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        const RtfDocument d = ReadRtf(c.rtf);
        EXPECT_EQ(PlainText(d), c.text) << c.name;
        EXPECT_EQ(RtfToPlainText(c.rtf), c.text) << c.name;
        // Even input that was never RTF must survive the writer and read back as an equal
        // document.
        ExpectRoundTrip(d, c.name);
    }
}

// Truncated, unbalanced or out-of-range input is not an error. The reader keeps what it read
// before the damage, and the result still round-trips.
TEST(RtfReader, DamagedInputReadsAsFarAsItGoes) {
    struct Case {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"unclosed groups", "{\\rtf1 a{\\b b{\\i c", "abc"},
        {"too many closing braces", "{\\rtf1 a}}}}b", "a"},
        {"truncated hex escape", "{\\rtf1 a\\'", "a"},
        {"half a hex escape", "{\\rtf1 a\\'4", "a\x04"},
        {"hex escape without digits", "{\\rtf1 a\\'zz}", "azz"},
        {"bin beyond the end", "{\\rtf1 a\\bin999999 bc", "a"},
        {"negative bin", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"backslash at the end", "{\\rtf1 a\\", "a"},
        {"huge parameter", "{\\rtf1 a\\fs99999999999999999999 b}", "ab"},
        {"unknown colour and font", "{\\rtf1\\cf99\\f77\\highlight5 a}", "a"},
        {"unicode at the end", "{\\rtf1 a\\u-10179", "a\ufffd"},
    };
    for (const Case& c : cases) {
        const RtfDocument d = ReadRtf(c.rtf);
        // A control character is not shown; what is left must match.
        std::string expected;
        // Only bytes from 0x20 up are kept. Bytes of UTF-8 sequences are all 0x80 or above, so
        // multi-byte characters such as U+FFFD pass whole. "half a hex escape" thus expects just
        // "a".
        for (const char ch : c.text)
            if (static_cast<unsigned char>(ch) >= 0x20) expected += ch;
        EXPECT_EQ(PlainText(d), expected) << c.name;
        ExpectRoundTrip(d, c.name);
    }
    // An oversized \fs value is clamped: 99999 reads as 3276 half-points.
    EXPECT_EQ(ReadRtf("{\\rtf1\\fs99999 big}").paragraphs[0].runs[0].format.halfPoints, 3276);
    // An index past the end of the colour table leaves the run with no colour.
    EXPECT_FALSE(ReadRtf("{\\rtf1{\\colortbl;\\red1;}\\cf99 a}").paragraphs[0].runs[0].format.hasColor);
}

// A million nested groups must be read without recursion, and bold must stay scoped. After the
// groups close, " tail" is not bold.
TEST(RtfReader, DeepNestingAndLongInputEnd) {
    // A million open groups, with text at the bottom: no recursion, bounded state.
    std::string deep = "{\\rtf1 ";
    deep.append(1000000, '{');
    deep += "\\b deep";
    deep.append(1000000, '}');
    deep += " tail}";
    const RtfDocument d = ReadRtf(deep);
    EXPECT_EQ(PlainText(d), "deep tail");
    EXPECT_TRUE(FindRun(d, "deep")->format.bold);
    EXPECT_FALSE(FindRun(d, " tail")->format.bold);
    // Many short control words and unicode escapes.
    std::string many = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        many += "\\b\\b0\\u233?";
    many += '}';
    // Each of the 100000 repetitions gives one é, two UTF-8 bytes. Its "?" fallback is skipped and
    // the bold toggles add no text, so 100000 × 2 = 200000.
    EXPECT_EQ(PlainText(ReadRtf(many)).size(), 200000u);
}

// The bytes allocated while reading, all told (what is freed again counts too).
std::size_t MeasuredRead(const std::string& rtf, RtfDocument& d) {
    // Only allocations between the two flag stores count. The move of the result into d falls
    // inside this window too. Freed bytes are never subtracted, so the total is all traffic, not a
    // peak.
    g_allocated = 0;
    g_counting = true;
    d = ReadRtf(rtf);
    g_counting = false;
    return g_allocated;
}

std::string Repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(RtfReader, WhatItHoldsIsBoundedByItsInput) {
    // A run costs at least a control word of the input and a paragraph two bytes, so the
    // reader's allocations stay within a constant factor of the input whatever its shape.
    const std::string longName(4000, 'F');
    // A name exactly kRtfMaxFontName characters long. longName, at 4000, is longer than the limit,
    // as the check at the end of this test shows.
    const std::string longestName(kRtfMaxFontName, 'G');
    std::string toggled;
    // Alternating "\b a" and "\b0 a" makes 10000 one-letter runs, each differing only in bold.
    for (int i = 0; i < 10000; ++i)
        toggled += i % 2 ? "\\b0 a" : "\\b a";
    std::string fontTable, fontRuns, colourTable, colourRuns;
    for (int i = 0; i < 3000; ++i) {
        fontTable += "{\\f" + std::to_string(i) + " Font " + std::to_string(i) + ";}";
        fontRuns += "\\f" + std::to_string(i) + " x";
        // Green takes i / 256, so all 3000 entries differ. For example, i = 300 gives red 44 and
        // green 1.
        colourTable += "\\red" + std::to_string(i % 256) + "\\green" + std::to_string(i / 256) + ";";
        // \cf counts from 1 because the table opens with an empty entry before its first ";".
        colourRuns += "\\cf" + std::to_string(i + 1) + " x";
    }
    struct Case {
        const char* name;
        std::string rtf;
        std::size_t runs; // in all paragraphs
    };
    // "paragraph marks only" relies on backslash-newline being a paragraph mark, so it makes 30000
    // paragraphs with no runs at all. Each nested piece gives two runs, "a" bold and then "a" not
    // bold, so 5000 × 2 = 10000.
    const Case cases[] = {
        {"a long font name with bold toggled after every letter",
         "{\\rtf1{\\fonttbl{\\f0 " + longName + ";}}\\f0 " + toggled + "}", 10000},
        {"the longest font name with bold toggled after every letter",
         "{\\rtf1{\\fonttbl{\\f0 " + longestName + ";}}\\f0 " + toggled + "}", 10000},
        {"a font table whose fonts are each used once",
         "{\\rtf1{\\fonttbl" + fontTable + "}" + fontRuns + "}", 3000},
        {"a colour table whose colours are each used once",
         "{\\rtf1{\\colortbl;" + colourTable + "}" + colourRuns + "}", 3000},
        {"paragraph marks only", "{\\rtf1 " + Repeated("\\\n", 30000) + "}", 0},
        {"nested groups toggling bold", "{\\rtf1 " + Repeated("{\\b a{\\b0 a}}", 5000) + "}", 10000},
    };
    for (const Case& c : cases) {
        RtfDocument d;
        const std::size_t allocated = MeasuredRead(c.rtf, d);
        std::size_t runs = 0;
        for (const RtfParagraph& p : d.paragraphs)
            runs += p.runs.size();
        EXPECT_EQ(runs, c.runs) << c.name;
        // Allows 48 bytes per input byte plus 64 KiB of slack. The paragraph-marks case has 7 +
        // 60000 + 1 = 60008 bytes, which allows 48 × 60008 + 65536 = 2945920 bytes.
        EXPECT_LE(allocated, 48 * c.rtf.size() + 65536) << c.name << ": " << c.rtf.size() << " bytes";
    }
    // A font held once however many runs use it; a name longer than any font's is no font.
    RtfDocument d = ReadRtf(cases[1].rtf);
    ASSERT_EQ(d.fonts.size(), 1u);
    EXPECT_EQ(d.FontName(d.paragraphs[0].runs.back().format), longestName);
    // Font 0's name is over the limit, so it reads as having no name. The next entry in the same
    // table is still read normally.
    d = ReadRtf("{\\rtf1{\\fonttbl{\\f0 " + longName + ";}{\\f1 Arial;}}\\f0 a\\f1 b}");
    EXPECT_EQ(d.FontName(FindRun(d, "a")->format), "");
    EXPECT_EQ(d.FontName(FindRun(d, "b")->format), "Arial");
    ExpectRoundTrip(d, "a name longer than any font's");
}

// The inputs the fuzz target starts from, among them those that once failed.
TEST(RtfReader, FuzzSeedsReadAndWriteBackTheSame) {
    // Reads every file in the FuzzRtf folder under BELVANE_FUZZ_SEEDS.
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BELVANE_FUZZ_SEEDS) / "FuzzRtf"))
        seeds.push_back(entry.path());
    // An empty folder fails here, so a wrong seed path cannot pass with no cases at all.
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        const std::string bytes = TestSupport::ReadFile(seed);
        const RtfDocument d = ReadRtf(bytes);
        // Every seed, whatever its bytes, must yield at least one paragraph.
        ASSERT_FALSE(d.paragraphs.empty());
        EXPECT_EQ(RtfToPlainText(bytes), PlainText(d));
        ExpectRoundTrip(d, seed.filename().string());
        // Writing must also be stable byte for byte. Writing the re-read document gives exactly
        // the same RTF, not merely an equal document.
        EXPECT_EQ(WriteRtf(ReadRtf(WriteRtf(d))), WriteRtf(d)) << seed.filename().string();
    }
}

// Builds a document by hand to reach formats the fixtures may not: a semicolon inside a font name
// (the font table's own terminator), RTF specials, non-ASCII and a character beyond the BMP. It
// also covers a tab and a line break inside runs, an empty paragraph and a leading space.
TEST(RtfWriter, EveryFormatRoundTrips) {
    RtfDocument d;
    RtfCharFormat bold;
    bold.bold = true;
    RtfCharFormat all;
    all.bold = all.italic = all.underline = all.strike = true;
    d.fonts = {"Liberation Serif", "Deja;Vu Sans"};
    all.font = 1; // a semicolon inside a font name
    all.halfPoints = 48;
    all.hasColor = true;
    all.color = kRed;
    all.hasBackground = true;
    all.background = kYellow;
    RtfCharFormat colourOnly;
    colourOnly.hasColor = true;
    colourOnly.color = kBlue;
    colourOnly.font = 0;
    // A paragraph is listed as alignment, bullet and runs. A run is text plus format, and {} is
    // the default format.
    d.paragraphs.push_back({RtfAlign::Center, false, {{"Bold", bold}, {" all {\\} é € 😀", all}}});
    d.paragraphs.push_back({RtfAlign::Right, true, {{"item\twith tab", colourOnly}}});
    d.paragraphs.push_back({RtfAlign::Justify, true, {{"line\nbreak", {}}}});
    d.paragraphs.push_back({RtfAlign::Left, false, {}});
    d.paragraphs.push_back({RtfAlign::Left, false, {{" leading space", {}}}});
    ExpectRoundTrip(d, "all formats");
    const std::string rtf = WriteRtf(d);
    // What other word processors need to see.
    for (const char* word : {"\\ansicpg1252", "\\uc1", "{\\fonttbl", "{\\colortbl ;\\red", "\\u-10179?",
                             "\\'80", "\\qc", "\\qr", "\\qj", "{\\pntext", "\\pnlvlblt", "\\highlight",
                             "\\cf", "\\fs48", "\\strike", "\\line ", "\\tab "})
        EXPECT_NE(rtf.find(word), std::string::npos) << word << " in\n" << rtf;
}

} // namespace
