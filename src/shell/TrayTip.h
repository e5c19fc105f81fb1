#pragma once
// The texts of the tray icon: the tip naming the next alarm ("Today 09:45
// \"Tea\""), the texts without an alarm, and the truncating copy that keeps
// tips and balloons within the sizes the notification area takes.

#include "COleDateTime.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace Orrin {

inline constexpr int kTipChars = 127;
inline constexpr int kBalloonTitleChars = 63;
inline constexpr int kBalloonTextChars = 255;

// The text as the notification area shows it, never as HTML: Qt takes a tip
// or a balloon for rich text when it looks like HTML (a tag before the first
// line break, or "&lt;"), and so do notification servers that take markup in
// a balloon's text. A word joiner (U+2060, which shows nothing) after every
// '<', and after every '&' that could begin an entity, keeps any text from
// reading as a tag or an entity.
QString WithoutMarkup(const QString& text);

// At most maxChars UTF-16 units; a text that does not fit ends with "..."
// (a surrogate pair is never cut in half).
QString TruncatedCopy(const QString& text, int maxChars);

// "Today", "Tomorrow" or the long date of the event, seen from now.
QString EventDateText(const COleDateTime& event, const COleDateTime& now);
// String 1201 "%2 %3 \"%1\"" with the alarm's menu name, the date text and
// the time text, truncated for the tip.
QString NextAlarmTip(const COleDateTime& event, const COleDateTime& now, const std::string& name);

QString NoAlarmsTip(); // 1200
QString PausedTip();   // 1204

} // namespace Orrin
