#pragma once
// Dates and times as the user reads them, in the user's locale: the list
// views, the event window and the text variables all word them alike. An
// unset date-time gives an empty text.

#include "COleDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The date of a valid value (an invalid QDate otherwise).
QDate ToQDate(const COleDateTime& t);

// The locale's long date, e.g. "Monday, May 6, 2024".
QString FormatLongDate(const COleDateTime& t, const QLocale& locale = QLocale());
// The locale's time without seconds, e.g. "8:05 AM" or "08:05".
QString FormatTime(const COleDateTime& t, const QLocale& locale = QLocale());
// The abbreviated day name, a space and the locale's short date, e.g. "Mon 5/6/24".
QString FormatShortDateWithWeekday(const COleDateTime& t, const QLocale& locale = QLocale());
// Short or long, as the user chose for the lists.
QString FormatListDate(const COleDateTime& t, bool shortFormat, const QLocale& locale = QLocale());
// The locale's time format with any seconds field taken out.
QString TimeFormatWithoutSeconds(const QLocale& locale);
// A time format with any seconds field taken out, with the blanks before it
// and the one separator before those.
QString WithoutSeconds(QString format);
