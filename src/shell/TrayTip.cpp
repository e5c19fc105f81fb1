#include "TrayTip.h"

#include <QLocale>
#include <QRegularExpression>

namespace Orrin {

QString TruncatedCopy(const QString& text, int maxChars) {
    if (text.size() <= maxChars) return text;
    qsizetype keep = maxChars - 3;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + QStringLiteral("...");
}

QDateTime ToQDateTime(const COleDateTime& t) {
    return QDateTime(QDate(t.GetYear(), t.GetMonth(), t.GetDay()),
                     QTime(t.GetHour(), t.GetMinute(), t.GetSecond()));
}

QString FormatLongDate(const COleDateTime& t) {
    return QLocale().toString(ToQDateTime(t).date(), QLocale::LongFormat);
}

QString FormatTime(const COleDateTime& t) {
    // The user's time format without its seconds ("HH:mm:ss" becomes "HH:mm", "h:mm:ss AP" "h:mm AP").
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    return QLocale().toString(ToQDateTime(t).time(), format.trimmed());
}

QString EventDateText(const COleDateTime& event, const COleDateTime& now) {
    const std::int64_t days = event.GetSerialDay() - now.GetSerialDay();
    if (days == 0) return QStringLiteral("Today");
    if (days == 1) return QStringLiteral("Tomorrow");
    return FormatLongDate(event);
}

QString NextAlarmTip(const COleDateTime& event, const COleDateTime& now, const std::string& menuName) {
    const QString tip =
        QStringLiteral("%2 %3 \"%1\"")
            .arg(QString::fromStdString(menuName), EventDateText(event, now), FormatTime(event));
    return TruncatedCopy(tip, kTipChars);
}

QString NoAlarmsTip() {
    return QStringLiteral("No alarms active");
}

QString PausedTip() {
    return QStringLiteral("Paused");
}

} // namespace Orrin
