/*
 * Checks which commands the alarm and template lists report as handled and enabled for a given
 * selection, and what running them does to the document, the timer, the edit hook and the event
 * windows. Tests pick rows with Select, ask QueryCommand for the flags and run commands with
 * ExecuteCommand. Results are read from the document, the fixture's recorders (edited,
 * timer.starts, windows, the context-menu hook) and the lists' names. The last test drives
 * ViewCommandTable on its own, showing how an id passes through its entry, the interceptor and the
 * fallback.
 */
#include "UiTestSupport.h"
#include "ViewCommandTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMouseEvent>

namespace {

class Commands : public ViewTest {
protected:
    // Reads only the enabled flag; whether the view handles the id at all is checked separately.
    bool Enabled(CViewAlarmsBase& view, int id) { return view.QueryCommand(id).enabled; }
};

TEST_F(Commands, EnablingFollowsTheSelection) {
    AddAlarm("a", "2024-05-07 09:00");
    AddAlarm("b", "2024-05-07 10:00");
    AddAlarm("c", "2024-05-07 11:00");
    MakeViews();
    // Expected enabling with no row, one row and two rows selected, matching the three selections
    // below.
    struct Case {
        int id;
        bool none, one, two;
    } cases[] = {
        {Cmd::NewAlarm, true, true, true},
        {Cmd::NewTemplate, true, true, true},
        {Cmd::NewAlarmUsingThis, false, true, false},
        {Cmd::Properties, false, true, false},
        {Cmd::Delete, false, true, true},
        {Cmd::Rename, false, true, false},
        {Cmd::Cut, false, true, true},
        {Cmd::Copy, false, true, true},
        {Cmd::SelectAll, true, true, true},
        {Cmd::Find, true, true, true},
        {Cmd::FindNext, false, false, false},
        {Cmd::Test, false, true, false},
        {Cmd::SkipEvent, false, true, true},
        {Cmd::CancelSnooze, false, false, false},
        {Cmd::ByName, true, true, true},
        {Cmd::Paste, false, false, false},
    };
    // Row indices: none, the middle row, then the first and last rows.
    const std::vector<std::vector<int>> selections = {{}, {1}, {0, 2}};
    for (std::size_t s = 0; s < selections.size(); ++s) {
        Select(*alarms, selections[s]);
        for (const auto& c : cases) {
            // s picks the column of the case: 0 none, 1 one, 2 two.
            const bool expected = s == 0 ? c.none : s == 1 ? c.one : c.two;
            // Every listed command must be handled by the alarm list for each selection, even
            // while disabled.
            EXPECT_TRUE(alarms->QueryCommand(c.id).handled) << c.id;
            EXPECT_EQ(Enabled(*alarms, c.id), expected) << "command " << c.id << ", selection " << s;
        }
    }
    // The alarm list leaves these ids unhandled, and ExecuteCommand returns false for Exit.
    EXPECT_FALSE(alarms->QueryCommand(Cmd::SetDefaultTemplate).handled);
    EXPECT_FALSE(alarms->QueryCommand(Cmd::Hide).handled);
    EXPECT_FALSE(alarms->ExecuteCommand(Cmd::Exit));
}

TEST_F(Commands, ListsWithoutRowsAndFindText) {
    MakeViews();
    // With no rows SelectAll and Find are disabled, though the test above shows them enabled with
    // rows and no selection.
    EXPECT_FALSE(Enabled(*alarms, Cmd::SelectAll));
    EXPECT_FALSE(Enabled(*alarms, Cmd::Find));
    // Setting find text enables FindNext even with no rows.
    alarms->SetFindState("tea", false, true);
    EXPECT_TRUE(Enabled(*alarms, Cmd::FindNext));
}

TEST_F(Commands, WithoutAPropertySheetNothingIsCreatedOrEdited) {
    // Without an edit hook each command here is disabled, even with a row selected and a template
    // present.
    services.editProperties = nullptr;
    AddAlarm("a", "2024-05-07 09:00");
    AddTemplate("t");
    MakeViews();
    Select(*alarms, {0});
    for (const int id :
         {Cmd::NewAlarm, Cmd::NewTemplate, Cmd::NewAlarmUsingThis, Cmd::Properties, Cmd::NewAlarmUsingFirst})
        EXPECT_FALSE(Enabled(*alarms, id)) << id;
}

TEST_F(Commands, SkipEventAndCancelSnoozeFollowTheAlarms) {
    CAlarm& done = AddAlarm("done", "2024-05-07 09:00");
    // With no duration the alarm has no event left to skip.
    done.chronos.SetDuration(DTDuration::DurationNone, 0, COleDateTime::Null());
    CAlarm& snoozing = AddAlarm("snoozing", "2024-05-07 10:00");
    snoozing.chronos.SetSnoozeExpiration(DT("2024-05-06 08:20"));
    MakeViews();
    Select(*alarms, {0});
    EXPECT_FALSE(Enabled(*alarms, Cmd::SkipEvent));
    EXPECT_FALSE(Enabled(*alarms, Cmd::CancelSnooze));
    Select(*alarms, {0, 1});
    // Once the pair includes an alarm that can skip, SkipEvent is enabled; CancelSnooze stays
    // disabled for the mixed pair.
    EXPECT_TRUE(Enabled(*alarms, Cmd::SkipEvent));
    EXPECT_FALSE(Enabled(*alarms, Cmd::CancelSnooze));
    Select(*alarms, {1});
    // The snoozing alarm alone enables CancelSnooze.
    EXPECT_TRUE(Enabled(*alarms, Cmd::CancelSnooze));

    const int starts = timer.starts;
    alarms->ExecuteCommand(Cmd::CancelSnooze);
    EXPECT_FALSE(snoozing.chronos.IsSnoozing());
    // Cancelling restarts the timer, so starts grows.
    EXPECT_GT(timer.starts, starts);
    EXPECT_FALSE(doc.IsModified()); // saved at once by the timer's restart

    Select(*alarms, {0, 1});
    alarms->ExecuteCommand(Cmd::SkipEvent);
    // The snoozing alarm's base moves one day, from 2024-05-07 10:00 to 2024-05-08 10:00.
    EXPECT_EQ(snoozing.chronos.GetBase(), DT("2024-05-08 10:00"));
}

TEST_F(Commands, NewAlarmsComeFromTheDefaultTemplate) {
    CAlarm& t = AddTemplate("Default", true);
    t.message = "from the template";
    MakeViews();
    // With a default template, NewAlarm copies its name and message into a new non-template alarm
    // at document index 1 and selects its row.
    alarms->ExecuteCommand(Cmd::NewAlarm);
    ASSERT_EQ(doc.GetCount(), 2u);
    const CAlarm& made = doc.GetAlarm(1);
    EXPECT_EQ(made.name, "Default");
    EXPECT_EQ(made.message, "from the template");
    EXPECT_FALSE(made.is_template);
    EXPECT_EQ(Names(*alarms), std::vector<std::string>{"Default"});
    EXPECT_EQ(alarms->List().SelectedRows(), QList<int>{0});

    editAnswer = false; // Cancel discards the new alarm
    templates->ExecuteCommand(Cmd::NewTemplate);
    EXPECT_EQ(doc.GetCount(), 2u);
    editAnswer = true;
    templates->ExecuteCommand(Cmd::NewTemplate);
    // The accepted new template is listed before "Default".
    EXPECT_EQ(Names(*templates), (std::vector<std::string>{"(New Alarm)", "Default"}));
    // edited records each alarm handed to the edit hook: the alarm named after the template, then
    // the cancelled and the accepted template, both "(New Alarm)".
    EXPECT_EQ(edited, (std::vector<std::string>{"Default", "(New Alarm)", "(New Alarm)"}));
}

TEST_F(Commands, NewAlarmUsingATemplateOrTheSelection) {
    AddTemplate("Second");
    AddAlarm("plain", "2024-05-07 09:00");
    AddTemplate("First");
    MakeViews();
    // The two templates give ids up to NewAlarmUsingFirst + 1; + 2 lies past them and is disabled.
    EXPECT_TRUE(Enabled(*alarms, Cmd::NewAlarmUsingFirst + 1));
    EXPECT_FALSE(Enabled(*alarms, Cmd::NewAlarmUsingFirst + 2));
    alarms->ExecuteCommand(Cmd::NewAlarmUsingFirst + 1); // the second template in document order
    // The copy takes the template's name and goes to index 3, after the three added items.
    EXPECT_EQ(doc.GetAlarm(3).name, "First");
    Select(*alarms, {1});
    // The selected row holds "plain", as the copy's name shows; the copy is appended at index 4.
    alarms->ExecuteCommand(Cmd::NewAlarmUsingThis);
    EXPECT_EQ(doc.GetCount(), 5u);
    EXPECT_EQ(doc.GetAlarm(4).name, "plain");
}

TEST_F(Commands, PropertiesOfAnExistingAlarm) {
    AddAlarm("a", "2024-05-07 09:00");
    MakeViews();
    Select(*alarms, {0});
    const int starts = timer.starts;
    // Properties hands the selected alarm to the edit hook; the accepted edit restarts the timer
    // and writes the file.
    alarms->ExecuteCommand(Cmd::Properties);
    EXPECT_EQ(edited, std::vector<std::string>{"a"});
    EXPECT_GT(timer.starts, starts);
    EXPECT_TRUE(QFile::exists(FilePath("test.alarm"))); // changed, so saved

    // An alarm made a template in its sheet moves to the template list.
    services.editProperties = [](CAlarm& alarm, QWidget*) {
        alarm.is_template = true;
        return true;
    };
    // The views already hold the old hook, so the new one is handed to the view directly before
    // EditThisAlarm.
    alarms->SetEditPropertiesHook(services.editProperties);
    alarms->EditThisAlarm(doc.GetAlarm(0));
    // Turning is_template on during the edit moves the alarm from the alarm list to the template
    // list.
    EXPECT_TRUE(Names(*alarms).empty());
    EXPECT_EQ(Names(*templates), std::vector<std::string>{"a"});
}

TEST_F(Commands, SetDefaultTemplate) {
    AddTemplate("old", true);
    AddTemplate("new");
    MakeViews();
    Select(*templates, {1}); // "old"
    // The current default can't be set again; only a non-default template enables the command.
    EXPECT_FALSE(Enabled(*templates, Cmd::SetDefaultTemplate));
    Select(*templates, {0});
    EXPECT_TRUE(Enabled(*templates, Cmd::SetDefaultTemplate));
    // The flag moves: "new" at document index 1 gains it and "old" at index 0 loses it.
    templates->ExecuteCommand(Cmd::SetDefaultTemplate);
    EXPECT_TRUE(doc.GetAlarm(1).default_template);
    EXPECT_FALSE(doc.GetAlarm(0).default_template);
    EXPECT_FALSE(Enabled(*templates, Cmd::SetDefaultTemplate)); // already the default
    // Row 0's overlay id changes along with the flag.
    EXPECT_EQ(
        templates->Model().data(templates->Model().index(0, 0), AlarmListModel::OverlayIconRole).toInt(),
        181);
}

TEST_F(Commands, DelayDoneChecksTheAlarmsAndRestartsTheTimer) {
    CAlarm& due = AddAlarm("due", "2024-05-06 08:05");
    MakeViews();
    // The alarm is due exactly at the set time, so the check opens its event.
    SetNow("2024-05-06 08:05");
    const int starts = timer.starts;
    templates->OnDelayDone(); // either list takes it
    EXPECT_GT(timer.starts, starts);
    EXPECT_TRUE(due.HasEventDlg());
    // One event window for the one due alarm.
    EXPECT_EQ(windows.windows.size(), 1u);
}

TEST_F(Commands, GesturesOfTheList) {
    AddAlarm("a", "2024-05-07 09:00");
    AddTemplate("t");
    std::vector<std::pair<int, int>> menus; // menu, default command
    services.contextMenu = [&](CViewAlarmsBase&, int menu, int defaultCommand, const QPoint&) {
        menus.emplace_back(menu, defaultCommand);
    };
    MakeViews();
    // Events go synchronously to the viewport, which receives the list's mouse and context-menu
    // input; a context-menu event has its own type, so it is built apart from the mouse events.
    const auto send = [](CViewAlarmsBase& view, QEvent::Type type, const QPoint& at) {
        QWidget* viewport = view.List().viewport();
        if (type == QEvent::ContextMenu) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
        } else {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    };
    const QPoint row = alarms->List().visualRect(alarms->Model().index(0, 0)).center();
    // Taken as a point below the single row of each list, standing for empty space.
    const QPoint empty(10, 250);
    Select(*alarms, {0});
    send(*alarms, QEvent::MouseButtonDblClick, row);
    send(*alarms, QEvent::MouseButtonDblClick, empty);
    send(*templates, QEvent::MouseButtonDblClick, empty);
    // A double click on a row edits that alarm; on empty space it creates a new item of the list's
    // own kind, which reaches the edit hook as "(New Alarm)".
    EXPECT_EQ(edited, (std::vector<std::string>{"a", "(New Alarm)", "(New Alarm)"}));
    EXPECT_TRUE(doc.GetAlarm(doc.GetCount() - 1).is_template); // New Template from the template list

    send(*alarms, QEvent::ContextMenu, alarms->List().visualRect(alarms->Model().index(0, 0)).center());
    send(*alarms, QEvent::ContextMenu, empty);
    send(*templates, QEvent::ContextMenu,
         templates->List().visualRect(templates->Model().index(0, 0)).center());
    send(*templates, QEvent::ContextMenu, empty);
    // Each right click passes a menu and its default command: row menus default to Properties, the
    // empty-area menu to the list's own New command.
    EXPECT_EQ(menus, (std::vector<std::pair<int, int>>{{Menu::Alarm, Cmd::Properties},
                                                       {Menu::View, Cmd::NewAlarm},
                                                       {Menu::Template, Cmd::Properties},
                                                       {Menu::View, Cmd::NewTemplate}}));
}

TEST_F(Commands, SelectAllAndTest) {
    AddAlarm("a", "2024-05-07 09:00");
    AddAlarm("b", "2024-05-07 10:00");
    MakeViews();
    alarms->ExecuteCommand(Cmd::SelectAll);
    // SelectAll selects both rows.
    EXPECT_EQ(alarms->List().SelectedRows(), (QList<int>{0, 1}));
    Select(*alarms, {1});
    alarms->ExecuteCommand(Cmd::Test);
    ASSERT_EQ(windows.windows.size(), 1u);
    // Test opens one window flagged as a test for the selected alarm b.
    EXPECT_TRUE(windows.windows[0]->request.test);
    EXPECT_EQ(windows.windows[0]->request.alarm->name, "b");
    EXPECT_FALSE(doc.GetAlarm(1).HasEventDlg()); // a test window is not the alarm's event
}

} // namespace

namespace {

// The dispatch alone: a disabled command is handled and runs nothing, an
// edit in place takes an enabled command first, and the rest goes to the fallback.
TEST(CommandTable, DispatchChecksBeforeRunning) {
    // The lambdas read these flags at call time, so one table is driven through each path.
    bool enabled = false;
    bool intercept = false;
    std::vector<int> ran;
    ViewCommandTable table;
    // Entry 1 is enabled only while enabled is true; its action records 1.
    table.Add(1, {[&] { return enabled; }, [&] { ran.push_back(1); }});
    // While intercept is true the interceptor records the negated id and reports the command as
    // taken, so entry 1's own action doesn't run.
    table.SetInterceptor([&](int id) {
        if (intercept) ran.push_back(-id);
        return intercept;
    });
    // The fallback's state depends on id == 2, and its runner records the id and reports success.
    table.SetFallback(
        [](int id) {
            return CommandState{id == 2, true, false};
        },
        [&](int id) {
            ran.push_back(id);
            return true;
        });

    EXPECT_TRUE(table.Query(1).handled);
    EXPECT_FALSE(table.Query(1).enabled);
    EXPECT_TRUE(table.Execute(1)); // handled, though disabled
    EXPECT_TRUE(ran.empty());
    enabled = true;
    // Enabled now, entry 1 runs: ran becomes {1}.
    EXPECT_TRUE(table.Execute(1));
    intercept = true;
    // The interceptor takes it: ran gains -1 and entry 1 doesn't run again.
    EXPECT_TRUE(table.Execute(1));
    intercept = false;
    // Id 2 is not in the table, so the fallback runs it and ran gains 2.
    EXPECT_TRUE(table.Execute(2));
    EXPECT_FALSE(table.Execute(3)); // nobody's command
    EXPECT_EQ(ran, (std::vector<int>{1, -1, 2}));
}

} // namespace
