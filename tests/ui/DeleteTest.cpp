/*
 * Checks how the Delete command asks about, skips and removes selected alarms, and how Cut and the
 * document's own removals delete without asking. Each test adds alarms, builds the views, selects
 * rows and runs a command. The fixture's prompter records every question and message and replays
 * scripted answers; the tests compare these records with the list's names and the document count.
 */
#include "UiTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

using Names_ = std::vector<std::string>;

class Delete : public ViewTest {
protected:
    // Alarms a, b and c at 9, 10 and 11 o'clock, listed as rows 0 to 2.
    void AddThree() {
        AddAlarm("a", "2024-05-07 09:00");
        AddAlarm("b", "2024-05-07 10:00");
        AddAlarm("c", "2024-05-07 11:00");
    }
};

TEST_F(Delete, AsksForEachSelectedAlarm) {
    AddThree();
    MakeViews();
    Select(*alarms, {0, 1, 2});
    // With no scripted answers each question leads to a deletion, one question per alarm in row
    // order.
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(prompter.questions, (std::vector<std::string>{"Are you sure you want to delete the 'a' alarm?",
                                                      "Are you sure you want to delete the 'b' alarm?",
                                                      "Are you sure you want to delete the 'c' alarm?"}));
    EXPECT_EQ(doc.GetCount(), 0u);
    EXPECT_TRUE(Names(*alarms).empty());
}

TEST_F(Delete, YesToAllOnTheFirstDeletesAllThree) {
    AddThree();
    MakeViews();
    Select(*alarms, {0, 1, 2});
    // YesToAll on the first question deletes the rest without asking.
    prompter.answers = {Answer::YesToAll};
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(doc.GetCount(), 0u);
}

TEST_F(Delete, CancelOnTheSecondKeepsTheSecondAndThird) {
    AddThree();
    MakeViews();
    Select(*alarms, {0, 1, 2});
    // Cancel ends the whole command: a is already gone, b and c remain.
    prompter.answers = {Answer::Yes, Answer::Cancel};
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(Names(*alarms), (Names_{"b", "c"}));
    EXPECT_EQ(doc.GetCount(), 2u);
}

TEST_F(Delete, NoKeepsOnlyThatAlarm) {
    AddThree();
    MakeViews();
    Select(*alarms, {0, 1, 2});
    // No keeps only b; a and c are still deleted.
    prompter.answers = {Answer::Yes, Answer::No, Answer::Yes};
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(Names(*alarms), Names_{"b"});
}

TEST_F(Delete, ASnoozingAlarmIsConfirmedEvenWithConfirmDeletesOff) {
    AddThree();
    doc.GetAlarm(1).chronos.SetSnoozeExpiration(DT("2024-05-06 08:30"));
    options.confirmDeletes = false;
    options.confirmIfSnoozing = true;
    MakeViews();
    Select(*alarms, {0, 1});
    prompter.answers = {Answer::No};
    // With plain confirmation off only the snoozing b is asked about, and a goes without a
    // question.
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(prompter.questions,
              std::vector<std::string>{"The 'b' alarm is snoozing. Do you still want to delete it?"});
    EXPECT_EQ(Names(*alarms), (Names_{"b", "c"}));

    options.confirmIfSnoozing = false;
    Select(*alarms, {0});
    // Row 0 is now b; with both options off it goes without a question, so the count stays 1.
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(Names(*alarms), Names_{"c"});
}

TEST_F(Delete, AnAlarmShowingItsEventIsKept) {
    AddThree();
    MakeViews();
    // b now shows an event window, so Delete skips it with one message and no question.
    doc.GetAlarm(1).DoEvent(windows, {});
    Select(*alarms, {0, 1, 2});
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(Names(*alarms), Names_{"b"});
    EXPECT_EQ(MessageIds(), std::vector<int>{1510});
    EXPECT_EQ(prompter.shown[0].text,
              "Unable to delete the 'b' alarm because it is displaying an event. Dismiss the "
              "event window by clicking the Snooze or Off button. You can then try to delete "
              "it again.");
    EXPECT_EQ(prompter.questions.size(), 2u); // only for a and c
}

TEST_F(Delete, TheRowAtTheFocusedPlaceIsSelectedAfterwards) {
    AddThree();
    AddAlarm("d", "2024-05-07 12:00");
    MakeViews();
    Select(*alarms, {1});
    const int starts = timer.starts;
    alarms->ExecuteCommand(Cmd::Delete);
    // After row 1 (b) is deleted, the row that moves into that place is selected.
    EXPECT_EQ(alarms->List().SelectedRows(), QList<int>{1}); // now c
    EXPECT_EQ(alarms->AlarmAt(1)->name, "c");
    EXPECT_GT(timer.starts, starts);
    Select(*alarms, {2});
    // Deleting d from a, c, d leaves two rows.
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(alarms->List().SelectedRows(), QList<int>{1}); // the list became shorter: the last row
}

TEST_F(Delete, CutCopiesAndDeletesWithoutAsking) {
    AddThree();
    MakeViews();
    Select(*alarms, {0, 2});
    // Cut puts the selected alarms on the clipboard as text, each name in a CDATA element, and
    // deletes them with no question.
    alarms->ExecuteCommand(Cmd::Cut);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(Names(*alarms), Names_{"b"});
    const QString text = QGuiApplication::clipboard()->mimeData()->text();
    EXPECT_TRUE(text.contains("<name><![CDATA[a]]></name>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<name><![CDATA[c]]></name>"));
}

TEST_F(Delete, TheDocumentsRemoveHintDeletesWithoutAsking) {
    AddThree();
    CAlarm& done = AddAlarm("done", "2024-05-07 12:00");
    // With no events left and delete_when_inactive set, the alarm is removed through the
    // document's remove hint, which asks nothing.
    done.delete_when_inactive = true;
    done.chronos.SetDuration(DTDuration::DurationNone, 0, COleDateTime::Null());
    MakeViews(); // the first update starts the timer, which removes it
    EXPECT_EQ(Names(*alarms), (Names_{"a", "b", "c"}));
    EXPECT_EQ(doc.GetCount(), 3u);
    EXPECT_TRUE(prompter.questions.empty());
}

} // namespace
