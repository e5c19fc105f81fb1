#include "DateTexts.h"

#include <QStringView>

QDate ToQDate(const COleDateTime& t) {
    if (!t.IsValid()) return {};
    return QDate(t.GetYear(), t.GetMonth(), t.GetDay());
}

QString FormatLongDate(const COleDateTime& t, const QLocale& locale) {
    if (!t.IsValid()) return {};
    return locale.toString(ToQDate(t), QLocale::LongFormat);
}

QString WithoutSeconds(QString format) {
    // Locales put seconds after a separator (":ss", ".ss") or, rarely, alone.
    // By hand, not with a regular expression: the lists show times at start-up,
    // and the expression engine alone costs a few hundred kilobytes of memory.
    for (qsizetype at = format.indexOf(QLatin1Char('s')); at >= 0; at = format.indexOf(QLatin1Char('s'))) {
        qsizetype end = at + 1;
        if (end < format.size() && format[end] == QLatin1Char('s')) ++end;
        while (at > 0 && format[at - 1].isSpace())
            --at;
        if (at > 0 && QStringView(u":.,").contains(format[at - 1])) --at;
        format.remove(at, end - at);
    }
    return format.trimmed();
}

QString TimeFormatWithoutSeconds(const QLocale& locale) {
    return WithoutSeconds(locale.timeFormat(QLocale::ShortFormat));
}

QString FormatTime(const COleDateTime& t, const QLocale& locale) {
    if (!t.IsValid()) return {};
    return locale.toString(QTime(t.GetHour(), t.GetMinute()), TimeFormatWithoutSeconds(locale));
}

QString FormatShortDateWithWeekday(const COleDateTime& t, const QLocale& locale) {
    if (!t.IsValid()) return {};
    return locale.toString(ToQDate(t), QStringLiteral("ddd ") + locale.dateFormat(QLocale::ShortFormat));
}

QString FormatListDate(const COleDateTime& t, bool shortFormat, const QLocale& locale) {
    return shortFormat ? FormatShortDateWithWeekday(t, locale) : FormatLongDate(t, locale);
}
