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
