#include "TrayTip.h"

#include "DateTexts.h"

namespace Orrin {

QString TruncatedCopy(const QString& text, int maxChars) {
    if (text.size() <= maxChars) return text;
    qsizetype keep = maxChars - 3;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + QStringLiteral("...");
}

QString EventDateText(const COleDateTime& event, const COleDateTime& now) {
    const std::int64_t days = event.GetSerialDay() - now.GetSerialDay();
    if (days == 0) return QStringLiteral("Today");
    if (days == 1) return QStringLiteral("Tomorrow");
    return FormatLongDate(event);
}

QString NextAlarmTip(const COleDateTime& event, const COleDateTime& now, const std::string& name) {
    const QString tip =
        QStringLiteral("%2 %3 \"%1\"")
            .arg(QString::fromStdString(name), EventDateText(event, now), FormatTime(event));
    return TruncatedCopy(tip, kTipChars);
}

QString NoAlarmsTip() {
    return QStringLiteral("No alarms active");
}

QString PausedTip() {
    return QStringLiteral("Paused");
}

} // namespace Orrin
