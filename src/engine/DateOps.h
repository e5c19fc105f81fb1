#pragma once
// Small date operations that the schedule layers share.

#include "COleDateTime.h"

// Midnight of t's date.
COleDateTime DateOf(const COleDateTime& t);
// t's hour and minute on the zero date (1899-12-30); seconds dropped.
COleDateTime TimeOf(const COleDateTime& t);
// t with its seconds set to 0.
COleDateTime ZeroSeconds(const COleDateTime& t);
// To the nearest minute: 10:59:30 becomes 11:00:00.
COleDateTime RoundToMinute(const COleDateTime& t);
// The last date (28th to 31st) of a month, at 00:00.
COleDateTime LastDayOfMonth(int year, int month);
// 1 for days 1-7, 2 for 8-14, 3 for 15-21, 4 for 22-28, 5 for 29-31.
int WeekOfMonth(const COleDateTime& t);
// True when t lies in the last seven days of its month (never in weeks 1-3).
bool IsLastWeekOfMonth(const COleDateTime& t);
// t is not later than now, to the second. False for a value that is not valid.
bool IsPast(const COleDateTime& t);
