/*
 * Drives the workdays dialog through its widgets with QTest, finding each child by object name,
 * and checks what it shows, how its list and focus behave and what it refuses. It then checks the
 * static Apply, which writes an edited calendar into a document, reschedules its alarms and saves
 * the file. Every test pins the clock to Sunday 20 December 2026 and builds the dialog with a US
 * English locale, so weekday labels and long dates are predictable. Prompts go to a
 * RecordingPrompter whose shown list the tests read. The calling order shows in one test: the
 * dialog is accepted first, then Workdays() is passed to Apply with the path the document had when
 * the dialog opened.
 */
#include "CWorkdaysDlg.h"

#include "../alarms/AlarmTestSupport.h"
#include "CAlarmDoc.h"
#include "DocumentUi.h"
#include "EventTimer.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Keeps every update hint a document sends, in order, so a test can check that a refresh was asked
// for, and still forwards each call to the headless base.
class RecordingUi final : public HeadlessDocumentUi {
public:
    void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) override {
        hints.push_back(hint);
        HeadlessDocumentUi::UpdateAllViews(doc, hint, alarm);
    }
    // Returns true so the document behaves as if a main window were present.
    bool HasMainWindow() override { return true; }
    std::vector<int> hints;
};

// Sunday 20 December 2026; the default calendar (Monday to Friday, no days off).
class WorkdaysDlg : public AlarmTest {
protected:
    // The clock is set before any dialog exists, so "today" is the same in every test; it is also
    // the earliest date the picker allows.
    WorkdaysDlg() { SetNow("2026-12-20 08:00"); }

    // Defaults to the calendar as it stands; tests pass an edited copy to preload days off.
    void Open(WorkdayCalendar::Workdays workdays = WorkdayCalendar::Instance().Snapshot()) {
        dlg = std::make_unique<CWorkdaysDlg>(std::move(workdays), prompter, true,
                                             QLocale(QLocale::English, QLocale::UnitedStates));
        dlg->show();
    }
    template <typename W>
    W* Child(const char* name) const {
        // Widgets are found by object name, so renaming one in the dialog breaks these tests; a
        // missing name is reported with the name in the failure message.
        W* w = dlg->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QPushButton* Ok() const { return Child<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok); }
    // Sets the picker and then clicks Add, as a user would.
    void Add(const QDate& date) {
        Child<QDateEdit>("dateToAdd")->setDate(date);
        QTest::mouseClick(Child<QPushButton>("addButton"), Qt::LeftButton);
    }
    QStringList Rows() const {
        QStringList rows;
        const auto* list = Child<QListWidget>("nonWorkdayList");
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    int Selected() const {
        const auto* list = Child<QListWidget>("nonWorkdayList");
        // Gives -1 when nothing is selected, else the row of the first selected item.
        return list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().front());
    }

    RecordingPrompter prompter;
    std::unique_ptr<CWorkdaysDlg> dlg;
};

TEST_F(WorkdaysDlg, ShowsTheCalendarInTheUsersLocale) {
    WorkdayCalendar::Workdays workdays = WorkdayCalendar::Instance().Snapshot();
    // The days off are given out of order so the test can show the list sorts them by date.
    workdays.nonWorkdays = {DT("2027-01-01"), DT("2026-12-25")};
    Open(workdays);
    EXPECT_EQ(Child<QCheckBox>("weekday0")->text(), "Sunday");
    EXPECT_EQ(Child<QCheckBox>("weekday6")->text(), "Saturday");
    EXPECT_FALSE(Child<QCheckBox>("weekday0")->isChecked());
    // The default calendar leaves Sunday (weekday0) unchecked and Monday (weekday1) checked.
    EXPECT_TRUE(Child<QCheckBox>("weekday1")->isChecked());
    EXPECT_EQ(Rows(), (QStringList{"Friday, December 25, 2026", "Friday, January 1, 2027"}));
    const auto* picker = Child<QDateEdit>("dateToAdd");
    EXPECT_EQ(picker->date(), QDate(2026, 12, 20));
    EXPECT_EQ(picker->minimumDate(), QDate(2026, 12, 20)); // no day off in the past
}

TEST_F(WorkdaysDlg, AddListsDatesInOrderAndSelectsAListedOne) {
    Open();
    EXPECT_FALSE(Child<QPushButton>("removeButton")->isEnabled());
    Add({2026, 12, 24});
    // After an add the picker steps one day on, so 24 December becomes 25 December.
    EXPECT_EQ(Child<QDateEdit>("dateToAdd")->date(), QDate(2026, 12, 25)); // a run of days is a run of clicks
    Add({2026, 12, 26});
    Add({2026, 12, 25});
    EXPECT_EQ(Rows(), (QStringList{"Thursday, December 24, 2026", "Friday, December 25, 2026",
                                   "Saturday, December 26, 2026"}));
    // Adding 25 December between 24 and 26 places it in row 1 and selects it.
    EXPECT_EQ(Selected(), 1);
    // A date already listed adds no row and no prompt; its existing row 0 is selected instead.
    Add({2026, 12, 24});
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(Child<QPushButton>("removeButton")->isEnabled());
    EXPECT_TRUE(prompter.shown.empty());
}

// With two rows, removing row 1 selects the new last row 0 and leaves focus on Remove. Removing
// the only row then disables Remove, so focus and the default button pass to OK.
TEST_F(WorkdaysDlg, RemovingTheLastRowSelectsTheNewLastAndTheOnlyRowHandsTheFocusToOk) {
    WorkdayCalendar::Workdays workdays = WorkdayCalendar::Instance().Snapshot();
    workdays.nonWorkdays = {DT("2026-12-24"), DT("2026-12-25")};
    Open(workdays);
    auto* remove = Child<QPushButton>("removeButton");
    Child<QListWidget>("nonWorkdayList")->setCurrentRow(1);
    remove->setFocus(); // reached with the keyboard
    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_EQ(Rows(), QStringList{"Thursday, December 24, 2026"});
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(dlg->focusWidget(), remove);

    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(dlg->focusWidget(), Ok());
    EXPECT_TRUE(Ok()->isDefault());
    EXPECT_FALSE(remove->isDefault());
}

// Unchecking Monday to Friday leaves no workday, because Saturday and Sunday start unchecked. On
// both paths prompt 1504 is shown once, the dialog stays open and not accepted, no row is added,
// and focus goes to the first weekday box.
TEST_F(WorkdaysDlg, NoWorkWeekdayIsRefusedOnAddAndOnOk) {
    for (const bool onOk : {false, true}) {
        SCOPED_TRACE(onOk ? "OK" : "Add");
        // The prompter is shared across both passes, so it is cleared here, while Open replaces
        // the dialog.
        prompter.shown.clear();
        Open();
        for (int day = 1; day <= 5; ++day)
            QTest::keyClick(Child<QCheckBox>(("weekday" + std::to_string(day)).c_str()), Qt::Key_Space);
        if (onOk)
            QTest::mouseClick(Ok(), Qt::LeftButton);
        else
            Add({2026, 12, 24});
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].stringId, 1504);
        EXPECT_EQ(prompter.shown[0].text, "Select at least one workday.");
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_TRUE(Rows().isEmpty());
        EXPECT_EQ(dlg->focusWidget(), Child<QCheckBox>("weekday0"));
    }
}

// With 24 and 25 December made days off, the daily stand-up, moved to the next workday, passes
// Thursday 24, Friday 25 and the weekend to land on Monday 28 at 09:00. Apply also requests a
// refresh and saves both dates to the file.
TEST_F(WorkdaysDlg, OkReplacesTheCalendarAndTheNextEventMovesAtOnce) {
    const TestSupport::TempDir temp{"belvane-workdays"};
    RecordingUi ui;
    RecordingEventTimer timer;
    FakeWindows windows;
    CAlarmDoc doc{ui, prompter, timer, windows};
    const std::string path = (temp.path() / "test.alarm").string();
    doc.SetPathName(path);
    prompter.savePath = path;
    // Daily at 09:00 from Thursday 24 December, moved to the next workday.
    auto alarm = std::make_unique<CAlarm>();
    alarm->name = "stand-up";
    alarm->chronos.BeginChange();
    alarm->chronos.SetBase(DT("2026-12-24 09:00"));
    alarm->chronos.SetRepeat({Interval::Days, 1});
    alarm->chronos.SetForever();
    alarm->chronos.SetWorkdayLimit(DTOffset::OnlyWorkdaysNextWorkday);
    alarm->chronos.EndChange();
    CAlarm& standUp = *alarm;
    doc.Add(std::move(alarm));
    // The next event is computed here, before the check; the hints are then cleared so only hints
    // caused by Apply are counted.
    doc.RestartDelayer();
    ASSERT_EQ(standUp.GetNextEventTime(), DT("2026-12-24 09:00"));
    ui.hints.clear();

    Open();
    Add({2026, 12, 24});
    Add({2026, 12, 25});
    QTest::mouseClick(Ok(), Qt::LeftButton);
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    // The path passed is the one the document already has, so Apply accepts the edit.
    EXPECT_TRUE(CWorkdaysDlg::Apply(doc, path, dlg->Workdays(), prompter));

    EXPECT_EQ(standUp.GetNextEventTime(), DT("2026-12-28 09:00"));
    EXPECT_EQ(timer.target, DT("2026-12-21 00:00")); // the wait still ends at midnight
    EXPECT_NE(std::find(ui.hints.begin(), ui.hints.end(), Hint::kRefresh), ui.hints.end());
    EXPECT_FALSE(doc.IsModified()); // saved
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_NE(saved.find("<non_workday>24 December 2026</non_workday>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<non_workday>25 December 2026</non_workday>"), std::string::npos) << saved;
    EXPECT_TRUE(prompter.shown.empty());
}

// Even with no alarms, Apply saves the file, so making Saturday a workday reaches disk; the check
// only looks for an element starting with "<sat".
TEST_F(WorkdaysDlg, AnEmptyDocumentIsSavedWithTheCalendarToo) {
    const TestSupport::TempDir temp{"belvane-workdays"};
    RecordingUi ui;
    RecordingEventTimer timer;
    FakeWindows windows;
    CAlarmDoc doc{ui, prompter, timer, windows};
    const std::string path = (temp.path() / "empty.alarm").string();
    doc.SetPathName(path);
    prompter.savePath = path;
    WorkdayCalendar::Workdays workdays = WorkdayCalendar::Instance().Snapshot();
    workdays.weekdays[6] = true;
    EXPECT_TRUE(CWorkdaysDlg::Apply(doc, path, workdays, prompter));
    EXPECT_FALSE(doc.IsModified());
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_NE(saved.find("<sat"), std::string::npos) << saved;
}

TEST_F(WorkdaysDlg, AnEditForAFileThatWasReplacedMeanwhileIsNotApplied) {
    RecordingUi ui;
    RecordingEventTimer timer;
    FakeWindows windows;
    CAlarmDoc doc{ui, prompter, timer, windows};
    // The document's path differs from the one passed to Apply below.
    doc.SetPathName("/nowhere/other.alarm"); // opened while the dialog was open
    WorkdayCalendar::Workdays workdays = WorkdayCalendar::Instance().Snapshot();
    workdays.nonWorkdays = {DT("2026-12-24")};
    // Because the paths differ, Apply returns false and shows prompt 1630 once. The global
    // calendar keeps zero days off, and the document stays unmodified.
    EXPECT_FALSE(CWorkdaysDlg::Apply(doc, "/nowhere/first.alarm", workdays, prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].stringId, 1630);
    EXPECT_EQ(WorkdayCalendar::Instance().GetNonWorkdayCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
