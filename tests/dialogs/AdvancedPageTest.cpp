// The Advanced page alone on a test sheet: its labels, the workday rule's
// list, the time window and the check on leaving.

#include "../alarms/RecordingPrompter.h"
#include "../engine/EngineTestSupport.h"
#include "CAlarmPropAdvanced.h"
#include "DialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for one Advanced page on a fake sheet. Each test first sets sheet.current and then calls
// Open, because Open loads the page from those values. The locale is fixed to English (United
// States), so labels such as "Sun" and "January" and the time format "h:mm AP" are predictable.
class AdvancedPageTest : public ::testing::Test {
protected:
    AdvancedPageTest() {
        sheet.services.prompter = &prompter;
        sheet.services.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }

    // A second call replaces the page, and assigning the unique_ptr destroys the old page. The
    // loop in the equal-times test relies on this: each case gets a fresh page loaded from that
    // case's values.
    void Open() {
        page = std::make_unique<CAlarmPropAdvanced>(sheet);
        sheet.page = page.get();
        page->Load(sheet.current);
        page->show();
    }

    template <typename W>
    W* Child(const QString& name) const {
        // A lookup that fails is reported along with the name, but null is still returned to the
        // caller.
        W* widget = page->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QTimeEdit* Begin() const { return Child<QTimeEdit>(QStringLiteral("beginTime")); }
    QTimeEdit* End() const { return Child<QTimeEdit>(QStringLiteral("endTime")); }
    QCheckBox* Switch() const { return Child<QCheckBox>(QStringLiteral("timeRestriction")); }
    // On the box itself: a check box stretched by its layout does not take clicks beside its text.
    void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }

    // The prompter and the sheet are declared before page, so page is destroyed first and never
    // outlives what it was built from.
    RecordingPrompter prompter;
    FakeSheetContext sheet;
    std::unique_ptr<CAlarmPropAdvanced> page;
};

// The entries are in display order, but their data values are not in order (0, 3, 1, 4, 2). So the
// page has to match the rule by the number each entry carries, not by its position.
TEST_F(AdvancedPageTest, WorkdayRulesAreListedInTheirOrderWithTheirNumbers) {
    struct Item {
        const char* text;
        int value;
    };
    const Item expected[] = {
        {"On any day (workdays and non-workdays)", 0},
        {"Only on workdays (skip events on non-workdays; occur on the next event)", 3},
        {"Only on workdays (occur on the next nearest workday)", 1},
        {"Never on workdays (skip events on workdays; occur on the next event)", 4},
        {"Never on workdays (occur on the next nearest non-workday)", 2},
    };
    sheet.current.schedule.workdayLimit = DTOffset::OnlyWorkdaysNextWorkday;
    Open();
    auto* combo = Child<QComboBox>(QStringLiteral("workdayLimit"));
    ASSERT_EQ(combo->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(combo->itemText(i).toStdString(), expected[i].text);
        EXPECT_EQ(combo->itemData(i).toInt(), expected[i].value) << expected[i].text;
    }
    // The loaded rule selects the third entry, the one carrying 1. Choosing index 3 picks the
    // entry carrying 4, which Peek must report as NeverWorkdaysNextEvent.
    EXPECT_EQ(combo->currentIndex(), 2);
    combo->setCurrentIndex(3);
    AlarmProperties props;
    // Peek reads the controls without the check that Leave runs.
    page->Peek(props);
    EXPECT_EQ(props.schedule.workdayLimit, DTOffset::NeverWorkdaysNextEvent);
}

// Bit 0 of weekdays is Sunday and bit 11 of months is December, so the preset bits show as the Sun
// and month11 boxes checked.
TEST_F(AdvancedPageTest, LabelsComeFromTheLocaleAndEveryBoxReachesTheValues) {
    sheet.current.schedule.weekdays.set(0);
    sheet.current.schedule.months.set(11);
    Open();
    EXPECT_EQ(Child<QCheckBox>(QStringLiteral("weekday0"))->text(), QStringLiteral("Sun"));
    EXPECT_EQ(Child<QCheckBox>(QStringLiteral("weekday6"))->text(), QStringLiteral("Sat"));
    EXPECT_EQ(Child<QCheckBox>(QStringLiteral("month0"))->text(), QStringLiteral("January"));
    EXPECT_EQ(Child<QCheckBox>(QStringLiteral("week4"))->text(), QStringLiteral("Last week of the month"));
    EXPECT_TRUE(Child<QCheckBox>(QStringLiteral("weekday0"))->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(QStringLiteral("month11"))->isChecked());

    // Each click must emit Edited exactly once, which gives three in total.
    QSignalSpy edited(page.get(), &AlarmPropPage::Edited);
    Click(Child<QCheckBox>(QStringLiteral("weekday3")));
    Click(Child<QCheckBox>(QStringLiteral("week1")));
    Click(Child<QCheckBox>(QStringLiteral("month11")));
    EXPECT_EQ(edited.count(), 3);
    AlarmProperties props;
    EXPECT_TRUE(page->Leave(props));
    // Sunday was preset and weekday3 was added: bits 0 and 3 give 0b0001001. week1 sets bit 1
    // (0b00010). Clicking month11 clears the only month bit, leaving 0.
    EXPECT_EQ(props.schedule.weekdays.to_ulong(), 0b0001001u);
    EXPECT_EQ(props.schedule.weeksOfMonth.to_ulong(), 0b00010u);
    EXPECT_EQ(props.schedule.months.to_ulong(), 0u);
}

// Equal begin and end times are refused only while the window is on. A begin time later than the
// end time (22:00 to 6:00) is accepted as a window that spans midnight.
TEST_F(AdvancedPageTest, EqualTimesAreRefusedWhileTheWindowIsOn) {
    struct Case {
        const char* name;
        bool on;
        QTime begin, end;
        bool accepted;
    };
    const Case cases[] = {
        {"equal times refused", true, QTime(8, 0), QTime(8, 0), false},
        {"a window over midnight", true, QTime(22, 0), QTime(6, 0), true},
        {"equal times with the window off", false, QTime(8, 0), QTime(8, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter is cleared in each case, so the size check counts only this case's
        // messages.
        prompter.shown.clear();
        sheet.current.schedule.timeRestriction = c.on;
        Open();
        Begin()->setTime(c.begin);
        End()->setTime(c.end);
        AlarmProperties props;
        ASSERT_EQ(page->Leave(props), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_EQ(props.schedule.timeRestriction, c.on);
            // Times are stored on the day 1899-12-30 with zero seconds; only the hour and minute
            // come from the pickers.
            EXPECT_EQ(props.schedule.begin, COleDateTime(1899, 12, 30, c.begin.hour(), c.begin.minute(), 0));
            EXPECT_EQ(props.schedule.end, COleDateTime(1899, 12, 30, c.end.hour(), c.end.minute(), 0));
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].stringId, 1505);
            // rfind with position 0 checks that the text starts with this sentence, so more text
            // may follow.
            EXPECT_EQ(prompter.shown[0].text.rfind("The start and end times are the same.", 0), 0u);
            EXPECT_EQ(page->focusWidget(), Begin());
        }
    }
}

// Turning the switch off disables both pickers, but Leave still returns their times unchanged.
// Turning it back on enables them again.
TEST_F(AdvancedPageTest, TurningTheWindowOffDisablesThePickersAndKeepsTheirTimes) {
    sheet.current.schedule.timeRestriction = true;
    sheet.current.schedule.begin = COleDateTime(1899, 12, 30, 9, 15, 0);
    sheet.current.schedule.end = COleDateTime(1899, 12, 30, 10, 45, 0);
    Open();
    EXPECT_TRUE(Begin()->isEnabled());
    // The 12-hour format with AM/PM follows from the English (United States) locale.
    EXPECT_EQ(Begin()->displayFormat(), QStringLiteral("h:mm AP"));
    QSignalSpy edited(page.get(), &AlarmPropPage::Edited);
    Click(Switch());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_FALSE(Begin()->isEnabled());
    EXPECT_FALSE(End()->isEnabled());
    AlarmProperties props;
    ASSERT_TRUE(page->Leave(props));
    EXPECT_FALSE(props.schedule.timeRestriction);
    EXPECT_EQ(props.schedule.begin, COleDateTime(1899, 12, 30, 9, 15, 0));
    EXPECT_EQ(props.schedule.end, COleDateTime(1899, 12, 30, 10, 45, 0));
    Click(Switch());
    EXPECT_TRUE(Begin()->isEnabled());
    EXPECT_TRUE(End()->isEnabled());
}

} // namespace
