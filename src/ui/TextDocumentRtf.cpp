/*
 * Converts between the reader's neutral RTF model and a QTextDocument. SetDocumentContent builds
 * blocks, bullet lists and formatted runs through one cursor inside a single edit block.
 * DocumentContent walks the blocks and fragments back into paragraphs and runs, merging
 * neighbouring fragments of equal format and adding each font name to the model's font table the
 * first time it is met. SetDocumentRtf reads the RTF and checks its paragraph and run counts
 * against the limits before any block is built, emptying the document when it refuses. DocumentRtf
 * writes the model back out, and SetDocumentPlainText cuts text after a number of lines.
 */
#include "TextDocumentRtf.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace Orrin {

namespace {

// Left, and any value the switch does not list, come out as AlignLeft.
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

// Only the horizontal bits count, and centre is tested before right and justify, so a value
// holding AlignHCenter reads as Center whatever else is set.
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

// toRgb converts a colour held in another spec, such as HSV, before its channels are read; each
// channel is 0..255, so the casts lose nothing.
Brask::RtfColor FromQt(const QColor& c) {
    const QColor rgb = c.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

// families: the document's fonts as Qt takes them, made once and shared by every run.
QTextCharFormat ToQt(const Brask::RtfCharFormat& f, const std::vector<QVariant>& families) {
    QTextCharFormat q;
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    q.setFontStrikeOut(f.strike);
    // A negative index, or one past the font table, leaves the family unset on this run.
    if (f.font >= 0 && static_cast<std::size_t>(f.font) < families.size())
        q.setProperty(QTextFormat::FontFamilies, families[static_cast<std::size_t>(f.font)]);
    // The model counts half points, so 24 gives 12.0 pt; zero or less leaves the size unset.
    if (f.halfPoints > 0) q.setFontPointSize(f.halfPoints / 2.0);
    if (f.hasColor) q.setForeground(ToQt(f.color));
    if (f.hasBackground) q.setBackground(ToQt(f.background));
    return q;
}

// fonts: the names met so far, with their index in content.fonts.
Brask::RtfCharFormat FromQt(const QTextCharFormat& q, Brask::RtfDocument& content,
                            QHash<QString, int>& fonts) {
    Brask::RtfCharFormat f;
    // Any weight above Medium counts as bold, so DemiBold is written as bold and Medium is not.
    f.bold = q.fontWeight() > QFont::Medium;
    f.italic = q.fontItalic();
    f.underline = q.fontUnderline();
    f.strike = q.fontStrikeOut();
    const QStringList families = q.fontFamilies().toStringList();
    // Only the first family is kept; an empty list or an empty first name leaves f.font as the
    // model gives it.
    if (!families.isEmpty() && !families.front().isEmpty()) {
        const auto known = fonts.constFind(families.front());
        if (known != fonts.constEnd()) {
            f.font = *known;
        } else {
            // A new name takes the next index in content.fonts and is remembered in fonts, so
            // later runs in the same face reuse it and the table holds each name once.
            f.font = static_cast<int>(content.fonts.size());
            content.fonts.push_back(families.front().toStdString());
            fonts.insert(families.front(), f.font);
        }
    }
    if (q.hasProperty(QTextFormat::FontPointSize) && q.fontPointSize() > 0)
        f.halfPoints = std::clamp(static_cast<int>(std::lround(q.fontPointSize() * 2)), 1, 3276);
    // Only a brush that is actually set and is not NoBrush yields a colour, so a fragment without
    // an explicit colour keeps hasColor false.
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
    // After clear the cursor stands in the document's one empty block, which the first paragraph
    // takes over through setBlockFormat, so no empty paragraph leads the text.
    document.clear();
    std::vector<QVariant> families;
    families.reserve(content.fonts.size());
    for (const std::string& name : content.fonts)
        families.emplace_back(QStringList{QString::fromStdString(name)});
    QTextCursor cursor(&document);
    // The whole rebuild becomes one undo step.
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
            // createList turns the current block into the first item of a new list.
            list = cursor.createList(QTextListFormat::ListDisc);
        }
        for (const Brask::RtfRun& r : p.runs) {
            QString text = QString::fromStdString(r.text);
            // A '\n' passed to insertText would start a new block; LineSeparator keeps it as a
            // line break inside the paragraph, and DocumentContent maps it back to '\n'.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, ToQt(r.format, families));
        }
    }
    cursor.endEditBlock();
}

Brask::RtfDocument DocumentContent(const QTextDocument& document) {
    Brask::RtfDocument content;
    QHash<QString, int> fonts;
    // Each block becomes one paragraph, empty blocks included.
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
            // A fragment left empty once images are removed adds no run.
            if (text.isEmpty()) continue;
            Brask::RtfCharFormat format = FromQt(fragment.charFormat(), content, fonts);
            // Equal-format neighbours are merged: bold "ab", an image, then bold "cd" give a
            // single run "abcd".
            if (!p.runs.empty() && p.runs.back().format == format)
                p.runs.back().text += text.toStdString();
            else
                p.runs.push_back({text.toStdString(), std::move(format)});
        }
        content.paragraphs.push_back(std::move(p));
    }
    // The model always holds at least one paragraph.
    if (content.paragraphs.empty()) content.paragraphs.emplace_back();
    return content;
}

bool SetDocumentRtf(QTextDocument& document, std::string_view rtf, const RtfLimits& limits,
                    std::string* why) {
    // Every refusal clears the document, so no earlier content stays behind, and it stores the
    // reason when why is given.
    const auto refuse = [&](const std::string& reason) {
        document.clear();
        if (why) *why = reason;
        return false;
    };
    try {
        // The counts are taken on the model before SetDocumentContent builds anything, so
        // oversized text never reaches Qt. Only bad_alloc is caught here; any other exception from
        // ReadRtf passes to the caller.
        const Brask::RtfDocument content = Brask::ReadRtf(rtf);
        std::size_t runs = 0, paragraphRuns = 0;
        for (const Brask::RtfParagraph& p : content.paragraphs) {
            runs += p.runs.size();
            paragraphRuns = std::max(paragraphRuns, p.runs.size());
        }
        // The checks run in this order (paragraphs, runs in one paragraph, then all runs), and the
        // first one exceeded supplies the reason.
        if (content.paragraphs.size() > limits.paragraphs)
            return refuse("it has " + std::to_string(content.paragraphs.size()) +
                          " paragraphs, more than the " + std::to_string(limits.paragraphs) +
                          " that can be shown");
        if (paragraphRuns > limits.paragraphRuns)
            return refuse("a paragraph of it changes its format " + std::to_string(paragraphRuns) +
                          " times, more than the " + std::to_string(limits.paragraphRuns) +
                          " that can be shown");
        if (runs > limits.runs)
            return refuse("its format changes " + std::to_string(runs) + " times, more than the " +
                          std::to_string(limits.runs) + " that can be shown");
        SetDocumentContent(document, content);
    } catch (const std::bad_alloc&) {
        return refuse("there is not enough memory to show it");
    }
    // A reused string keeps no reason from an earlier call.
    if (why) why->clear();
    return true;
}

void SetDocumentPlainText(QTextDocument& document, std::string_view text, const RtfLimits& limits) {
    // end walks the bytes, counting lines, and stops at the newline that ends line
    // limits.paragraphs, but only when more text follows it. With a limit of 2, "a\nb\nc" stops at
    // index 3, so "a\nb" is shown; "a\nb\n" is shown whole, because nothing follows its last
    // newline.
    std::size_t lines = 1;
    std::size_t end = 0;
    while (end < text.size() && !(text[end] == '\n' && lines == limits.paragraphs && end + 1 < text.size())) {
        if (text[end] == '\n') ++lines;
        ++end;
    }
    // The cut falls just before a '\n' byte, so no UTF-8 sequence is split.
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(end));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // one line end, not two
    // This adds a last line "..." that marks the lines left out.
    if (end < text.size()) shown += QStringLiteral("\n...");
    document.setPlainText(shown);
}

std::string DocumentRtf(const QTextDocument& document) {
    // The text is written from the neutral model, so it carries only what DocumentContent keeps.
    return Brask::WriteRtf(DocumentContent(document));
}

} // namespace Orrin
