/*
 * Checks the tray tooltip texts built from an alarm's next event: the date word picked against a
 * fixed now, the time without seconds, the fixed texts shown with no alarm, the cut at 127 UTF-16
 * units and how alarm names are made to show literally. The tip functions take now as an argument,
 * so every case compares against kNow instead of the clock. Only the last test builds a TrayIcon,
 * pushes tips and balloon texts through it and reads back what it would hand to the desktop.
 */
#include "TrayTip.h"

#include "DateTexts.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Orrin;

namespace {
// A fixed reference moment, so the results never depend on when the tests run; every event below
// is judged against it.
const COleDateTime kNow(2024, 3, 5, 8, 0, 0);
}

TEST(TrayTip, TodayTomorrowOrTheLongDate) {
    // The boundary cases show the choice goes by calendar day, not by a 24-hour distance: 23:59 on
    // the same day is still Today, and 00:00 on the next day is already Tomorrow. From two days
    // out the long date is expected, formatted from midnight of the event's own day.
    struct Case {
        const char* name;
        COleDateTime event;
        QString expected;
    } cases[] = {
        {"later today", COleDateTime(2024, 3, 5, 9, 45, 0), QStringLiteral("Today")},
        {"just before midnight", COleDateTime(2024, 3, 5, 23, 59, 0), QStringLiteral("Today")},
        {"tomorrow", COleDateTime(2024, 3, 6, 0, 0, 0), QStringLiteral("Tomorrow")},
        {"in two days", COleDateTime(2024, 3, 7, 9, 45, 0),
         FormatLongDate(COleDateTime(2024, 3, 7, 0, 0, 0))},
        {"across a month", COleDateTime(2024, 4, 1, 9, 45, 0),
         FormatLongDate(COleDateTime(2024, 4, 1, 0, 0, 0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventDateText(c.event, kNow), c.expected) << c.name;
}

TEST(TrayTip, TheTipNamesDateTimeAndQuotedAlarm) {
    const COleDateTime event(2024, 3, 5, 9, 45, 0);
    // The tip is the date word, a space, the time, a space and the name in double quotes. The
    // Tomorrow case reuses event for its time because only the day differs.
    EXPECT_EQ(NextAlarmTip(event, kNow, "Tea"), QStringLiteral("Today %1 \"Tea\"").arg(FormatTime(event)));
    EXPECT_EQ(NextAlarmTip(COleDateTime(2024, 3, 6, 9, 45, 0), kNow, "Tea"),
              QStringLiteral("Tomorrow %1 \"Tea\"").arg(FormatTime(event)));
    // A name holding "%1" is shown as it is.
    EXPECT_TRUE(NextAlarmTip(event, kNow, "50%1 off").endsWith(QStringLiteral("\"50%1 off\"")));
}

TEST(TrayTip, TheTimeHasNoSeconds) {
    // The seconds are set to 30 so that a stray seconds field would show up as the text 30, while
    // 45 must appear as the minutes.
    const QString time = FormatTime(COleDateTime(2024, 3, 5, 9, 45, 30));
    EXPECT_TRUE(time.contains(QStringLiteral("45"))) << time.toStdString();
    EXPECT_FALSE(time.contains(QStringLiteral("30"))) << time.toStdString();
}

TEST(TrayTip, TextsWithoutAnAlarm) {
    EXPECT_EQ(NoAlarmsTip(), QStringLiteral("No alarms active"));
    EXPECT_EQ(PausedTip(), QStringLiteral("Paused"));
}

TEST(TrayTip, ALongTipIsCutTo127CharactersEndingInDots) {
    const std::string name(200, 'x');
    // A 200-character name pushes the whole tip past 127 units, so the cut falls inside the quoted
    // name and the tip ends in dots, not in the closing quote. The limit counts the dots: 128
    // units keep 124 plus "...", and exactly 127 pass unchanged.
    const QString tip = NextAlarmTip(COleDateTime(2024, 3, 5, 9, 45, 0), kNow, name);
    EXPECT_EQ(tip.size(), 127);
    EXPECT_TRUE(tip.endsWith(QStringLiteral("xxx...")));
    EXPECT_EQ(TruncatedCopy(QString(127, QLatin1Char('y')), 127), QString(127, QLatin1Char('y')));
    EXPECT_EQ(TruncatedCopy(QString(128, QLatin1Char('y')), 127), QString(124, QLatin1Char('y')) + "...");
}

TEST(TrayTip, TruncationNeverSplitsASurrogatePair) {
    // 123 letters, then an emoji (two UTF-16 units) at units 123 and 124.
    const QString text =
        QString(123, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x94\x94") + QStringLiteral("tail");
    // The emoji takes units 123 and 124, so keeping 124 units before the dots would leave half of
    // the pair. The cut must drop the whole emoji, which is why the text has to end in a plain
    // letter followed by the dots.
    const QString cut = TruncatedCopy(text, 127);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("a...")));
    EXPECT_LE(cut.size(), 127);
}

// The tip and the balloon carry the alarm's name and message; Qt, the
// notification area and notification servers take a text that looks like
// HTML as rich text, so what is handed to them never looks like HTML and
// shows the literal text.
TEST(TrayTip, NamesInTheTipAndTheBalloonAreNeverTakenAsHtml) {
    TrayIcon tray;
    tray.Add(191, 32782, 32784, nullptr);
    const COleDateTime event(2024, 3, 5, 9, 45, 0);
    // The shown texts may carry U+2060 word joiners that break up anything markup-like. Removing
    // them must give back the literal name, so the joiners are the only change allowed.
    const auto visible = [](QString text) { return text.remove(QChar(0x2060)); };
    // Tags, an image reference, entity forms and a doctype. Each would be read as markup if passed
    // through as it is, and the entity forms must keep their literal ampersand text instead of
    // turning into angle brackets.
    const char* names[] = {
        "<b>X</b>",
        "<img src=\"/dev/zero\">",
        "<font color=red size=7>Session expired</font>",
        "&lt;b&gt;X",
        "&#60;b&#62;X",
        "a < b > c",
        "<!DOCTYPE html><p>X",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString literal = QString::fromUtf8(name);
        tray.SetTip(NextAlarmTip(event, kNow, name));
        tray.SetBalloon(literal, QStringLiteral("Message ") + literal);
        for (const QString& shown : {tray.Tip(), tray.BalloonTitle(), tray.BalloonText()})
            EXPECT_FALSE(Qt::mightBeRichText(shown)) << shown.toStdString();
        EXPECT_EQ(visible(tray.Tip()), QStringLiteral("Today %1 \"%2\"").arg(FormatTime(event), literal));
        EXPECT_EQ(visible(tray.BalloonTitle()), literal);
        EXPECT_EQ(visible(tray.BalloonText()), QStringLiteral("Message ") + literal);
    }
    // What cannot be taken for markup is left as it is; the mark added shows nothing.
    tray.SetBalloon(QStringLiteral("Tea & biscuits"), QString());
    // An empty balloon text comes back as a single space.
    EXPECT_EQ(tray.BalloonTitle(), QStringLiteral("Tea & biscuits"));
    EXPECT_EQ(tray.BalloonText(), QStringLiteral(" "));
    // The inserted mark must have no horizontal advance in the application font, so a text
    // carrying marks is exactly as wide as the plain text.
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("<b>")),
              metrics.horizontalAdvance(WithoutMarkup(QStringLiteral("<b>"))));
}
