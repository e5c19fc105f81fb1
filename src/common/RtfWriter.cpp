// The RTF writer: the document as word processors write it, in pure ASCII.
// Each run is a group of its own ({\b\cf1 text}), so no format leaks into
// the next run or into a paragraph mark, and every paragraph starts from
// \pard. Bullets are written both ways readers understand them: the \pntext
// group (the bullet as text) and the \pn list definition (WordPad, LibreOffice).
// Fonts are numbered from 1 when some run has no font of its own, so that
// such runs (written without \f) read back without a font, the table having
// no entry for the default number 0.

#include "RtfDocument.h"

#include "RtfText.h"

#include <algorithm>

namespace Brask {

namespace {

template <typename T>
int IndexOf(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) it = list.insert(list.end(), value);
    return static_cast<int>(it - list.begin());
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
    std::vector<std::string> fonts;
    std::vector<RtfColor> colors;
    bool defaultFont = false;
    bool bullets = false;
    for (const RtfParagraph& p : document.paragraphs) {
        bullets = bullets || p.bullet;
        for (const RtfRun& r : p.runs) {
            if (r.format.font.empty())
                defaultFont = true;
            else
                IndexOf(fonts, r.format.font);
            if (r.format.hasColor) IndexOf(colors, r.format.color);
            if (r.format.hasBackground) IndexOf(colors, r.format.background);
        }
    }
    const int firstFont = defaultFont ? 1 : 0;
    const int symbolFont = firstFont + static_cast<int>(fonts.size());

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        AppendNumber(out, "{\\f", firstFont + static_cast<int>(i));
        out += "\\fnil\\fcharset0 ";
        // A semicolon would end the name: as an escaped byte it stays part of it.
        std::size_t start = 0;
        for (std::size_t semi; (semi = fonts[i].find(';', start)) != std::string::npos; start = semi + 1) {
            AppendRtfText(out, std::string_view(fonts[i]).substr(start, semi - start));
            AppendRtfHexEscape(out, ';');
        }
        AppendRtfText(out, std::string_view(fonts[i]).substr(start));
        out += ";}";
    }
    if (bullets) AppendNumber(out, "{\\f", symbolFont), out += "\\fnil\\fcharset2 Symbol;}";
    out += "}\n{\\colortbl ;";
    for (const RtfColor& c : colors) {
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
            if (!f.font.empty()) AppendNumber(out, "\\f", firstFont + IndexOf(fonts, f.font));
            if (f.halfPoints > 0) AppendNumber(out, "\\fs", f.halfPoints);
            if (f.bold) out += "\\b";
            if (f.italic) out += "\\i";
            if (f.underline) out += "\\ul";
            if (f.strike) out += "\\strike";
            if (f.hasColor) AppendNumber(out, "\\cf", 1 + IndexOf(colors, f.color));
            if (f.hasBackground) AppendNumber(out, "\\highlight", 1 + IndexOf(colors, f.background));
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
