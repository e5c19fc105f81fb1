// The RTF reader. How it works: one pass over the bytes, no recursion. A
// brace pushes a copy of the group state (character format, destination,
// \uc count) on an explicit stack and a closing brace pops it; groups nested
// deeper than kMaxDepth share the deepest state, so no input can exhaust the
// stack or memory. Control words change the state; text bytes go to the
// current destination. Raw bytes and \'hh collect in a pending buffer that is
// decoded in the code page of the current font (or of \ansicpg) when any
// other token comes, so that double-byte code pages decode whole characters.
// \uN appends a UTF-16 unit (pairs are joined) and skips the next \uc
// characters of fallback text. Destinations other than the document text
// (\fonttbl, \colortbl) are skipped whole: \* groups, pictures, objects,
// style sheets, document information, list tables, field instructions.
// \bin N skips N raw bytes, never beyond the end. Every step consumes at
// least one byte, so reading ends, in time linear in the input. The output
// is linear in the input too: a run names its font by number in the
// document's font table (a font's name is copied into it once, when a run
// first uses it), and a new run needs both a character and a change of
// format, so no input makes more runs than it has bytes.

#include "RtfDocument.h"

#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace Brask {

namespace {

constexpr std::size_t kMaxDepth = 256;
constexpr int kMaxHalfPoints = 3276; // 1638 points, the largest size word processors offer

enum class Dest { Text, Skip, FontTable, ColorTable, BulletText };

struct GroupState {
    Dest dest = Dest::Text;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    int font = -1; // -1: the default font
    int halfPoints = 0;
    int color = 0;      // index into the colour table; 0 is the automatic colour
    int background = 0; // likewise
    int uc = 1;         // fallback characters after \uN
    bool operator==(const GroupState&) const = default;
};

struct FontEntry {
    std::string name;
    int codePage = 0; // 0: the document's
};

struct Colour {
    bool automatic = true;
    RtfColor rgb;
};

// Code pages of the \fcharset values.
int CharsetCodePage(int charset) {
    static constexpr std::array<std::pair<int, int>, 18> kCharsets{{{77, 10000},
                                                                    {128, 932},
                                                                    {129, 949},
                                                                    {130, 1361},
                                                                    {134, 936},
                                                                    {136, 950},
                                                                    {161, 1253},
                                                                    {162, 1254},
                                                                    {163, 1258},
                                                                    {177, 1255},
                                                                    {178, 1256},
                                                                    {186, 1257},
                                                                    {204, 1251},
                                                                    {222, 874},
                                                                    {238, 1250},
                                                                    {255, 437},
                                                                    {0, 0},
                                                                    {1, 0}}};
    for (const auto& [set, page] : kCharsets)
        if (set == charset) return page;
    return 0;
}

// Destinations whose text is not the document's.
bool IsSkippedDestination(std::string_view word) {
    static constexpr std::string_view kSkipped[] = {"stylesheet", "info",
                                                    "pict",       "object",
                                                    "listtable",  "listoverridetable",
                                                    "header",     "headerl",
                                                    "headerr",    "headerf",
                                                    "footer",     "footerl",
                                                    "footerr",    "footerf",
                                                    "footnote",   "annotation",
                                                    "fldinst",    "themedata",
                                                    "xmlnstbl",   "rsidtbl",
                                                    "revtbl",     "filetbl",
                                                    "datastore",  "latentstyles",
                                                    "generator",  "shppict",
                                                    "nonshppict", "colorschememapping",
                                                    "pgdsctbl",   "mmathPr",
                                                    "shp",        "fontemb",
                                                    "fontfile",   "bkmkstart",
                                                    "bkmkend",    "txe",
                                                    "private",    "xe",
                                                    "tc",         "comment",
                                                    "title",      "author",
                                                    "operator",   "keywords",
                                                    "subject",    "doccomm",
                                                    "company"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    RtfDocument Run();

private:
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void Byte(unsigned char b);
    void Unicode(int param);
    void AppendCodePoint(char32_t c);
    void AppendUtf8(std::string_view utf8);
    void FlushBytes();
    void EndParagraph();
    int CodePage() const;
    bool SkipFallback(); // true when a fallback character was consumed
    void FinishFontEntry();
    RtfCharFormat Resolve(const GroupState& s);
    int DocumentFont(int number);

    GroupState& State() { return m_stack.back(); }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::vector<GroupState> m_stack{GroupState{}};
    std::size_t m_extraDepth = 0; // groups beyond kMaxDepth
    int m_skip = 0;               // fallback characters still to skip after \uN
    char16_t m_highSurrogate = 0;
    std::string m_bytes; // raw and \'hh bytes not yet decoded
    int m_docCodePage = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    std::map<int, int> m_fontIndex;                    // font table number -> m_doc.fonts index
    std::unordered_map<std::string, int> m_fontByName; // name -> m_doc.fonts index
    int m_fontNumber = 0;                              // the font table entry being read
    FontEntry m_fontEntry;
    bool m_inFontEntry = false;
    std::vector<Colour> m_colors;
    Colour m_colour;
    RtfDocument m_doc;
    RtfParagraph m_para;
    GroupState m_runState;          // the state of m_para.runs.back()
    bool m_destinationNext = false; // \* seen: the group's first control word is an optional destination
    bool m_groupStart = false;      // nothing but \* since the last '{'
};

RtfDocument Reader::Run() {
    while (m_pos < m_in.size()) {
        const char c = m_in[m_pos++];
        if (c == '{') {
            FlushBytes();
            m_skip = 0;
            if (m_stack.size() < kMaxDepth)
                m_stack.push_back(m_stack.back());
            else
                ++m_extraDepth;
            m_groupStart = true;
            m_destinationNext = false;
            continue;
        }
        if (c == '}') {
            FlushBytes();
            m_skip = 0;
            if (m_extraDepth > 0) {
                --m_extraDepth;
            } else if (m_stack.size() > 1) {
                if (State().dest == Dest::FontTable) FinishFontEntry();
                m_stack.pop_back();
                if (m_stack.size() == 1) break; // the document's group has ended; what follows is not RTF
            }
            m_groupStart = false;
            continue;
        }
        if (c == '\\') {
            if (m_pos >= m_in.size()) break;
            const char n = m_in[m_pos];
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                const std::size_t start = m_pos;
                while (m_pos < m_in.size() && ((m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z') ||
                                               (m_in[m_pos] >= 'A' && m_in[m_pos] <= 'Z')))
                    ++m_pos;
                const std::string_view word = m_in.substr(start, m_pos - start);
                bool negative = false, hasParam = false;
                long long value = 0;
                if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() &&
                    m_in[m_pos + 1] >= '0' && m_in[m_pos + 1] <= '9') {
                    negative = true;
                    ++m_pos;
                }
                while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
                    hasParam = true;
                    value = std::min(value * 10 + (m_in[m_pos] - '0'), 1LL << 32);
                    ++m_pos;
                }
                if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
                value = std::clamp(negative ? -value : value, -2147483647LL - 1, 2147483647LL);
                ControlWord(word, hasParam, static_cast<int>(value));
            } else {
                ++m_pos;
                ControlSymbol(n);
            }
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\0') continue;
        m_groupStart = false;
        Byte(static_cast<unsigned char>(c));
    }
    FlushBytes();
    if (m_highSurrogate != 0) { // half a pair at the very end
        m_highSurrogate = 0;
        AppendCodePoint(0xFFFD);
    }
    // A last paragraph without its mark counts when it has text; an empty
    // one after the last \par is only the end of the document.
    if (!m_para.runs.empty() || m_doc.paragraphs.empty()) EndParagraph();
    return std::move(m_doc);
}

bool Reader::SkipFallback() {
    if (m_skip <= 0) return false;
    --m_skip;
    return true;
}

int Reader::CodePage() const {
    const auto font = m_fonts.find(m_stack.back().font < 0 ? m_defaultFont : m_stack.back().font);
    if (font != m_fonts.end() && font->second.codePage != 0) return font->second.codePage;
    return m_docCodePage;
}

void Reader::FlushBytes() {
    if (m_bytes.empty()) return;
    std::string bytes;
    bytes.swap(m_bytes);
    AppendUtf8(TextCodec::CodePageToUtf8(bytes, CodePage()));
}

void Reader::Byte(unsigned char b) {
    if (SkipFallback()) return;
    const Dest dest = State().dest;
    if (dest == Dest::ColorTable) {
        if (b == ';') {
            m_colors.push_back(m_colour);
            m_colour = Colour{};
        }
        return;
    }
    if (dest == Dest::FontTable && b == ';') {
        FlushBytes();
        FinishFontEntry();
        return;
    }
    if (dest == Dest::Skip || dest == Dest::BulletText) return;
    if (b < 0x20 && b != '\t') return;
    if (b < 0x80 && m_bytes.empty()) {
        AppendCodePoint(b);
        return;
    }
    m_bytes += static_cast<char>(b);
}

void Reader::AppendUtf8(std::string_view utf8) {
    for (const char32_t c : TextCodec::DecodeUtf8(utf8))
        AppendCodePoint(c);
}

void Reader::AppendCodePoint(char32_t c) {
    if (m_highSurrogate != 0) {
        // A high surrogate whose low half did not follow.
        m_highSurrogate = 0;
        AppendCodePoint(0xFFFD);
    }
    GroupState& s = State();
    if (s.dest == Dest::FontTable) {
        m_inFontEntry = true;
        // Beyond the longest name a font can have, the rest only tells that it is too long.
        if (c >= 0x20 && m_fontEntry.name.size() <= kRtfMaxFontName)
            TextCodec::AppendUtf8(m_fontEntry.name, c);
        return;
    }
    if (s.dest != Dest::Text || s.hidden) return;
    if (c < 0x20 && c != '\t' && c != '\n') return; // control characters show nothing
    if (m_para.runs.empty() || !(m_runState == s)) {
        // A new run only where the format really changes.
        RtfCharFormat format = Resolve(s);
        if (m_para.runs.empty() || !(m_para.runs.back().format == format))
            m_para.runs.push_back({std::string(), std::move(format)});
        m_runState = s;
    }
    TextCodec::AppendUtf8(m_para.runs.back().text, c);
}

void Reader::Unicode(int param) {
    FlushBytes();
    const auto unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
    m_skip = 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF && m_highSurrogate != 0) {
        const char32_t c = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
        m_highSurrogate = 0;
        AppendCodePoint(c);
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (m_highSurrogate != 0) {
            m_highSurrogate = 0;
            AppendCodePoint(0xFFFD);
        }
        m_highSurrogate = unit;
    } else {
        AppendCodePoint(unit >= 0xDC00 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    m_skip = State().uc;
}

void Reader::FinishFontEntry() {
    if (!m_inFontEntry) return;
    // Word processors write the family name; alternatives follow in \falt, which is skipped.
    std::string& name = m_fontEntry.name;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    m_fonts[m_fontNumber] = m_fontEntry;
    m_fontIndex.erase(m_fontNumber); // a table read later may give the number another name
    m_fontEntry = FontEntry{};
    m_inFontEntry = false;
}

void Reader::EndParagraph() {
    FlushBytes();
    m_doc.paragraphs.push_back(std::move(m_para));
    m_para = RtfParagraph{m_doc.paragraphs.back().align, m_doc.paragraphs.back().bullet, {}};
}

// The document's font for a font table number: the name is copied into the
// document once, shared by every run set in it.
int Reader::DocumentFont(int number) {
    if (const auto known = m_fontIndex.find(number); known != m_fontIndex.end()) return known->second;
    int index = -1;
    const auto font = m_fonts.find(number);
    if (font != m_fonts.end() && !font->second.name.empty() && font->second.name.size() <= kRtfMaxFontName) {
        const auto [named, added] =
            m_fontByName.try_emplace(font->second.name, static_cast<int>(m_doc.fonts.size()));
        if (added) m_doc.fonts.push_back(font->second.name);
        index = named->second;
    }
    m_fontIndex[number] = index;
    return index;
}

RtfCharFormat Reader::Resolve(const GroupState& s) {
    RtfCharFormat f;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    f.strike = s.strike;
    f.font = DocumentFont(s.font < 0 ? m_defaultFont : s.font);
    f.halfPoints = s.halfPoints;
    if (s.color > 0 && static_cast<std::size_t>(s.color) < m_colors.size() &&
        !m_colors[static_cast<std::size_t>(s.color)].automatic) {
        f.hasColor = true;
        f.color = m_colors[static_cast<std::size_t>(s.color)].rgb;
    }
    if (s.background > 0 && static_cast<std::size_t>(s.background) < m_colors.size() &&
        !m_colors[static_cast<std::size_t>(s.background)].automatic) {
        f.hasBackground = true;
        f.background = m_colors[static_cast<std::size_t>(s.background)].rgb;
    }
    return f;
}

void Reader::ControlSymbol(char c) {
    if (c == '*') {
        // Only at the start of a group: the destination that follows may be skipped when unknown.
        if (m_groupStart) m_destinationNext = true;
        return;
    }
    m_groupStart = false;
    if (c == '\'') {
        int value = 0, digits = 0;
        while (digits < 2 && m_pos < m_in.size()) {
            const char h = m_in[m_pos];
            int v = -1;
            if (h >= '0' && h <= '9')
                v = h - '0';
            else if (h >= 'a' && h <= 'f')
                v = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                v = h - 'A' + 10;
            if (v < 0) break;
            value = value * 16 + v;
            ++digits;
            ++m_pos;
        }
        if (digits == 0) return; // a damaged escape stands for nothing
        if (SkipFallback()) return;
        const Dest dest = State().dest;
        if (dest == Dest::Text || dest == Dest::FontTable) m_bytes += static_cast<char>(value);
        return;
    }
    if (c == '\\' || c == '{' || c == '}') {
        if (SkipFallback()) return;
        FlushBytes();
        Byte(static_cast<unsigned char>(c));
        return;
    }
    if (SkipFallback()) return;
    FlushBytes();
    if (State().dest != Dest::Text) return;
    switch (c) {
    case '~':
        AppendCodePoint(0x00A0);
        break;
    case '_':
        AppendCodePoint(0x2011);
        break;
    case '\r':
    case '\n':
        EndParagraph();
        break;
    case '\t':
        AppendCodePoint('\t');
        break;
    default:
        break; // \- (optional hyphen), \| \: and unknown symbols show nothing
    }
}

void Reader::ControlWord(std::string_view word, bool hasParam, int param) {
    const bool wasDestination = m_destinationNext || m_groupStart;
    const bool optional = m_destinationNext;
    m_destinationNext = false;
    m_groupStart = false;
    GroupState& s = State();
    const bool on = !hasParam || param != 0;

    if (word == "bin") {
        FlushBytes();
        const std::size_t n = hasParam && param > 0 ? static_cast<std::size_t>(param) : 0;
        m_pos += std::min(n, m_in.size() - m_pos);
        return;
    }
    if (word == "u") {
        if (SkipFallback()) return;
        if (!hasParam) return;
        if (s.dest == Dest::Text || s.dest == Dest::FontTable) Unicode(param);
        return;
    }
    if (SkipFallback()) return;
    FlushBytes();
    if (s.dest == Dest::Skip || s.dest == Dest::BulletText) return;

    // Destinations, at the start of a group.
    if (wasDestination) {
        if (word == "fonttbl") {
            s.dest = Dest::FontTable;
            return;
        }
        if (word == "colortbl") {
            s.dest = Dest::ColorTable;
            m_colour = Colour{};
            return;
        }
        if (word == "pntext" || word == "listtext") {
            // The bullet as text, for readers without lists: the list itself tells us.
            m_para.bullet = true;
            s.dest = Dest::BulletText;
            return;
        }
        if (word == "pn") {
            m_para.bullet = true;
            s.dest = Dest::Skip;
            return;
        }
        if (word == "fldrslt" || word == "field") return; // a field shows its result
        if (optional || IsSkippedDestination(word)) {
            s.dest = Dest::Skip;
            return;
        }
    }

    if (s.dest == Dest::ColorTable) {
        const auto c = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
        if (word == "red")
            m_colour.rgb.red = c, m_colour.automatic = false;
        else if (word == "green")
            m_colour.rgb.green = c, m_colour.automatic = false;
        else if (word == "blue")
            m_colour.rgb.blue = c, m_colour.automatic = false;
        return;
    }
    if (s.dest == Dest::FontTable) {
        if (word == "f" && hasParam) {
            FinishFontEntry();
            m_fontNumber = param;
            m_inFontEntry = true;
        } else if (word == "fcharset" && hasParam) {
            if (m_fontEntry.codePage == 0) m_fontEntry.codePage = CharsetCodePage(param);
        } else if (word == "cpg" && hasParam) {
            m_fontEntry.codePage = param;
        } else if (word == "uc") {
            s.uc = std::clamp(param, 0, 255);
        }
        return;
    }

    // Document settings.
    if (word == "ansicpg" && hasParam && param > 0)
        m_docCodePage = param;
    else if (word == "ansi")
        m_docCodePage = 1252;
    else if (word == "mac")
        m_docCodePage = 10000;
    else if (word == "pc")
        m_docCodePage = 437;
    else if (word == "pca")
        m_docCodePage = 850;
    else if (word == "deff" && hasParam)
        m_defaultFont = param;
    // Character formats.
    else if (word == "b")
        s.bold = on;
    else if (word == "i")
        s.italic = on;
    else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulwave" ||
             word == "uldash" || word == "ulth" || word == "uldashd" || word == "uldashdd")
        s.underline = on;
    else if (word == "ulnone")
        s.underline = false;
    else if (word == "strike" || word == "striked")
        s.strike = on;
    else if (word == "v")
        s.hidden = on;
    else if (word == "f" && hasParam)
        s.font = param;
    else if (word == "fs")
        s.halfPoints = hasParam ? std::clamp(param, 1, kMaxHalfPoints) : 0;
    else if (word == "cf")
        s.color = std::max(param, 0);
    else if (word == "highlight" || word == "cb" || word == "chcbpat")
        s.background = std::max(param, 0);
    else if (word == "uc")
        s.uc = std::clamp(param, 0, 255);
    else if (word == "plain") {
        const GroupState keep = s;
        s = GroupState{};
        s.dest = keep.dest;
        s.uc = keep.uc;
    }
    // Paragraphs.
    else if (word == "pard")
        m_para.align = RtfAlign::Left, m_para.bullet = false;
    else if (word == "ql")
        m_para.align = RtfAlign::Left;
    else if (word == "qc")
        m_para.align = RtfAlign::Center;
    else if (word == "qr")
        m_para.align = RtfAlign::Right;
    else if (word == "qj" || word == "qd")
        m_para.align = RtfAlign::Justify;
    else if (word == "ls" || word == "ilvl")
        m_para.bullet = true;
    else if (word == "par" || word == "page" || word == "row") {
        if (s.dest == Dest::Text) EndParagraph();
    }
    // Special characters.
    else if (s.dest != Dest::Text)
        return;
    else if (word == "line")
        AppendCodePoint('\n');
    else if (word == "tab" || word == "cell" || word == "nestcell")
        AppendCodePoint('\t');
    else if (word == "bullet")
        AppendCodePoint(0x2022);
    else if (word == "emdash")
        AppendCodePoint(0x2014);
    else if (word == "endash")
        AppendCodePoint(0x2013);
    else if (word == "lquote")
        AppendCodePoint(0x2018);
    else if (word == "rquote")
        AppendCodePoint(0x2019);
    else if (word == "ldblquote")
        AppendCodePoint(0x201C);
    else if (word == "rdblquote")
        AppendCodePoint(0x201D);
    else if (word == "emspace")
        AppendCodePoint(0x2003);
    else if (word == "enspace")
        AppendCodePoint(0x2002);
    else if (word == "qmspace")
        AppendCodePoint(0x2005);
}

} // namespace

RtfDocument ReadRtf(std::string_view rtf) {
    std::size_t start = 0;
    while (start < rtf.size() &&
           (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    if (rtf.substr(start, 5) == "{\\rtf") return Reader(rtf.substr(start)).Run();

    // Not RTF: plain text, one paragraph per line.
    bool utf8 = true;
    for (const char32_t c : TextCodec::DecodeUtf8(rtf))
        if (c == 0xFFFD) utf8 = false;
    const std::string text = utf8 ? std::string(rtf) : TextCodec::Cp1252ToUtf8(rtf);
    RtfDocument document;
    document.paragraphs.emplace_back();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            document.paragraphs.emplace_back();
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') { // control characters show nothing
            auto& runs = document.paragraphs.back().runs;
            if (runs.empty()) runs.emplace_back();
            runs.back().text += c;
        }
    }
    // As in RTF, the line end of the last line does not begin another.
    if (document.paragraphs.size() > 1 && document.paragraphs.back().runs.empty())
        document.paragraphs.pop_back();
    return document;
}

const std::string& RtfDocument::FontName(const RtfCharFormat& format) const {
    static const std::string kDefault;
    if (format.font < 0 || static_cast<std::size_t>(format.font) >= fonts.size()) return kDefault;
    return fonts[static_cast<std::size_t>(format.font)];
}

bool RtfDocument::operator==(const RtfDocument& other) const {
    if (paragraphs.size() != other.paragraphs.size()) return false;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const RtfParagraph& a = paragraphs[i];
        const RtfParagraph& b = other.paragraphs[i];
        if (a.align != b.align || a.bullet != b.bullet || a.runs.size() != b.runs.size()) return false;
        for (std::size_t r = 0; r < a.runs.size(); ++r) {
            RtfCharFormat fa = a.runs[r].format;
            RtfCharFormat fb = b.runs[r].format;
            if (a.runs[r].text != b.runs[r].text || FontName(fa) != other.FontName(fb)) return false;
            fa.font = fb.font = -1;
            if (!(fa == fb)) return false;
        }
    }
    return true;
}

std::string PlainText(const RtfDocument& document) {
    std::string out;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (i) out += '\n';
        for (const RtfRun& run : document.paragraphs[i].runs)
            out += run.text;
    }
    return out;
}

std::string RtfToPlainText(std::string_view rtf) {
    return PlainText(ReadRtf(rtf));
}

} // namespace Brask
