/*
 * Tests label editing in the lists: Rename opens an edit box on the selected row, and Properties
 * (the Enter key) ends the edit and commits it. Escape or a name of only spaces keeps the old
 * name. While the box is open, Delete, Cut and Paste act on its text instead of on the alarms. A
 * commit changes the name, restarts the timer that saves the document, and re-sorts the list.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class Rename : public ViewTest {
protected:
    // Selects one row, starts the rename on it and returns the list's edit box, which is null if
    // none opened.
    QLineEdit* StartRename(int row) {
        Select(*alarms, {row});
        alarms->ExecuteCommand(Cmd::Rename);
        return alarms->List().LabelEditor();
    }
};

TEST_F(Rename, EndingTheEditSetsTheNameAndSaves) {
    AddAlarm("Tea", "2024-05-07 09:00");
    AddAlarm("Walk", "2024-05-07 10:00");
    MakeViews();
    QLineEdit* editor = StartRename(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), "labelEdit");
    EXPECT_EQ(editor->text(), "Tea");
    // Rename stays off while an edit is under way.
    EXPECT_FALSE(alarms->QueryCommand(Cmd::Rename).enabled);
    editor->setText("Zebra crossing");
    // Counting timer starts shows that the commit restarted the timer.
    const int starts = timer.starts;
    alarms->ExecuteCommand(Cmd::Properties); // Enter: ends the edit, opens nothing
    EXPECT_TRUE(edited.empty());
    EXPECT_FALSE(alarms->List().IsEditingLabel());
    EXPECT_EQ(doc.GetAlarm(0).name, "Zebra crossing");
    EXPECT_GT(timer.starts, starts);
    EXPECT_FALSE(doc.IsModified()); // saved by the restart
    // The list is sorted by name, so the renamed alarm moves after "Walk".
    EXPECT_EQ(Names(*alarms), (std::vector<std::string>{"Walk", "Zebra crossing"}));
}

TEST_F(Rename, EscapeKeepsTheName) {
    AddAlarm("Tea", "2024-05-07 09:00");
    MakeViews();
    QLineEdit* editor = StartRename(0);
    ASSERT_NE(editor, nullptr);
    editor->setText("Coffee");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    EXPECT_FALSE(alarms->List().IsEditingLabel());
    EXPECT_EQ(doc.GetAlarm(0).name, "Tea");
}

// A name made only of spaces counts as no name, so the old name stays.
TEST_F(Rename, AnEmptyNameCountsAsCancelled) {
    AddAlarm("Tea", "2024-05-07 09:00");
    MakeViews();
    QLineEdit* editor = StartRename(0);
    ASSERT_NE(editor, nullptr);
    editor->setText("  ");
    alarms->ExecuteCommand(Cmd::Properties);
    EXPECT_EQ(doc.GetAlarm(0).name, "Tea");
}

TEST_F(Rename, WhileEditingTheCommandsActOnTheEditBox) {
    AddAlarm("Tea", "2024-05-07 09:00");
    MakeViews();
    QLineEdit* editor = StartRename(0);
    ASSERT_NE(editor, nullptr);
    editor->setText("Teapot");
    editor->setCursorPosition(3);
    alarms->ExecuteCommand(Cmd::Delete); // the character after the caret
    EXPECT_EQ(editor->text(), "Teaot");
    // Delete changed only the text; the alarm is still in the document.
    EXPECT_EQ(doc.GetCount(), 1u);
    editor->setSelection(0, 3);
    alarms->ExecuteCommand(Cmd::Cut);
    EXPECT_EQ(editor->text(), "ot");
    EXPECT_EQ(QApplication::clipboard()->text(), "Tea");
    EXPECT_TRUE(alarms->QueryCommand(Cmd::Paste).enabled); // text is enough while editing
    editor->setCursorPosition(2);
    alarms->ExecuteCommand(Cmd::Paste);
    EXPECT_EQ(editor->text(), "otTea");
    // Clearing the whole box still leaves the alarm and its name, because nothing has been
    // committed.
    editor->selectAll();
    alarms->ExecuteCommand(Cmd::Delete);
    EXPECT_EQ(editor->text(), "");
    EXPECT_EQ(doc.GetCount(), 1u);
    EXPECT_EQ(Names(*alarms), std::vector<std::string>{"Tea"});
}

// A refresh of the lists by the timer must keep the open edit box and the text typed into it.
TEST_F(Rename, ARefreshWhileTypingKeepsTheTyping) {
    AddTemplate("Weekly");
    MakeViews();
    Select(*templates, {0});
    templates->ExecuteCommand(Cmd::Rename);
    QLineEdit* editor = templates->List().LabelEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("Monthly");
    doc.RestartDelayer(); // the timer refreshes the lists
    EXPECT_EQ(editor->text(), "Monthly");
}

} // namespace
