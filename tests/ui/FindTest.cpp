/*
 * Tests the alarm view's find: FindNext over the rows in name order, with wrapping, match case and
 * direction, a search held within several selected rows, the message when nothing matches, and the
 * find dialog. AddFour builds four alarms where "tea" appears in two cases and once only in a
 * message, and Found reads the focused row that FindNext moves to.
 */
#include "UiTestSupport.h"

#include "CFindDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Find : public ViewTest {
protected:
    // Rows in name order: 0 "a tea", 1 "b walk", 2 "c Tea time", 3 "d post" (message "tea bags").
    void AddFour() {
        AddAlarm("a tea", "2024-05-07 09:00");
        AddAlarm("b walk", "2024-05-07 10:00");
        AddAlarm("c Tea time", "2024-05-07 11:00");
        // Row 3's only match is in its message, so the search covers message text as well as
        // names.
        CAlarm& d = AddAlarm("d post", "2024-05-07 12:00");
        d.message = "Buy tea bags";
        MakeViews();
    }
    int Found() const { return alarms->List().FocusedRow(); }
};

TEST_F(Find, FindNextWrapsRoundTheList) {
    AddFour();
    // Forward and case-blind from row 1: 2, 3, then a wrap to 0, then 2 and 3 again; row 1 "b
    // walk" never matches.
    alarms->SetFindState("tea", false, true);
    Select(*alarms, {1});
    std::vector<int> found;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(alarms->FindNext());
        found.push_back(Found());
    }
    EXPECT_EQ(found, (std::vector<int>{2, 3, 0, 2, 3}));
    // The selection follows the found row, so only row 3 stays selected.
    EXPECT_EQ(alarms->List().SelectedRows(), QList<int>{3});
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(Find, MatchCaseAndDirection) {
    AddFour();
    // Case-sensitive and backward from row 3: "tea bags" and "a tea" fail the case, so only row 2
    // "c Tea time" matches.
    alarms->SetFindState("Tea", true, false);
    Select(*alarms, {3});
    EXPECT_TRUE(alarms->FindNext());
    EXPECT_EQ(Found(), 2);
    EXPECT_TRUE(alarms->FindNext()); // the only match: found again
    EXPECT_EQ(Found(), 2);
}

TEST_F(Find, TheFirstSearchIncludesTheRowBeforeTheFocus) {
    AddFour();
    alarms->SetFindState("walk", false, true);
    // Only row 1 holds "walk"; a forward search that starts with the focus on row 2 still reaches
    // it.
    Select(*alarms, {2});
    EXPECT_TRUE(alarms->FindNext());
    EXPECT_EQ(Found(), 1);
}

TEST_F(Find, NothingFound) {
    AddFour();
    alarms->SetFindState("coffee", false, true);
    EXPECT_FALSE(alarms->FindNext());
    // A failed search shows exactly one message to the user.
    EXPECT_EQ(MessageIds(), std::vector<int>{1450});
    EXPECT_EQ(prompter.shown[0].text, "Cannot find the specified text.");
}

TEST_F(Find, SeveralSelectedRowsLimitTheSearchAndStaySelected) {
    AddFour();
    alarms->SetFindState("tea", false, true);
    // With two rows selected the search stays inside them, and the selection is not changed.
    Select(*alarms, {1, 2}); // rows 1 and 2
    EXPECT_TRUE(alarms->FindNext());
    EXPECT_EQ(Found(), 2);
    EXPECT_EQ(alarms->List().SelectedRows(), (QList<int>{1, 2}));
    EXPECT_TRUE(alarms->FindNext()); // row 3 lies outside: back to 2
    EXPECT_EQ(Found(), 2);
}

TEST_F(Find, TheDialogSearchesAndIsForgottenWhenClosed) {
    AddFour();
    alarms->ExecuteCommand(Cmd::Find);
    CFindDialog* dialog = alarms->FindDialog();
    ASSERT_NE(dialog, nullptr);
    auto* text = dialog->findChild<QLineEdit*>("findText");
    auto* next = dialog->findChild<QPushButton*>("findNextButton");
    ASSERT_TRUE(text && next);
    // Find Next stays disabled until there is text to find.
    EXPECT_FALSE(next->isEnabled());
    text->setText("post");
    dialog->findChild<QCheckBox*>("matchCase")->setChecked(true);
    next->click();
    EXPECT_EQ(Found(), 3);
    EXPECT_EQ(alarms->FindText(), "post");
    alarms->ExecuteCommand(Cmd::Find); // shows the same dialog
    EXPECT_EQ(alarms->FindDialog(), dialog);
    // Closing the dialog drops the view's pointer to it, but the find text stays, so the Find Next
    // command is still enabled.
    dialog->reject();
    EXPECT_EQ(alarms->FindDialog(), nullptr);
    EXPECT_TRUE(alarms->QueryCommand(Cmd::FindNext).enabled);
}

} // namespace
