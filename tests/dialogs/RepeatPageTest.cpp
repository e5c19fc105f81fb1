// The Repeat page alone on a test sheet: the list of upcoming events, the
// calendar's bold days, the idle extension and the checks on leaving.

#include "../alarms/RecordingPrompter.h"
#include "../engine/EngineTestSupport.h"
#include "CAlarmPropDate.h"
#include "CountBox.h"
#include "DialogTestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextCharFormat>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh Repeat page over a sheet context whose schedule repeats daily from 09:00
// on the first day, with no end.
class RepeatPageTest : public EngineTest {
protected:
    RepeatPageTest() {
        SetNow("2024-01-01 08:00"); // a Monday
        sheet.services.prompter = &prompter;
        sheet.services.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        // The until date is set but has no effect while the duration is Forever.
        sheet.current.schedule.base = DT("2024-01-01 09:00");
        sheet.current.schedule.repeat = {Interval::Days, 1};
        sheet.current.schedule.durationType = DTDuration::Forever;
        sheet.current.schedule.until = DT("2024-01-01");
    }

    void Open() {
        page = std::make_unique<CAlarmPropDate>(sheet);
        // The context is pointed at the page before Load fills the page from the current
        // properties.
        sheet.page = page.get();
        page->Load(sheet.current);
        page->show();
    }

    template <typename W>
    W* Child(const char* name) const {
        W* widget = page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTreeWidget* List() const { return Child<QTreeWidget>("eventList"); }
    QCalendarWidget* Calendar() const { return Child<QCalendarWidget>("eventCalendar"); }

    int Rows() const { return List()->topLevelItemCount(); }
    QString Cell(int row, int column) const { return List()->topLevelItem(row)->text(column); }
    // Collects every date whose text format the calendar holds in bold; those are the days the
    // page marks as event days.
    QList<QDate> BoldDays() const {
        QList<QDate> bold;
        const auto formats = Calendar()->dateTextFormat();
        for (auto it = formats.begin(); it != formats.end(); ++it)
            if (it.value().fontWeight() == QFont::Bold) bold.append(it.key());
        return bold;
    }
    void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
    void Type(const char* name, const QString& text) {
        QWidget* box = Child<QWidget>(name);
        box->setFocus();
        // Ctrl+A selects the whole text so the typed keys replace it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Runs the event loop as long as the page has idle work, counting the passes.
    int Idle(int maxPasses = 1000) {
        int passes = 0;
        // The loop ends when a pass leaves the row count unchanged, or after maxPasses. Because
        // before starts at -1, at least one pass always runs.
        for (int before = -1; before != Rows() && passes < maxPasses; ++passes) {
            before = Rows();
            QCoreApplication::processEvents();
        }
        return passes;
    }

    RecordingPrompter prompter;
    FakeSheetContext sheet;
    std::unique_ptr<CAlarmPropDate> page;
};

TEST_F(RepeatPageTest, DailyForeverListsTwoHundredEventsAndMoreAndIdlingAddsNothing) {
    Open();
    // 200 events plus one "..." row that says more follow.
    ASSERT_EQ(Rows(), 201);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Monday, January 1, 2024"));
    EXPECT_TRUE(Cell(0, 1).startsWith(QStringLiteral("9:00"))) << Cell(0, 1).toStdString();
    EXPECT_FALSE(Cell(0, 1).contains(QStringLiteral(":00:00")));
    // Row 199 is the 200th daily event: 1 January plus 199 days in leap-year 2024 is 18 July.
    EXPECT_EQ(Cell(199, 0), QStringLiteral("Thursday, July 18, 2024"));
    EXPECT_EQ(Cell(200, 0), QStringLiteral("..."));
    Idle(20);
    EXPECT_EQ(Rows(), 201);
    // The preview itself holds 200 events; the "..." row is not one of them.
    EXPECT_EQ(page->Preview().Events().size(), 200u);
}

TEST_F(RepeatPageTest, ShortDateOptionShowsTheWeekdayAndTheShortDate) {
    sheet.services.useShortDateFormat = true;
    Open();
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Mon 1/1/24"));
}

TEST_F(RepeatPageTest, TimesListsExactlyThatManyAndNeverListsNothing) {
    // With no duration the list is empty, no day is bold and the times box is disabled.
    sheet.current.schedule.durationType = DTDuration::DurationNone;
    Open();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(BoldDays().isEmpty());
    EXPECT_FALSE(Child<QWidget>("timesCount")->isEnabled());

    Click("timesRadio");
    EXPECT_TRUE(Child<QWidget>("timesCount")->isEnabled());
    EXPECT_FALSE(Child<QWidget>("untilDate")->isEnabled());
    // Three times from 1 January gives 1, 2 and 3 January, each bold in the calendar.
    Type("timesCount", QStringLiteral("3"));
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("Wednesday, January 3, 2024"));
    EXPECT_EQ(BoldDays().size(), 3);
    Idle(20);
    EXPECT_EQ(Rows(), 3);

    Click("neverRadio");
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(BoldDays().isEmpty());
    EXPECT_FALSE(Child<QWidget>("timesCount")->isEnabled());
}

// A monthly repeat on the 31st skips months without that day and does not fall back to their last
// day.
TEST_F(RepeatPageTest, MonthlyOnTheThirtyFirstIsBoldOnlyInMonthsOfThirtyOneDays) {
    sheet.current.schedule.base = DT("2024-01-31 09:00");
    sheet.current.schedule.repeat = {Interval::Months, 1};
    Open();
    for (int month = 1; month <= 12; ++month) {
        Calendar()->setCurrentPage(2024, month);
        const QList<QDate> bold = BoldDays();
        for (const QDate& day : bold)
            EXPECT_EQ(day.day(), 31) << day.toString(Qt::ISODate).toStdString();
        // The last day of this month, which is bold only when it is the 31st.
        const QDate last(2024, month, QDate(2024, month, 1).daysInMonth());
        EXPECT_EQ(bold.contains(last), last.day() == 31) << month;
    }
}

TEST_F(RepeatPageTest, PreviewCutByTheBudgetGrowsOneEventPerIdlePass) {
    // Every read of the tick count takes a millisecond: the budget ends the first listing early.
    clock.SetMsPerTickRead(1);
    Open();
    const int first = Rows();
    ASSERT_GT(first, 2);
    ASSERT_LT(first, 201);
    EXPECT_EQ(Cell(first - 1, 0), QStringLiteral("..."));

    // A single event-loop pass adds exactly one row; idling then fills up to the 201 of an
    // unbudgeted listing.
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), first + 1);
    Idle();
    ASSERT_EQ(Rows(), 201);
    EXPECT_EQ(Cell(199, 0), QStringLiteral("Thursday, July 18, 2024"));
    EXPECT_EQ(Cell(200, 0), QStringLiteral("..."));
}

TEST_F(RepeatPageTest, IdleExtensionDropsTheEllipsisWhenTheEventsEnd) {
    clock.SetMsPerTickRead(1);
    sheet.current.schedule.durationType = DTDuration::Instances;
    // 150 occurrences; once all are listed by idling, the last row is an event and not "...".
    sheet.current.schedule.number = 150;
    Open();
    ASSERT_LT(Rows(), 150);
    Idle();
    ASSERT_EQ(Rows(), 150);
    EXPECT_NE(Cell(149, 0), QStringLiteral("..."));
}

TEST_F(RepeatPageTest, PickingADateInTheCalendarSetsTheEventDate) {
    Open();
    auto* view = Calendar()->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    // The Right arrow moves the calendar's selection one day. The page passes the new date to the
    // sheet once, and the list restarts from it.
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_EQ(sheet.eventDates.size(), 1u);
    EXPECT_EQ(sheet.eventDates[0], QDate(2024, 1, 2));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Tuesday, January 2, 2024"));
}

TEST_F(RepeatPageTest, ActivatingFollowsTheGeneralPagesDate) {
    Open();
    sheet.current.schedule.base = DT("2024-02-05 09:00");
    // Activated re-reads the sheet's current schedule. The date comes from the sheet, so nothing
    // is passed back.
    page->Activated();
    EXPECT_EQ(Calendar()->selectedDate(), QDate(2024, 2, 5));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Monday, February 5, 2024"));
    EXPECT_TRUE(sheet.eventDates.empty());
}

TEST_F(RepeatPageTest, RepeatAmountOutOfRangeEmptiesTheListAndIsRefusedOnLeaving) {
    Open();
    // 0 lies below the allowed 1 to 10000. The list empties at once, and leaving is refused with
    // CountBox's range message and focus on the box.
    Type("repeatAmount", QStringLiteral("0"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(BoldDays().isEmpty());
    AlarmProperties props = sheet.current;
    EXPECT_FALSE(page->Leave(props));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, Orrin::CountBox::RangeMessage(1, 10000).text);
    EXPECT_EQ(page->focusWidget(), Child<QWidget>("repeatAmount"));
}

TEST_F(RepeatPageTest, UntilBeforeTheFirstEventIsRefusedOnLeaving) {
    sheet.current.schedule.durationType = DTDuration::Until;
    // The until date is the day before the first event.
    sheet.current.schedule.until = DT("2023-12-31");
    Open();
    AlarmProperties props = sheet.current;
    EXPECT_FALSE(page->Leave(props));
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Both the message id and its text are checked.
    EXPECT_EQ(prompter.shown[0].stringId, 1507);
    EXPECT_EQ(prompter.shown[0].text, "Select a date AFTER the event date for the alarm to repeat until.");
    EXPECT_EQ(page->focusWidget(), Child<QWidget>("untilDate"));

    // An until date of 5 January lists 1 to 5 January, five rows, and then leaving succeeds
    // without a new message.
    Child<QDateEdit>("untilDate")->setDate(QDate(2024, 1, 5));
    EXPECT_EQ(Rows(), 5);
    EXPECT_TRUE(page->Leave(props));
    EXPECT_EQ(props.schedule.until, DT("2024-01-05"));
    EXPECT_EQ(props.schedule.durationType, DTDuration::Until);
    EXPECT_EQ(prompter.shown.size(), 1u);
}

} // namespace
