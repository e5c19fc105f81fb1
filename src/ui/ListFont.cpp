#include "ListFont.h"

#include <QFontInfo>

#include <algorithm>
#include <cstdlib>

QFont ListFontFromRecord(const Brask::FontRecord& record) {
    QFont font;
    if (!record.face.empty()) font.setFamily(QString::fromStdU16String(record.face));
    // A negative height is the character height, a positive one the cell height; both in pixels.
    if (record.height != 0) font.setPixelSize(std::abs(record.height));
    if (record.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(record.weight, 1, 1000)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

Brask::FontRecord FontRecordFromFont(const QFont& font) {
    Brask::FontRecord record;
    record.height = -std::max(1, QFontInfo(font).pixelSize());
    record.weight = static_cast<std::int32_t>(font.weight());
    record.italic = font.italic() ? 1 : 0;
    record.underline = font.underline() ? 1 : 0;
    record.strikeOut = font.strikeOut() ? 1 : 0;
    // The record holds 31 code units of the face name and its terminator.
    record.face = font.family().toStdU16String().substr(0, 31);
    return record;
}
