#pragma once
// The texts and times an event window shows that do not need the window:
// the "%2 on %1" form of a date-time, when a snooze pressed now would bring
// the event back, and how long until the next-snooze label is refreshed.

#include "COleDateTime.h"
#include "Interval.h"

#include <QLocale>
#include <QString>

namespace EventDlgTexts {

// String 1301 "%2 on %1": the long date and the time without seconds; empty for an unset value.
QString DateTimeText(const COleDateTime& t, const QLocale& locale = QLocale::system());

// now plus the interval (minutes, hours, days and weeks; other units add
// nothing), rounded to the minute, as the schedule snoozes. Not valid when
// the result lies beyond what a date-time can hold.
COleDateTime NextSnoozeTime(const COleDateTime& now, const Interval& interval);

// Seconds from the given second of a minute to the next half minute; at
// second 30 exactly, a whole minute.
int SecondsToHalfMinute(int second);

} // namespace EventDlgTexts
