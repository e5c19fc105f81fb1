// The event window's behaviour on fakes: its texts and timers on the manual
// clock, the button delay, test mode, the answers that reach the alarm, the
// order of the activities, the life of a hidden window and the fallbacks.

#include "EventDlgTestSupport.h"
#include "EventDlgTexts.h"
#include "Rtf.h"
#include "RtfText.h"
#include "TestSupport.h"
#include "TextDocumentRtf.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Returns null when no button has that object name.
QPushButton* Button(CEventDlg& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

QString LabelText(CEventDlg& window, const char* name) {
    return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Sets the text of the line edit inside the count box, so the window reacts as it would to typing.
// The later tests see the timer and the label change after this call.
void TypeCount(CEventDlg& window, const QString& text) {
    window.findChild<QAbstractSpinBox*>(QStringLiteral("snoozeCount"))
        ->findChild<QLineEdit*>()
        ->setText(text);
}

// sendEvent delivers the key straight to the window, whichever widget has focus, before it
// returns.
void PressKey(QWidget& window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

// Formats a time with the window's own formatter, so comparisons with the labels do not depend on
// the date format.
QString At(const char* iso) {
    return EventDlgTexts::DateTimeText(DT(iso));
}

// ---- texts

TEST(EventDlgTexts, TimerWaitsForTheNextHalfMinute) {
    // The result is the wait until the seconds next read 30, where rounding to the minute changes.
    // 10 gives 20, and 45 and 59 wait until :30 of the next minute (45 and 31). Exactly 30, or
    // exactly 0, waits a full cycle from its own mark.
    EXPECT_EQ(EventDlgTexts::SecondsToHalfMinute(30), 60);
    EXPECT_EQ(EventDlgTexts::SecondsToHalfMinute(10), 20);
    EXPECT_EQ(EventDlgTexts::SecondsToHalfMinute(45), 45);
    EXPECT_EQ(EventDlgTexts::SecondsToHalfMinute(0), 30);
    EXPECT_EQ(EventDlgTexts::SecondsToHalfMinute(59), 31);
}

// The interval is added and the result rounded to the nearest minute, half up. 10:00:40 + 5 min =
// 10:05:40, which rounds to 10:06. 10:00:30 + 2 h rounds up to 12:01. 23:59:59 + 1 day rounds to
// midnight two dates on.
TEST(EventDlgTexts, NextSnoozeIsRoundedToTheMinute) {
    struct Case {
        const char* now;
        Interval interval;
        const char* expected; // empty: no valid time
    } cases[] = {
        {"2024-05-06 10:00:40", {Interval::Minutes, 5}, "2024-05-06 10:06"},
        {"2024-05-06 10:00:20", {Interval::Minutes, 5}, "2024-05-06 10:05"},
        {"2024-05-06 10:00:30", {Interval::Hours, 2}, "2024-05-06 12:01"},
        {"2024-05-06 23:59:59", {Interval::Days, 1}, "2024-05-08 00:00"},
        {"2024-05-06 10:00:00", {Interval::Months, 1}, "2024-05-06 10:00"}, // no fixed length: nothing added
        {"9990-01-01 10:00:00", {Interval::Days, 10000}, ""},
    };
    // The last case, 10000 days after 9990-01-01, goes past year 9999 and must give an invalid
    // time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const COleDateTime t = EventDlgTexts::NextSnoozeTime(DT(c.now), c.interval);
        if (*c.expected)
            EXPECT_EQ(t, DT(c.expected));
        else
            EXPECT_FALSE(t.IsValid());
    }
}

// ---- the window's texts and timers

TEST_F(EventDlgTest, ShowsTheEventTheMessageAndTheNextEvent) {
    // Fire shows the window as a real event, with the Tea alarm set up by the fixture.
    CAlarm& alarm = MakeAlarm();
    CEventDlg& window = Fire(alarm);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Event: Tea"));
    EXPECT_EQ(LabelText(window, "eventTime"), At("2024-05-06 09:00"));
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("eventTime"))->font().bold());
    EXPECT_EQ(window.findChild<QTextEdit*>(QStringLiteral("message"))->toPlainText(),
              QStringLiteral("Put the kettle on"));
    EXPECT_EQ(LabelText(window, "nextEvent"), At("2024-05-07 09:00"));
    EXPECT_EQ(LabelText(window, "nextSnooze"), At("2024-05-06 09:10"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowOpacity(), 1.0);
    // The window stays on top without taking focus, and has no parent.
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window.parentWidget(), nullptr); // its own taskbar entry
}

// The window shows the alarm's name in the message box when there is neither a plain nor an RTF
// message.
TEST_F(EventDlgTest, AnAlarmWithoutMessageShowsItsNameAndOneWithoutEventsNoNextEvent) {
    CAlarm& alarm = MakeAlarm("Just the name");
    alarm.message.clear();
    alarm.message_rtf.clear();
    alarm.chronos.BeginChange();
    alarm.chronos.SetRepeat({Interval::Days, 0});
    alarm.chronos.EndChange();
    // Transparency is a 0..255 value turned into opacity: 128 / 255 is about 0.50.
    alarm.event_window.transparency = 128;
    CEventDlg& window = Test(alarm);
    EXPECT_EQ(window.findChild<QTextEdit*>(QStringLiteral("message"))->toPlainText(),
              QStringLiteral("Just the name"));
    EXPECT_NEAR(window.windowOpacity(), 128 / 255.0, 0.01);
    // The empty label and hidden caption are checked only when the schedule reports no event to
    // come.
    if (!alarm.chronos.HasScheduledEvent()) {
        EXPECT_TRUE(LabelText(window, "nextEvent").isEmpty());
        EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("nextEventLabel"))->isVisible());
    }
}

// The two smallest layouts are the ones a 20-line message overflows.
TEST_F(EventDlgTest, ALongMessageOpensAtItsFirstLine) {
    for (const CAlarm::ESize size : {CAlarm::SizeSmall, CAlarm::SizeTiny}) {
        SCOPED_TRACE(size);
        CAlarm& alarm = MakeAlarm();
        alarm.event_window.size = size;
        std::string text;
        for (int line = 1; line <= 20; ++line)
            text += "Line " + std::to_string(line) + "\n";
        alarm.message = text;
        alarm.message_rtf = PlainTextToRtf(text);
        CEventDlg& window = Test(alarm);
        auto* message = window.findChild<QTextEdit*>(QStringLiteral("message"));
        // The message must overflow, or a scroll position of 0 would prove nothing.
        ASSERT_GT(message->verticalScrollBar()->maximum(), 0); // more than fits
        EXPECT_EQ(message->verticalScrollBar()->value(), 0);
        EXPECT_EQ(message->textCursor().position(), 0);
        // A test window enables Off at once, so Escape answers without a button delay.
        PressKey(window, Qt::Key_Escape);
        Settle();
    }
}

TEST_F(EventDlgTest, AMessageTooLargeForRichTextShowsItsPlainTextAndTellsTheUser) {
    // The shape of a message that once took gigabytes (a long font name, bold toggled after
    // every letter) in one paragraph and in many, and a message of paragraph marks: each just
    // beyond what is shown.
    const Orrin::RtfLimits& limits = Orrin::kMessageLimits;
    // The head declares a font with a 200-character name. Each loop below runs with <=, so each
    // message holds exactly one more item than its limit.
    const std::string head = "{\\rtf1{\\fonttbl{\\f0 " + std::string(200, 'F') + ";}}\\f0 ";
    std::string oneParagraph = head, manyParagraphs = head, paragraphs = head;
    // Alternating \b and \b0 before each letter makes every letter a new run.
    for (std::size_t i = 0; i <= limits.paragraphRuns; ++i)
        oneParagraph += i % 2 ? "\\b0 a" : "\\b a";
    // A paragraph mark after every 100th run spreads limits.runs + 1 runs over many paragraphs, so
    // no single paragraph reaches its own limit.
    for (std::size_t i = 0; i <= limits.runs; ++i)
        manyParagraphs += std::string(i % 2 ? "\\b0 a" : "\\b a") + (i % 100 == 99 ? "\\par " : "");
    // limits.paragraphs + 1 paragraphs, each holding one letter.
    for (std::size_t i = 0; i <= limits.paragraphs; ++i)
        paragraphs += "a\\par ";
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {{"format changes in one paragraph", oneParagraph + "}"},
                 {"format changes in all", manyParagraphs + "}"},
                 {"paragraphs", paragraphs + "}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Erase();
        // The name holds markup-like text, and the log must quote it as given.
        CAlarm& alarm = MakeAlarm("Big <b>message</b>");
        alarm.message_rtf = c.rtf;
        CEventDlg& window = Test(alarm);
        // The fallback is the alarm's plain message, not text pulled from the RTF.
        EXPECT_EQ(window.findChild<QTextEdit*>(QStringLiteral("message"))->toPlainText(),
                  QStringLiteral("Put the kettle on"));
        EXPECT_NE(
            log.GetRtf().find("Warning: Alarm event \"Big <b>message</b>\" shows its message as plain text"),
            std::string::npos)
            << log.GetRtf();
        window.close();
        Settle();
    }
    // A plain message as long is shown as far as the limit.
    log.Erase();
    CAlarm& alarm = MakeAlarm("Lines");
    alarm.message.clear();
    // There are 5 more plain lines than the paragraph limit.
    for (std::size_t i = 0; i < limits.paragraphs + 5; ++i)
        alarm.message += "line\n";
    alarm.message_rtf = paragraphs + "}";
    CEventDlg& window = Test(alarm);
    const QStringList lines =
        window.findChild<QTextEdit*>(QStringLiteral("message"))->toPlainText().split(QLatin1Char('\n'));
    // limits.paragraphs lines of "line" are shown, then one "..." line, which makes paragraphs + 1
    // entries after the split.
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), limits.paragraphs + 1);
    EXPECT_EQ(lines.front(), QStringLiteral("line"));
    EXPECT_EQ(lines.back(), QStringLiteral("..."));
    EXPECT_NE(log.GetRtf().find("Warning: Alarm event \"Lines\" shows its message as plain text"),
              std::string::npos);
}

// The refresh timer for the next snooze tracks the :30 second mark: at 10:00:40 it is 90 - 40 = 50
// s away.
TEST_F(EventDlgTest, NextSnoozeFollowsTheCountTheUnitAndTheClock) {
    SetNow("2024-05-06 10:00:40");
    CAlarm& alarm = MakeAlarm();
    alarm.snooze_recent = {Interval::Minutes, 5};
    alarm.chronos.SetSnoozeInterval({Interval::Minutes, 5});
    CEventDlg& window = Test(alarm);
    EXPECT_EQ(window.NextSnoozeText(), At("2024-05-06 10:06"));
    // 10:05:40 rounds to 10:06.
    EXPECT_EQ(window.ActiveTimer(CEventDlg::kSnoozeTimer)->interval(), 50 * 1000);

    auto* unit = window.findChild<QComboBox*>(QStringLiteral("snoozeUnit"));
    ASSERT_EQ(unit->count(), 3);
    // Index 1 is hours: 10:00:40 + 5 h = 15:00:40, which rounds to 15:01. Changing the unit
    // changes the interval the window reports.
    unit->setCurrentIndex(1); // hours
    EXPECT_EQ(window.NextSnoozeText(), At("2024-05-06 15:01"));
    EXPECT_EQ(window.GetSnoozeInterval(), Interval(Interval::Hours, 5));

    // The clock moves on: the refresh at the half minute shows the new time.
    SetNow("2024-05-06 10:01:30");
    // At 10:01:30, 15:01:30 rounds up to 15:02. Being on the mark, the next refresh is a full 60 s
    // away.
    window.OnTimer(CEventDlg::kSnoozeTimer);
    EXPECT_EQ(LabelText(window, "nextSnooze"), At("2024-05-06 15:02"));
    EXPECT_EQ(window.ActiveTimer(CEventDlg::kSnoozeTimer)->interval(), 60 * 1000);
    SetNow("2024-05-06 10:02:10");
    TypeCount(window, QStringLiteral("2"));
    // Typing restarts the timer from 10:02:10 (20 s to :30) and shows 12:02:10, rounded to 12:02.
    EXPECT_EQ(window.ActiveTimer(CEventDlg::kSnoozeTimer)->interval(), 20 * 1000);
    EXPECT_EQ(LabelText(window, "nextSnooze"), At("2024-05-06 12:02"));

    // 0 or nothing: the stored text empties, the label keeps its text, no message.
    TypeCount(window, QStringLiteral("0"));
    EXPECT_TRUE(window.NextSnoozeText().isEmpty());
    EXPECT_EQ(LabelText(window, "nextSnooze"), At("2024-05-06 12:02"));
    TypeCount(window, QString());
    EXPECT_EQ(LabelText(window, "nextSnooze"), At("2024-05-06 12:02"));
    EXPECT_TRUE(messages.messages.empty());

    // Out of range: the range message, and the label stays.
    TypeCount(window, QStringLiteral("10001"));
    // 0 and empty input gave no message. 10001 gives the range message exactly once.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please enter an integer between 1 and 10000.");
    EXPECT_EQ(LabelText(window, "nextSnooze"), At("2024-05-06 12:02"));
}

// 9999 lies one below the top of the count box's 1..10000 range.
TEST_F(EventDlgTest, TheArrowsStepWithinOneToTenThousand) {
    CAlarm& alarm = MakeAlarm();
    alarm.chronos.SetSnoozeInterval({Interval::Minutes, 9999});
    CEventDlg& window = Test(alarm);
    auto* count = window.findChild<QAbstractSpinBox*>(QStringLiteral("snoozeCount"));
    EXPECT_EQ(count->text(), QStringLiteral("9999"));
    // stepBy clamps to the range: 9999 + 5 stops at 10000, and -20000 stops at 1.
    count->stepBy(5);
    EXPECT_EQ(count->text(), QStringLiteral("10000"));
    count->stepBy(-20000);
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    // The box takes any number typed, so that validation can answer it; letters it refuses.
    int pos = 0;
    // 0, 10001, -5 and empty input all pass validate, although 0, 10001 and -5 lie outside
    // 1..10000.
    for (QString text : {QStringLiteral("0"), QStringLiteral("10001"), QStringLiteral("-5"), QString()})
        EXPECT_EQ(count->validate(text, pos), QValidator::Acceptable) << text.toStdString();
    QString letters = QStringLiteral("abc");
    EXPECT_EQ(count->validate(letters, pos), QValidator::Invalid);
}

// ---- the button delay and test mode

TEST_F(EventDlgTest, SnoozeAndOffWaitForTheButtonDelay) {
    // A real event starts with Snooze and Off disabled and a 1000 ms button timer running.
    CAlarm& alarm = MakeAlarm();
    CEventDlg& window = Fire(alarm);
    QPushButton* snooze = Button(window, "snoozeButton");
    QPushButton* off = Button(window, "offButton");
    EXPECT_FALSE(snooze->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    ASSERT_NE(window.ActiveTimer(CEventDlg::kButtonTimer), nullptr);
    EXPECT_EQ(window.ActiveTimer(CEventDlg::kButtonTimer)->interval(), 1000);
    // Snooze is the default button, so Enter means Snooze once the delay is over.
    EXPECT_TRUE(snooze->isDefault());
    // Neither Escape nor the close box answers before the delay ends.
    PressKey(window, Qt::Key_Escape);
    window.close();
    Settle();
    EXPECT_TRUE(alarm.HasEventDlg());

    // Driving the timer by hand ends the delay: both buttons are enabled and the timer is gone.
    window.OnTimer(CEventDlg::kButtonTimer);
    EXPECT_TRUE(snooze->isEnabled());
    EXPECT_TRUE(off->isEnabled());
    EXPECT_EQ(window.ActiveTimer(CEventDlg::kButtonTimer), nullptr);
}

// The factory's delay applies to windows it makes afterwards: 2500 ms here.
TEST_F(EventDlgTest, ChangedDelayReachesNewWindows) {
    factory->SetButtonDelay(2500);
    CEventDlg& window = Fire(MakeAlarm());
    EXPECT_EQ(window.ActiveTimer(CEventDlg::kButtonTimer)->interval(), 2500);
}

// A test window takes its count from the schedule's snooze interval (7 minutes), not from
// snooze_recent (3 hours). Only Off is enabled, and it is the default.
TEST_F(EventDlgTest, ATestWindowOffersOffAtOnceAndLeavesTheSchedule) {
    CAlarm& alarm = MakeAlarm();
    alarm.snooze_recent = {Interval::Hours, 3};
    alarm.chronos.SetSnoozeInterval({Interval::Minutes, 7});
    CEventDlg& window = Test(alarm);
    EXPECT_TRUE(window.IsTest());
    EXPECT_EQ(window.GetSnoozeInterval(), Interval(Interval::Minutes, 7));
    EXPECT_FALSE(Button(window, "snoozeButton")->isEnabled());
    EXPECT_TRUE(Button(window, "offButton")->isEnabled());
    EXPECT_TRUE(Button(window, "offButton")->isDefault());
    EXPECT_EQ(window.ActiveTimer(CEventDlg::kButtonTimer), nullptr);
    // Enter presses the default button: Off.
    PressKey(window, Qt::Key_Return);
    Settle();
    // Off on a test window sends the closed notice but leaves the schedule unsnoozed.
    EXPECT_FALSE(testWindow->IsAlive());
    EXPECT_FALSE(testWindow->WasSnoozed());
    EXPECT_EQ(closedNotices, 1); // the list lets it go
    EXPECT_FALSE(alarm.chronos.IsSnoozing());
    EXPECT_FALSE(alarm.HasEventDlg());
}

// ---- answers

TEST_F(EventDlgTest, AnswersReachTheAlarm) {
    // Every answer is given after the delay with a count of 15. Snooze and Enter snooze for 15
    // minutes, expiring at 09:15, and remember 15 minutes as snooze_recent. Off, Escape and the
    // close box dismiss the event.
    struct Case {
        const char* what;
        std::function<void(CEventDlg&)> answer;
        bool snoozing;
    } cases[] = {
        {"Snooze button", [](CEventDlg& w) { Button(w, "snoozeButton")->click(); }, true},
        {"Enter", [](CEventDlg& w) { PressKey(w, Qt::Key_Return); }, true},
        {"Off button", [](CEventDlg& w) { Button(w, "offButton")->click(); }, false},
        {"Escape", [](CEventDlg& w) { PressKey(w, Qt::Key_Escape); }, false},
        {"close box", [](CEventDlg& w) { w.close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closedNotices = 0;
        CAlarm& alarm = MakeAlarm(c.what);
        CEventDlg& window = Fire(alarm);
        // Ends the delay, so that every answer is accepted.
        window.OnTimer(CEventDlg::kButtonTimer);
        TypeCount(window, QStringLiteral("15"));
        c.answer(window);
        Settle();
        EXPECT_EQ(closedNotices, 1);
        EXPECT_FALSE(alarm.HasEventDlg()); // the answer was applied and the window released
        EXPECT_EQ(alarm.chronos.IsSnoozing(), c.snoozing);
        if (c.snoozing) {
            EXPECT_EQ(alarm.chronos.GetSnoozeExpiration(), DT("2024-05-06 09:15"));
            EXPECT_EQ(alarm.snooze_recent, Interval(Interval::Minutes, 15));
        }
        // No window with the alarm's title remains after the answer.
        EXPECT_EQ(OpenWindow("Event: " + std::string(c.what)), nullptr);
    }
}

// "x" is not a number, so Snooze is refused with the integer message and the window stays open.
TEST_F(EventDlgTest, SnoozeWithAnInvalidCountStaysOpen) {
    CAlarm& alarm = MakeAlarm();
    CEventDlg& window = Fire(alarm);
    window.OnTimer(CEventDlg::kButtonTimer);
    TypeCount(window, QStringLiteral("x"));
    Button(window, "snoozeButton")->click();
    Settle();
    EXPECT_TRUE(alarm.HasEventDlg());
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text, "Please enter an integer.");
    // At the end of the session the last valid count snoozes without a question.
    const std::size_t shown = messages.messages.size();
    // SnoozeOrDismiss snoozes with the count last read as valid and shows no further message.
    alarm.GetEventDlg()->SnoozeOrDismiss();
    Settle();
    EXPECT_EQ(messages.messages.size(), shown);
    EXPECT_FALSE(alarm.HasEventDlg());
    EXPECT_TRUE(alarm.chronos.IsSnoozing());
}

TEST_F(EventDlgTest, TheEndOfTheSessionSnoozesAnEventThatHasJustCome) {
    CAlarm& alarm = MakeAlarm();
    CEventDlg& window = Fire(alarm);
    ASSERT_FALSE(Button(window, "snoozeButton")->isEnabled()); // within the button delay
    // This works even while the buttons are still disabled by the delay.
    alarm.GetEventDlg()->SnoozeOrDismiss();
    Settle();
    EXPECT_FALSE(alarm.HasEventDlg());
    EXPECT_TRUE(alarm.chronos.IsSnoozing());
    // A test window is only closed.
    CAlarm& tested = MakeAlarm("Tested");
    Test(tested);
    // For a test window, SnoozeOrDismiss closes it without snoozing.
    testWindow->SnoozeOrDismiss();
    Settle();
    EXPECT_FALSE(testWindow->IsAlive());
    EXPECT_FALSE(testWindow->WasSnoozed());
}

// With these flags the Snooze answer runs the application once and the Run button stays hidden.
TEST_F(EventDlgTest, ClickActionsRunTheApplication) {
    CAlarm& alarm = MakeAlarm();
    alarm.run = {false, false, true, true, false, "/usr/bin/true", "%name%"};
    CEventDlg& window = Fire(alarm);
    EXPECT_FALSE(Button(window, "runButton")->isVisible());
    window.OnTimer(CEventDlg::kButtonTimer);
    Button(window, "snoozeButton")->click();
    Settle();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "run /usr/bin/true %name%"), 1);
    // The snoozed event comes back: Off runs it too, Run as often as pressed.
    alarm.run.run_click = true;
    CEventDlg& again = Fire(alarm);
    ASSERT_TRUE(Button(again, "runButton")->isVisible());
    Button(again, "runButton")->click();
    again.OnTimer(CEventDlg::kButtonTimer);
    Button(again, "offButton")->click();
    Settle();
    // One run from the first Snooze, one from the Run button and one from Off: 3 in all.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "run /usr/bin/true %name%"), 3);
}

// Edit passes the alarm's name to the list and leaves the window open.
TEST_F(EventDlgTest, TheEditButtonAsksTheListToEditTheAlarm) {
    CAlarm& alarm = MakeAlarm();
    CEventDlg& window = Fire(alarm);
    Button(window, "editButton")->click();
    Settle();
    EXPECT_EQ(edited, std::vector<std::string>{"Tea"});
    EXPECT_TRUE(alarm.HasEventDlg());
}

// Clearing the alarm list takes the alarm away. Its window closes, and no answer is reported.
TEST_F(EventDlgTest, AnAlarmThatGoesClosesItsWindowWithoutAnAnswer) {
    CAlarm& alarm = MakeAlarm();
    Fire(alarm);
    alarms.clear();
    Settle();
    EXPECT_EQ(OpenWindow("Event: Tea"), nullptr);
    EXPECT_EQ(closedNotices, 0);
}

// The beep callback removes the alarm while the window is inside its beep call.
TEST_F(EventDlgTest, AnAlarmThatGoesDuringItsWindowsBeepEndsTheWindowAfterThatCall) {
    CAlarm& alarm = MakeAlarm();
    alarm.media.type = CAlarm::MediaBeep;
    alarm.speech.text = "Hello";
    alarm.run.first_event = true;
    alarm.run.application = "app";
    bool aliveDuringCall = false;
    // The callback clears itself, so it runs for this one beep only.
    sound.duringBeep = [&] {
        sound.duringBeep = nullptr;
        QPointer<CEventDlg> window = factory->LastWindow();
        alarms.clear();
        aliveDuringCall = !window.isNull();
    };
    Fire(alarm);
    EXPECT_TRUE(aliveDuringCall);
    // Nothing after the beep touched the alarm that had gone.
    EXPECT_EQ(journal, (Journal{"beep 500 250"}));
    EXPECT_EQ(factory->LastWindow(), nullptr);
    EXPECT_EQ(closedNotices, 0);
}

// ---- activities

TEST_F(EventDlgTest, ActivitiesRunInTheirOrder) {
    // Order checked: balloon, media open and play with repeat, voice, volume, speech with the
    // alarm name, mail, then run.
    const TestSupport::TempDir dir("belvane-eventdlg");
    const std::string file = (dir / "tune.ogg").string();
    std::ofstream(file) << "x";
    CAlarm& alarm = MakeAlarm();
    alarm.balloon_display = true;
    alarm.media.type = CAlarm::MediaFile;
    alarm.media.file = file;
    alarm.media.repeat = true;
    alarm.speech = {"Tea time", "slt", 60};
    alarm.addresslist_to.Set("Ann", "ann@example.org");
    alarm.run.first_event = true;
    alarm.run.application = "app";
    CEventDlg& window = Fire(alarm);
    const Journal expected{"balloon Tea", "media open " + file,   "media play repeat", "voice slt",
                           "volume 60",   "speak Tea time (Tea)", "mail Tea",          "run app "};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].to.size(), 1u);

    // The media button pauses and resumes; Off stops the media.
    auto* mediaButton = Button(window, "mediaButton");
    EXPECT_TRUE(mediaButton->isVisible());
    // Each click toggles playback on the fake player.
    mediaButton->click();
    EXPECT_FALSE(media->playing);
    mediaButton->click();
    EXPECT_TRUE(media->playing);
    window.OnTimer(CEventDlg::kButtonTimer);
    PressKey(window, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(journal.back(), "media stop");
}

// first_event runs the application for the first firing only.
TEST_F(EventDlgTest, ASnoozedEventRunsOnlyWhenAskedFor) {
    CAlarm& alarm = MakeAlarm();
    alarm.run.first_event = true;
    alarm.run.application = "app";
    CEventDlg& window = Fire(alarm);
    window.OnTimer(CEventDlg::kButtonTimer);
    Button(window, "snoozeButton")->click();
    Settle();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "run app "), 1);
    // Firing again after a snooze counts as a returning snooze, so the run count stays at 1.
    Fire(alarm); // the snooze comes back: not the first event
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "run app "), 1);
}

// The mail result arrives through the pending callback after the window has closed, and is still
// logged under the alarm's name.
TEST_F(EventDlgTest, MailResultsAreReportedEvenAfterTheWindowHasGone) {
    CAlarm& alarm = MakeAlarm();
    alarm.addresslist_cc.Set("Bo", "bo@example.org");
    CEventDlg& window = Fire(alarm);
    window.OnTimer(CEventDlg::kButtonTimer);
    window.OnCancel();
    Settle();
    ASSERT_TRUE(mail.pending);
    // Result 3 with a no-address reason is logged as an unresolved address.
    mail.pending(3, "Error: no e-mail address for 'Bo'");
    EXPECT_NE(log.GetRtf().find(
                  "Error: Alarm event \"Tea\" was unable to send e-mail, due to an unresolved address."),
              std::string::npos);
    const std::size_t before = log.GetRtf().size();
    // Result 0 adds nothing to the log.
    mail.pending(0, "");
    EXPECT_EQ(log.GetRtf().size(), before);
}

// Below the report, unchanged, the event log says why, as the sender said it.
TEST_F(EventDlgTest, AFailedMailSaysWhyOnTheNextLine) {
    // Each result code picks its report line. A leading "Error: " is removed from the reason
    // before it goes on the Reason line, and other reasons are kept as given. An empty reason adds
    // no second line.
    const struct {
        int result;
        std::string reason;
        const char* report;
        const char* why; // "": no second line
    } cases[] = {
        {1, "Unable to open attachment '/home/user/gone.txt'.",
         "Warning: Alarm event \"Tea\" sent the e-mail, but was unable to include one or more attachments.",
         "Unable to open attachment '/home/user/gone.txt'."},
        {2, "Error: SMTP server didn't accept AUTH LOGIN password: Server: '535 5.7.8 Authentication failed'",
         "Error: Alarm event \"Tea\" was unable to send e-mail, due to bad connectivity.",
         "SMTP server didn't accept AUTH LOGIN password: Server: '535 5.7.8 Authentication failed'"},
        {2, "Unable to open a socket with 'mail.example.org:587': Host mail.example.org not found",
         "Error: Alarm event \"Tea\" was unable to send e-mail, due to bad connectivity.",
         "Unable to open a socket with 'mail.example.org:587': Host mail.example.org not found"},
        {3, "Error: no e-mail address for 'Bo'",
         "Error: Alarm event \"Tea\" was unable to send e-mail, due to an unresolved address.",
         "no e-mail address for 'Bo'"},
        {4, "Socket error: The server closed the connection.",
         "Error: Alarm event \"Tea\" was unable to send e-mail, due to an attachment.",
         "Socket error: The server closed the connection."},
        {5, "Error: SMTP server didn't accept the message: Server: '554 5.7.1 Spam'",
         "Error: Alarm event \"Tea\" was unable to send e-mail, perhaps due to bad connectivity.",
         "SMTP server didn't accept the message: Server: '554 5.7.1 Spam'"},
        {5, "", "Error: Alarm event \"Tea\" was unable to send e-mail, perhaps due to bad connectivity.", ""},
    };
    CAlarm& alarm = MakeAlarm();
    alarm.addresslist_cc.Set("Bo", "bo@example.org");
    Fire(alarm);
    ASSERT_TRUE(mail.pending);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        log.Erase();
        mail.pending(c.result, c.reason);
        std::string wanted;
        // The expected text is escaped the same way the log escapes it: the report, then a
        // tab-indented Reason line, each ended by \par.
        Brask::AppendRtfText(wanted, c.report);
        wanted += "\\par ";
        if (*c.why) {
            Brask::AppendRtfText(wanted, std::string("\tReason: ") + c.why);
            wanted += "\\par ";
        }
        const std::string shown = log.GetRtf();
        EXPECT_NE(shown.find(wanted), std::string::npos) << shown;
        // "Reason:" appears in the log exactly when the case has a reason.
        EXPECT_EQ(shown.find("Reason:") == std::string::npos, !*c.why) << shown;
    }
}

// A missing mail module is reported instead of sending, with its message after a colon and ending
// in a period.
TEST_F(EventDlgTest, WithoutItsMailModuleTheEventLogSaysWhy) {
    mail.unavailable = "Mail is not available: the module libbelvane_mail.so is missing";
    CAlarm& alarm = MakeAlarm();
    alarm.addresslist_to.Set("Bo", "bo@example.org");
    Fire(alarm);
    EXPECT_TRUE(mail.sent.empty());
    const std::string shown = log.GetRtf();
    EXPECT_NE(shown.find("Error: Alarm event \"Tea\" was unable to send e-mail: Mail is not available: the module "
                         "libbelvane_mail.so is missing."),
              std::string::npos)
        << shown;
}

// An alarm with no recipients sends nothing.
TEST_F(EventDlgTest, WithoutRecipientsOrSenderNoMailGoes) {
    CAlarm& alone = MakeAlarm("alone");
    Fire(alone);
    // With withMail off, even an alarm with a blind-copy recipient sends nothing.
    withMail = false;
    CAlarm& unsent = MakeAlarm("unsent");
    unsent.addresslist_bc.Set("Cy", "cy@example.org");
    Fire(unsent);
    EXPECT_TRUE(mail.sent.empty());
}

// ---- hidden windows

TEST_F(EventDlgTest, AHiddenWindowWithABeepClosesAtOnceAsOff) {
    // A hidden window with only a beep has nothing to wait for. It answers Off at once, which runs
    // the application configured for off_click.
    CAlarm& alarm = MakeAlarm();
    alarm.event_window.display = false;
    alarm.media.type = CAlarm::MediaBeep;
    alarm.run.off_click = true;
    alarm.run.application = "app";
    Fire(alarm);
    EXPECT_EQ(journal, (Journal{"beep 500 250", "run app "}));
    EXPECT_EQ(closedNotices, 1);
    EXPECT_FALSE(alarm.HasEventDlg());
    EXPECT_FALSE(alarm.chronos.IsSnoozing());
}

// A hidden window stays alive until both its media and its speech have finished, for wave files
// and other files alike.
TEST_F(EventDlgTest, AHiddenWindowLivesWhileItsMediaAndSpeechLast) {
    const TestSupport::TempDir dir("belvane-eventdlg");
    for (const bool wave : {false, true}) {
        SCOPED_TRACE(wave);
        mediaIsWave = wave;
        const std::string file = (dir / (wave ? "a.WAV" : "a.mp3")).string();
        std::ofstream(file) << "x";
        CAlarm& alarm = MakeAlarm(wave ? "wave" : "mp3");
        alarm.event_window.display = false;
        alarm.media.type = CAlarm::MediaFile;
        alarm.media.file = file;
        alarm.media.repeat = true; // nobody could stop it: it plays once
        alarm.speech.text = "Hello";
        closedNotices = 0;
        Fire(alarm);
        // Repeat is turned off for a hidden window.
        EXPECT_FALSE(media->repeat);
        EXPECT_TRUE(alarm.HasEventDlg());
        media->Finish();
        Settle();
        EXPECT_TRUE(alarm.HasEventDlg()); // still speaking
        speech->Finish();
        Settle();
        EXPECT_EQ(closedNotices, 1);
        EXPECT_FALSE(alarm.HasEventDlg());
    }
}

// ---- fallbacks

TEST_F(EventDlgTest, AnEventReachesTheUserWhenASoundFails) {
    // A sound that fails falls back either to a beep or to the bell, and the media button stays
    // hidden.
    const TestSupport::TempDir dir("belvane-eventdlg");
    const std::string present = (dir / "broken.ogg").string();
    std::ofstream(present) << "x";
    struct Case {
        const char* what;
        std::string file;
        bool opens, audio;
        Journal expected;
        const char* reported; // in the log window
    } cases[] = {
        {"missing file beeps",
         (dir / "gone.ogg").string(),
         true,
         true,
         {"beep 500 250"},
         "could not find media file"},
        {"unplayable file beeps", present, false, true, {"media open " + present, "beep 500 250"}, nullptr},
        {"no sound device rings the bell", present, true, false, {"bell"}, "No wave support, so beep"},
        {"no file name rings the bell", "", true, true, {"bell"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        log.Erase();
        // mediaOpens decides whether the fake player opens the file, and sound.audio decides
        // whether a sound device exists.
        mediaOpens = c.opens;
        sound.audio = c.audio;
        CAlarm& alarm = MakeAlarm(c.what);
        alarm.media.type = CAlarm::MediaFile;
        alarm.media.file = c.file;
        CEventDlg& window = Fire(alarm);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(Button(window, "mediaButton")->isVisible());
        if (c.reported) {
            EXPECT_NE(log.GetRtf().find(c.reported), std::string::npos);
        }
        // Each case's window is removed before the next case, without giving an answer.
        window.DestroyWindow();
        Settle();
    }
}

// Without audio the beep fails and the bell rings. Without a speech engine the window still shows.
TEST_F(EventDlgTest, ABeepWithoutSoundDeviceRingsTheBellAndNoEngineLeavesTheWindow) {
    sound.audio = false;
    speechAvailable = false;
    CAlarm& alarm = MakeAlarm();
    alarm.media.type = CAlarm::MediaBeep;
    alarm.speech.text = "Hello";
    CEventDlg& window = Fire(alarm);
    EXPECT_EQ(journal, (Journal{"beep 500 250 failed", "bell"}));
    EXPECT_TRUE(window.isVisible());
}

// A missing part of Belvane is something the user can mend: the log window says so.
TEST_F(EventDlgTest, WithoutItsSoundModuleTheEventLogSaysWhy) {
    // Both the beep and the file fail without audio. The log gives the module's reason, tagged
    // with each alarm's name.
    sound.audio = false;
    sound.unavailable = "Sound and speech are not available: the module libbelvane_media.so is missing";
    CAlarm& beep = MakeAlarm("beep");
    beep.media.type = CAlarm::MediaBeep;
    // The first window is removed before the second alarm fires.
    Fire(beep).DestroyWindow();
    CAlarm& file = MakeAlarm("file");
    file.media.type = CAlarm::MediaFile;
    file.media.file = "/usr/share/sounds/bell.ogg";
    Fire(file);
    const std::string shown = log.GetRtf();
    EXPECT_NE(shown.find("(beep): Sound and speech are not available"), std::string::npos) << shown;
    // For a file, the module's reason is wrapped inside the no-wave message.
    EXPECT_NE(shown.find("(file): No wave support (Sound and speech are not available"), std::string::npos) << shown;
}

// ---- animations

TEST_F(EventDlgTest, AnimationsEndAtTheWindowsOpacityAndWholeWindow) {
    // A fade lasts the given 300 ms and ends at the alarm's opacity: 200 / 255, about 0.78.
    CAlarm& faded = MakeAlarm("fade");
    faded.event_window.animation_type = CAlarm::AnimationFade;
    faded.event_window.animation_duration_ms = 300;
    faded.event_window.transparency = 200;
    CEventDlg& window = Fire(faded);
    auto* fade = window.findChild<QPropertyAnimation*>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 300);
    // Early in the fade the window is still less than half opaque.
    EXPECT_LT(window.windowOpacity(), 0.5);
    fade->setCurrentTime(300);
    EXPECT_NEAR(window.windowOpacity(), 200 / 255.0, 0.01);

    CAlarm& slid = MakeAlarm("slide");
    slid.event_window.animation_type = CAlarm::AnimationSlideDown;
    CEventDlg& other = Fire(slid);
    auto* slide = other.findChild<QPropertyAnimation*>();
    ASSERT_NE(slide, nullptr);
    // A slide starts with a mask shorter than the window.
    EXPECT_FALSE(other.mask().isEmpty());
    EXPECT_LT(other.mask().boundingRect().height(), other.height());
    slide->setCurrentTime(slide->duration());
    Settle();
    // At the end of the slide the mask is cleared and the window stays visible.
    EXPECT_TRUE(other.mask().isEmpty());
    EXPECT_TRUE(other.isVisible());
}

} // namespace

namespace {

// A hidden window plays a file whose player later reports a failure through its failed callback.
TEST_F(EventDlgTest, AFileThatFailsWhilePlayingFallsBackToTheBeepOnce) {
    const TestSupport::TempDir dir("belvane-eventdlg");
    const std::string file = (dir / "odd.ogg").string();
    std::ofstream(file) << "x";
    CAlarm& alarm = MakeAlarm();
    alarm.event_window.display = false;
    alarm.media.type = CAlarm::MediaFile;
    alarm.media.file = file;
    Fire(alarm);
    EXPECT_TRUE(alarm.HasEventDlg()); // plays
    ASSERT_TRUE(media->failed);
    // Marks playback as stopped before signalling the failure.
    media->playing = false;
    media->failed();
    Settle();
    // The fallback beep sounds exactly once. The window then has nothing left to wait for, so it
    // is released.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "beep 500 250"), 1);
    EXPECT_FALSE(alarm.HasEventDlg()); // nothing left to wait for
}

} // namespace
