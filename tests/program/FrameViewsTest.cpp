// The frame with the real alarm lists: what the lists show, and the routing
// of the menu bar's, the toolbar's and the tray menu's commands to the active
// list first.

#include "FrameFixture.h"

#include "AlarmColumns.h"
#include "AlarmListModel.h"
#include "CAlarmView.h"
#include "CViewTemplates.h"
#include "CommandIds.h"
#include "LegacyFile.h"
#include "MyListCtrl.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>

#include <cmath>

namespace {

// Names in model row order, so a comparison also checks the list's sort order.
std::vector<std::string> Names(const CViewAlarmsBase& view) {
    std::vector<std::string> names;
    for (int row = 0; row < view.Model().rowCount(); ++row)
        names.push_back(view.AlarmAt(row)->name);
    return names;
}

QString Text(const CViewAlarmsBase& view, int row, int column) {
    return view.Model().index(row, column).data().toString();
}

// -1 when no row shows an alarm by that name.
int Row(const CViewAlarmsBase& view, const std::string& name) {
    for (int row = 0; row < view.Model().rowCount(); ++row)
        if (view.AlarmAt(row)->name == name) return row;
    return -1;
}

QList<int> Ids(const QMenu& menu) {
    QList<int> ids;
    for (QAction* action : menu.actions())
        ids << (action->isSeparator() ? 0 : action->menu() ? -1 : action->data().toInt());
    return ids;
}

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << action->text();
    return texts;
}

class FrameViews : public FrameFixture {
protected:
    // Deleting must ask first, so the delete test can see the question the prompter records.
    FrameViews() { options.confirmDeletes = true; }

    CAlarmView& Alarms() const { return *frame->findChild<CAlarmView*>(QStringLiteral("alarmView")); }
    CViewTemplates& Templates() const {
        return *frame->findChild<CViewTemplates*>(QStringLiteral("templateView"));
    }
    // Two alarms and a template, shown as after opening a file.
    void Fill() {
        AddAlarm("Tea", COleDateTime(2024, 3, 5, 9, 45, 0));
        AddAlarm("Stand-up", COleDateTime(2024, 3, 6, 10, 0, 0));
        // The third alarm is a template, so it goes to the template list and never to the alarm
        // list.
        AddAlarm("Reminder", COleDateTime(2024, 3, 5, 12, 0, 0), true);
        // The lists only show what AddAlarm appended after the next initial update.
        frame->InitialUpdate();
    }
};

} // namespace

TEST_F(FrameViews, TheListsShowAPreparedFilesTemplatesLeftAndAlarmsRight) {
    ASSERT_TRUE(doc.OpenDocument(std::string(BELVANE_PROGRAM_TEST_DATA) + "/sample.alarm"));
    frame->InitialUpdate();
    // Both lists come sorted by name, templates on the left and alarms on the right.
    EXPECT_EQ(Names(Templates()), (std::vector<std::string>{"Birthday", "Reminder"}));
    EXPECT_EQ(Names(Alarms()), (std::vector<std::string>{"Stand-up meeting", "Tea", "Water the plants"}));
    // An alarm without end shows Forever, and one with a set count shows a number followed by
    // "events".
    EXPECT_EQ(Text(Alarms(), Row(Alarms(), "Tea"), AlarmColumns::Events), QStringLiteral("Forever"));
    EXPECT_TRUE(Text(Alarms(), Row(Alarms(), "Water the plants"), AlarmColumns::Events).endsWith(" events"));
    EXPECT_FALSE(Text(Alarms(), Row(Alarms(), "Tea"), AlarmColumns::OffsetTime).isEmpty());
    // The alarm view's update started the timer, and the tray names the first alarm due.
    EXPECT_TRUE(timer.armed);
    EXPECT_TRUE(frame->Tray().Tip().endsWith(QStringLiteral("\"Tea\""))) << frame->Tray().Tip().toStdString();
}

TEST_F(FrameViews, DeleteInTheMenuActsOnTheAlarmViewsSelection) {
    Fill();
    EXPECT_FALSE(frame->Action(Cmd::Delete)->isEnabled());
    // Only the selection changes here; the action's enabled state must follow with no
    // UpdateCommandStates call.
    Alarms().List().SelectOnly(Row(Alarms(), "Tea"));
    // The selection change refreshed the enabled states by itself.
    EXPECT_TRUE(frame->Action(Cmd::Delete)->isEnabled());
    frame->Action(Cmd::Delete)->trigger();
    // One question naming the alarm, answered yes by the prompter; only the alarm list loses a
    // row, so the document keeps 2 of its 3.
    EXPECT_EQ(prompter.questions,
              (std::vector<std::string>{"Are you sure you want to delete the 'Tea' alarm?"}));
    EXPECT_EQ(Names(Alarms()), (std::vector<std::string>{"Stand-up"}));
    EXPECT_EQ(Names(Templates()), (std::vector<std::string>{"Reminder"}));
    EXPECT_EQ(doc.GetCount(), 2u);
}

TEST_F(FrameViews, SelectAllActsOnTheActiveList) {
    Fill();
    // The alarm list is the active pane at the start, so Select All selects its two rows and
    // leaves the template list alone.
    frame->Action(Cmd::SelectAll)->trigger();
    EXPECT_EQ(Alarms().List().SelectedRows().size(), 2);
    EXPECT_TRUE(Templates().List().SelectedRows().isEmpty());
    frame->OnCommand(Cmd::NextPane);
    EXPECT_EQ(frame->ActivePane()->Widget(), &Templates());
    frame->Action(Cmd::SelectAll)->trigger();
    EXPECT_EQ(Templates().List().SelectedRows().size(), 1);
}

TEST_F(FrameViews, TheViewMenuMarksTheSortColumn) {
    Fill();
    QAction* byName = frame->Action(Cmd::ByName);
    QAction* byDate = frame->Action(Cmd::ByDate);
    ASSERT_TRUE(byName->actionGroup() && byName->actionGroup()->isExclusive());
    EXPECT_TRUE(byName->isChecked());
    EXPECT_FALSE(byDate->isChecked());
    // Tea is due on 5 March and Stand-up on 6 March; sorting by date in the descending direction
    // puts Stand-up first.
    byDate->trigger();
    EXPECT_EQ(Alarms().Model().SortColumn(), AlarmColumns::Date);
    EXPECT_TRUE(byDate->isChecked());
    EXPECT_FALSE(byName->isChecked());
    // The direction opposite to the list's (ascending by name): the latest first.
    EXPECT_EQ(Names(Alarms()), (std::vector<std::string>{"Stand-up", "Tea"}));
    // The template list does not sort: its view-by commands are off.
    frame->OnCommand(Cmd::NextPane);
    EXPECT_FALSE(byName->isEnabled());
}

TEST_F(FrameViews, TheTrayMenuSharesTheActionsAndFollowsPause) {
    QMenu& tray = *frame->TrayMenu();
    // The -1 after New Alarm is a submenu; the numbers name the actions the menu shares with the
    // frame.
    EXPECT_EQ(Ids(tray), (QList<int>{Cmd::Open, 0, Cmd::NewAlarm, -1, 0, Cmd::NewTemplate, 0, Cmd::Pause,
                                     Cmd::Resume, 0, Cmd::WebSite, Cmd::About, 0, Cmd::Exit}));
    EXPECT_EQ(tray.defaultAction(), frame->Action(Cmd::NewAlarm));
    QAction* pause = frame->Action(Cmd::Pause);
    QAction* resume = frame->Action(Cmd::Resume);
    EXPECT_TRUE(tray.actions().contains(pause));
    // Emitting aboutToShow refreshes the states as opening the menu would.
    emit tray.aboutToShow();
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_FALSE(resume->isEnabled());
    pause->trigger();
    EXPECT_TRUE(doc.IsPaused());
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_TRUE(resume->isEnabled());
    resume->trigger();
    EXPECT_FALSE(doc.IsPaused());
    // The frame hides disabled; the tray menu is the user's way in then, so it stays usable.
    frame->HideWindow();
    // The menu lives outside the frame, so disabling the hidden frame leaves it usable.
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(tray.isEnabled());
}

TEST_F(FrameViews, NewAlarmUsingIsRebuiltWhenItsMenuOpens) {
    Fill();
    QMenu* edit = frame->findChild<QMenu*>(QStringLiteral("editMenu"));
    ASSERT_NE(edit, nullptr);
    QMenu* using_ = edit->findChild<QMenu*>(QStringLiteral("newAlarmUsing"));
    ASSERT_NE(using_, nullptr);
    // A second template, added after Fill and never shown by an initial update, must still appear
    // once the Edit menu rebuilds the submenu.
    AddAlarm("Birthday", COleDateTime(2024, 3, 5, 12, 0, 0), true);
    emit edit->aboutToShow();
    EXPECT_EQ(Texts(*using_), (QStringList{" &1 Birthday", " &2 Reminder"}));
    // Labels are numbered in name order, while the ids follow the order of the document: Reminder,
    // added first, keeps the first id.
    EXPECT_EQ(Ids(*using_), (QList<int>{Cmd::NewAlarmUsingFirst + 1, Cmd::NewAlarmUsingFirst}));
    // Without a property sheet nothing can be created yet.
    for (QAction* action : using_->actions())
        EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(frame->Action(Cmd::NewAlarm)->isEnabled());
}

TEST_F(FrameViews, TheRemoveHintDeletesThroughTheListThatShowsTheAlarm) {
    Fill();
    CAlarm* tea = Alarms().AlarmAt(Row(Alarms(), "Tea"));
    ASSERT_NE(tea, nullptr);
    // The remove hint deletes through the alarm list without asking, even though deletes are
    // confirmed, and the document drops the alarm as well.
    frame->UpdatePanes(Hint::kRemove, tea);
    EXPECT_EQ(Names(Alarms()), (std::vector<std::string>{"Stand-up"}));
    EXPECT_EQ(doc.GetCount(), 2u);
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(FrameViews, DelayDoneChecksAndArmsTheTimerAgain) {
    Fill();
    // The timer's flag is reset and its start count noted, so the checks below show a fresh start.
    timer.armed = false;
    const int starts = timer.starts;
    frame->OnDelayDone();
    EXPECT_TRUE(timer.armed);
    EXPECT_GT(timer.starts, starts);
    // The next target is Tea at 09:45: Stand-up is due the next day, and the template at 12:00 is
    // never due.
    EXPECT_EQ(timer.target, COleDateTime(2024, 3, 5, 9, 45, 0));
}

TEST_F(FrameViews, AnOlderFilesColumnsAreTakenOverOnce) {
    LegacyListBlock block;
    block.version = 1;
    for (int n = 0; n < AlarmColumns::kCount; ++n)
        block.columns.push_back({n == 0 ? 310 : 90, 1});
    LegacyDocument legacy;
    // The alarm view takes the block stored under index 1, and the empty block under index 0 is
    // left for the template view.
    legacy.views = {{0, LegacyListBlock{}}, {1, block}};
    frame->ApplyLegacyViewState(legacy);
    EXPECT_EQ(Alarms().List().columnWidth(0), 310);
    EXPECT_EQ(settings.value(QStringLiteral("ViewAlarms/NumberColumns")).toInt(), AlarmColumns::kCount);
    // The widths taken over are written to the settings, so they are not taken from the file
    // again.
    EXPECT_EQ(settings.value(QStringLiteral("ViewAlarms/ColumnWidth0")).toInt(), 310);
}

TEST_F(FrameViews, ANewLocaleReformatsTheListsThePanesAndTheTip) {
    Fill();
    frame->OpenWindow();
    const QLocale before;
    const int tea = Row(Alarms(), "Tea");
    ASSERT_EQ(Text(Alarms(), tea, AlarmColumns::OffsetDate), before.toString(QDate(2024, 3, 5), QLocale::LongFormat));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LocaleChange);
    // Sending LocaleChange to the application makes every list, pane and the tip reformat under
    // the new default locale.
    QCoreApplication::sendEvent(qApp, &change);
    const QString german = QStringLiteral("Dienstag, 5. März 2024");
    const QString expectedTime = QStringLiteral("09:45");
    const QString date = Text(Alarms(), tea, AlarmColumns::OffsetDate);
    const QString time = Text(Alarms(), tea, AlarmColumns::OffsetTime);
    const QString pane = frame->findChild<QLabel*>(QStringLiteral("datePane"))->text();
    const QString tip = frame->Tray().Tip();
    // The locale is restored before the checks, so a failed check cannot leave the German locale
    // behind for later tests.
    QLocale::setDefault(before);
    QCoreApplication::sendEvent(qApp, &change);
    EXPECT_EQ(date, german);
    EXPECT_EQ(time, expectedTime);
    EXPECT_EQ(pane, german);
    // In the German locale the tip shows the 24-hour time from the same template of today, time
    // and quoted name.
    EXPECT_EQ(tip, QStringLiteral("Today 09:45 \"Tea\""));
    EXPECT_EQ(Text(Alarms(), tea, AlarmColumns::OffsetDate), before.toString(QDate(2024, 3, 5), QLocale::LongFormat));
}

TEST_F(FrameViews, ANewSystemFontReachesTheListsWidthsAndRows) {
    Fill();
    frame->OpenWindow();
    const QFont before = QApplication::font();
    Orrin::MyListCtrl& list = Alarms().List();
    const int width = list.header()->sectionSize(AlarmColumns::Date);
    const int rowHeight = list.visualRect(Alarms().Model().index(0, 0)).height();
    // The average character width before the change is the basis for the width expected
    // afterwards.
    const int charWidth = list.fontMetrics().averageCharWidth();
    QFont large = before;
    large.setPointSize(before.pointSize() * 2);
    QApplication::setFont(large);
    QCoreApplication::processEvents();
    const int largeWidth = list.header()->sectionSize(AlarmColumns::Date);
    const int largeRow = list.visualRect(Alarms().Model().index(0, 0)).height();
    // As many characters as before (the first window may have fitted the width to the screen).
    const auto expected = std::lround(double(width) * list.fontMetrics().averageCharWidth() / charWidth);
    QApplication::setFont(before);
    QCoreApplication::processEvents();
    EXPECT_GT(largeWidth, width);
    EXPECT_NEAR(largeWidth, expected, 1);
    EXPECT_GT(largeRow, rowHeight);
    // Going back to the old font gives the old width within a pixel of rounding.
    EXPECT_NEAR(list.header()->sectionSize(AlarmColumns::Date), width, 1);
}

TEST_F(FrameViews, TheAlarmListIsTheActivePaneWhenTheHiddenWindowOpens) {
    Fill();
    frame->HideWindow();
    frame->OpenWindow();
    // A window opened from hiding makes the alarm list active, so its sort commands are on again.
    EXPECT_EQ(frame->ActivePane()->Widget(), &Alarms());
    EXPECT_TRUE(frame->Action(Cmd::ByName)->isEnabled());
}

namespace {

// The frame as the program makes it, with a property sheet that names the alarm and presses OK.
class FrameWithSheet : public FrameFixture {
protected:
    FrameWithSheet() {
        ui.SetFrame(nullptr);
        frame.reset();
        PaneContext context{doc, ui, prompter, windows, options};
        // The sheet records the name it was opened with, renames the alarm to "Edited " and the
        // number of calls so far, and returns true as if OK were pressed.
        context.editProperties = [this](CAlarm& alarm, QWidget*) {
            edited.push_back(alarm.name);
            alarm.name = "Edited " + std::to_string(edited.size());
            return true;
        };
        // The fixture's frame is replaced, because the property sheet can only be passed in the
        // context when the frame is built.
        frame = std::make_unique<CMainFrame>(context, panes, log, store, CMainFrame::AppCommands{},
                                             &shuttingDown);
        ui.SetFrame(frame.get());
        frame->InitialUpdate();
    }

    std::vector<std::string> edited;
};

TEST_F(FrameWithSheet, TheNewAlarmCommandsAndTheEventWindowsEditOpenTheSheetAndChangeTheDocument) {
    QAction* newAlarm = frame->Action(Cmd::NewAlarm);
    QAction* newTemplate = frame->Action(Cmd::NewTemplate);
    ASSERT_TRUE(newAlarm && newTemplate);
    frame->UpdateCommandStates();
    EXPECT_TRUE(newAlarm->isEnabled());
    EXPECT_TRUE(newTemplate->isEnabled());

    // The new alarm goes through the sheet before it enters the document, so it already carries
    // the edited name and the document is modified.
    newAlarm->trigger();
    ASSERT_EQ(edited.size(), 1u);
    ASSERT_EQ(doc.GetCount(), 1u);
    CAlarm& added = *doc.GetAlarms().front();
    EXPECT_EQ(added.name, "Edited 1");
    EXPECT_FALSE(added.is_template);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    // Editing an existing alarm opens the sheet again and marks the document modified once more.
    frame->EditThisAlarm(added);
    EXPECT_EQ(edited.size(), 2u);
    EXPECT_EQ(added.name, "Edited 2");
    EXPECT_TRUE(doc.IsModified());

    newTemplate->trigger();
    ASSERT_EQ(doc.GetCount(), 2u);
    // New Template appends an alarm flagged as a template.
    EXPECT_TRUE(doc.GetAlarms().back()->is_template);
}

TEST_F(FrameWithSheet, TheListsAreNamedForScreenReaders) {
    // The lists are found on the frame by object name, and each carries an accessible name for
    // screen readers.
    EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("alarmList"))->accessibleName(), QStringLiteral("Alarms"));
    EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("templateList"))->accessibleName(),
              QStringLiteral("Templates"));
}

} // namespace
