// The RTF writer: the document as word processors write it, in pure ASCII.
// Each run is a group of its own ({\b\cf1 text}), so no format leaks into
// the next run or into a paragraph mark, and every paragraph starts from
// \pard. Bullets are written both ways readers understand them: the \pntext
// group (the bullet as text) and the \pn list definition (WordPad, LibreOffice).
// Fonts are numbered from 1 when some run has no font of its own, so that
// such runs (written without \f) read back without a font, the table having
// no entry for the default number 0. Fonts and colours are numbered through
// maps, so that writing takes time linear in the document whatever the
// number of fonts and colours.

#include "RtfDocument.h"

#include "RtfText.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace Brask {

namespace {

// Numbers values in the order they are first met.
template <typename T>
class Numbering {
public:
    int Of(const T& value) {
        const auto [it, added] = m_numbers.try_emplace(value, static_cast<int>(m_values.size()));
        if (added) m_values.push_back(value);
        return it->second;
    }
    const std::vector<T>& Values() const { return m_values; }

private:
    std::map<T, int> m_numbers;
    std::vector<T> m_values;
};

std::uint32_t Key(const RtfColor& c) {
    return static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue;
}

RtfColor FromKey(std::uint32_t key) {
    return {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
            static_cast<std::uint8_t>(key)};
}

void AppendNumber(std::string& out, const char* word, int value) {
    out += word;
    out += std::to_string(value);
}

// Text of a run: line breaks and tabs as control words, other control
// characters dropped (readers drop them too).
void AppendRunText(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const unsigned char c = end ? 0 : static_cast<unsigned char>(text[i]);
        if (!end && c >= 0x20) continue;
        AppendRtfText(out, text.substr(start, i - start));
        if (c == '\n') out += "\\line ";
        if (c == '\t') out += "\\tab ";
        start = i + 1;
    }
}

} // namespace

std::string WriteRtf(const RtfDocument& document) {
    // The fonts the runs use, each name once, in the order of first use.
    Numbering<std::string_view> fontNames;
    std::vector<int> fontNumber(document.fonts.size(), -1); // the document's index -> the written number
    Numbering<std::uint32_t> colorNumbers;
    bool defaultFont = false;
    bool bullets = false;
    for (const RtfParagraph& p : document.paragraphs) {
        bullets = bullets || p.bullet;
        for (const RtfRun& r : p.runs) {
            const std::string& name = document.FontName(r.format);
            if (name.empty())
                defaultFont = true;
            else
                fontNumber[static_cast<std::size_t>(r.format.font)] = fontNames.Of(name);
            if (r.format.hasColor) colorNumbers.Of(Key(r.format.color));
            if (r.format.hasBackground) colorNumbers.Of(Key(r.format.background));
        }
    }
    const std::vector<std::string_view>& fonts = fontNames.Values();
    const int firstFont = defaultFont ? 1 : 0;
    const int symbolFont = firstFont + static_cast<int>(fonts.size());

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        AppendNumber(out, "{\\f", firstFont + static_cast<int>(i));
        out += "\\fnil\\fcharset0 ";
        // A semicolon would end the name: as an escaped byte it stays part of it.
        std::size_t start = 0;
        for (std::size_t semi; (semi = fonts[i].find(';', start)) != std::string::npos; start = semi + 1) {
            AppendRtfText(out, fonts[i].substr(start, semi - start));
            AppendRtfHexEscape(out, ';');
        }
        AppendRtfText(out, fonts[i].substr(start));
        out += ";}";
    }
    if (bullets) AppendNumber(out, "{\\f", symbolFont), out += "\\fnil\\fcharset2 Symbol;}";
    out += "}\n{\\colortbl ;";
    for (const std::uint32_t key : colorNumbers.Values()) {
        const RtfColor c = FromKey(key);
        AppendNumber(out, "\\red", c.red);
        AppendNumber(out, "\\green", c.green);
        AppendNumber(out, "\\blue", c.blue);
        out += ';';
    }
    out += "}\n\\viewkind4";

    for (const RtfParagraph& p : document.paragraphs) {
        out += "\\pard";
        switch (p.align) {
        case RtfAlign::Left:
            out += "\\ql";
            break;
        case RtfAlign::Center:
            out += "\\qc";
            break;
        case RtfAlign::Right:
            out += "\\qr";
            break;
        case RtfAlign::Justify:
            out += "\\qj";
            break;
        }
        if (p.bullet) {
            AppendNumber(out, "{\\pntext\\f", symbolFont);
            out += "\\'b7\\tab}";
            AppendNumber(out, "{\\*\\pn\\pnlvlblt\\pnf", symbolFont);
            out += "\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720";
        }
        for (const RtfRun& r : p.runs) {
            const RtfCharFormat& f = r.format;
            out += '{';
            if (!document.FontName(f).empty())
                AppendNumber(out, "\\f", firstFont + fontNumber[static_cast<std::size_t>(f.font)]);
            if (f.halfPoints > 0) AppendNumber(out, "\\fs", f.halfPoints);
            if (f.bold) out += "\\b";
            if (f.italic) out += "\\i";
            if (f.underline) out += "\\ul";
            if (f.strike) out += "\\strike";
            if (f.hasColor) AppendNumber(out, "\\cf", 1 + colorNumbers.Of(Key(f.color)));
            if (f.hasBackground) AppendNumber(out, "\\highlight", 1 + colorNumbers.Of(Key(f.background)));
            if (out.back() != '{') out += ' '; // ends the last control word
            AppendRunText(out, r.text);
            out += '}';
        }
        out += "\\par\n";
    }
    out += '}';
    return out;
}

} // namespace Brask
