#include "DateTexts.h"

#include <QRegularExpression>

QDate ToQDate(const COleDateTime& t) {
    if (!t.IsValid()) return {};
    return QDate(t.GetYear(), t.GetMonth(), t.GetDay());
}

QString FormatLongDate(const COleDateTime& t, const QLocale& locale) {
    if (!t.IsValid()) return {};
    return locale.toString(ToQDate(t), QLocale::LongFormat);
}

QString TimeFormatWithoutSeconds(const QLocale& locale) {
    // Locales put seconds after a separator (":ss", ".ss") or, rarely, alone.
    static const QRegularExpression seconds(QStringLiteral("[:.,]?\\s*ss?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (format.contains(QLatin1Char('s'))) format.remove(seconds);
    return format.trimmed();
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
