#pragma once
// The list font between the settings' font record and Qt: the lists draw
// with it, the Options sheet shows and chooses it.

#include "FontRecord.h"

#include <QFont>

// The list font of the settings as Qt draws it.
QFont ListFontFromRecord(const Brask::FontRecord& record);
// The record the settings keep for a font (its pixel height as the character height).
Brask::FontRecord FontRecordFromFont(const QFont& font);
