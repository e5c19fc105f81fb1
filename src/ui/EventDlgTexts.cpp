/*
 * Computes, without any widget, the event window's date-time text, the time a snooze would return
 * at, and the wait until the next half minute.
 */
#include "EventDlgTexts.h"

#include "DateOps.h"
#include "DateTexts.h"

namespace EventDlgTexts {

QString DateTimeText(const COleDateTime& t, const QLocale& locale) {
    if (!t.IsValid()) return {};
    return QStringLiteral("%2 on %1").arg(FormatLongDate(t, locale), FormatTime(t, locale));
}

COleDateTime NextSnoozeTime(const COleDateTime& now, const Interval& interval) {
    COleDateTime t = RoundToMinute(now + interval.GetSpan());
    if (t.IsValid() && !t.IsInRange()) t.SetStatus(COleDateTime::invalid);
    return t;
}

int SecondsToHalfMinute(int second) {
    // Second 10 gives (80 % 60 + 60) % 60 = 20; second 100 gives (-10 % 60 + 60) % 60 = 50; second
    // 30 gives 0, which becomes 60.
    const int seconds = ((90 - second) % 60 + 60) % 60;
    return seconds == 0 ? 60 : seconds;
}

} // namespace EventDlgTexts
