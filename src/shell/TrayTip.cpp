/*
 * Builds the tray texts, along with the markup-breaking and truncating helpers that TrayIcon
 * applies to tips and balloons. NextAlarmTip joins the alarm's name, the date text from
 * EventDateText and the event's time, then truncates the result to the tip size.
 */
#include "TrayTip.h"

#include "DateTexts.h"

namespace Orrin {

QString WithoutMarkup(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        const bool entity = text[i] == QLatin1Char('&') && i + 1 < text.size() &&
                            (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('#'));
        // Example: "a<b &amp; c" gets a joiner after '<' and after '&', since a letter follows. In
        // "& x" the '&' gets none.
        if (text[i] == QLatin1Char('<') || entity) out += QChar(0x2060);
    }
    return out;
}

QString TruncatedCopy(const QString& text, int maxChars) {
    if (text.size() <= maxChars) return text;
    qsizetype keep = maxChars - 3;
    // Example: maxChars 10 and 12 units give keep 7. If unit 6 is a high surrogate, keep drops to
    // 6 and the result is 9 units.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + QStringLiteral("...");
}

QString EventDateText(const COleDateTime& event, const COleDateTime& now) {
    // A negative difference or one greater than 1 falls through to the long date.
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
