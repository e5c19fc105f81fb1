#include "TextDocumentRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace Orrin {

namespace {

Qt::Alignment ToQt(Brask::RtfAlign align) {
    switch (align) {
    case Brask::RtfAlign::Center:
        return Qt::AlignHCenter;
    case Brask::RtfAlign::Right:
        return Qt::AlignRight;
    case Brask::RtfAlign::Justify:
        return Qt::AlignJustify;
    case Brask::RtfAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

Brask::RtfAlign FromQt(Qt::Alignment align) {
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return Brask::RtfAlign::Center;
    if (h & Qt::AlignRight) return Brask::RtfAlign::Right;
    if (h & Qt::AlignJustify) return Brask::RtfAlign::Justify;
    return Brask::RtfAlign::Left;
}

QColor ToQt(const Brask::RtfColor& c) {
    return QColor(c.red, c.green, c.blue);
}

Brask::RtfColor FromQt(const QColor& c) {
    const QColor rgb = c.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

QTextCharFormat ToQt(const Brask::RtfCharFormat& f) {
    QTextCharFormat q;
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    q.setFontStrikeOut(f.strike);
    if (!f.font.empty()) q.setFontFamilies(QStringList{QString::fromStdString(f.font)});
    if (f.halfPoints > 0) q.setFontPointSize(f.halfPoints / 2.0);
    if (f.hasColor) q.setForeground(ToQt(f.color));
    if (f.hasBackground) q.setBackground(ToQt(f.background));
    return q;
}

Brask::RtfCharFormat FromQt(const QTextCharFormat& q) {
    Brask::RtfCharFormat f;
    f.bold = q.fontWeight() > QFont::Medium;
    f.italic = q.fontItalic();
    f.underline = q.fontUnderline();
    f.strike = q.fontStrikeOut();
    const QStringList families = q.fontFamilies().toStringList();
    if (!families.isEmpty()) f.font = families.front().toStdString();
    if (q.hasProperty(QTextFormat::FontPointSize) && q.fontPointSize() > 0)
        f.halfPoints = std::clamp(static_cast<int>(std::lround(q.fontPointSize() * 2)), 1, 3276);
    if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush) {
        f.hasColor = true;
        f.color = FromQt(q.foreground().color());
    }
    if (q.hasProperty(QTextFormat::BackgroundBrush) && q.background().style() != Qt::NoBrush) {
        f.hasBackground = true;
        f.background = FromQt(q.background().color());
    }
    return f;
}

} // namespace

void SetDocumentContent(QTextDocument& document, const Brask::RtfDocument& content) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QTextList* list = nullptr;
    bool first = true;
    for (const Brask::RtfParagraph& p : content.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(ToQt(p.align));
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        first = false;
        // Consecutive bullet paragraphs make one list.
        if (!p.bullet) {
            list = nullptr;
        } else if (list) {
            list->add(cursor.block());
        } else {
            list = cursor.createList(QTextListFormat::ListDisc);
        }
        for (const Brask::RtfRun& r : p.runs) {
            QString text = QString::fromStdString(r.text);
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, ToQt(r.format));
        }
    }
    cursor.endEditBlock();
}

Brask::RtfDocument DocumentContent(const QTextDocument& document) {
    Brask::RtfDocument content;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Brask::RtfParagraph p;
        p.align = FromQt(block.blockFormat().alignment());
        p.bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            text.remove(QChar::ObjectReplacementCharacter); // images have no place in a message
            if (text.isEmpty()) continue;
            Brask::RtfCharFormat format = FromQt(fragment.charFormat());
            if (!p.runs.empty() && p.runs.back().format == format)
                p.runs.back().text += text.toStdString();
            else
                p.runs.push_back({text.toStdString(), std::move(format)});
        }
        content.paragraphs.push_back(std::move(p));
    }
    if (content.paragraphs.empty()) content.paragraphs.emplace_back();
    return content;
}

void SetDocumentRtf(QTextDocument& document, std::string_view rtf) {
    SetDocumentContent(document, Brask::ReadRtf(rtf));
}

std::string DocumentRtf(const QTextDocument& document) {
    return Brask::WriteRtf(DocumentContent(document));
}

} // namespace Orrin
