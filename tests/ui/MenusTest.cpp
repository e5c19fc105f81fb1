/*
 * Tests the context menus that ContextMenus builds for a document whose alarm and template views
 * come from the ViewTest fixture. It covers the submenu of templates for a new alarm, the items
 * and default item of the alarm, template and view menus, and the View-by submenu. It also covers
 * standalone actions for the frame's menus and the table of command texts and shortcuts. Each test
 * fills the document first and then calls MakeViews before it reads any menu. Menus are compared
 * as lists of item texts, with "-" standing for a separator.
 */
#include "UiTestSupport.h"

#include "CommandTexts.h"
#include "ContextMenus.h"

#include <QMenu>

namespace {

class Menus : public ViewTest {
protected:
    // Flattens a menu to its item texts, turning each separator into "-", so that a whole menu can
    // be checked against one QStringList.
    static QStringList Texts(const QMenu& menu) {
        QStringList texts;
        for (const QAction* a : menu.actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
};

// The loop adds T60 down to T10, which is 51 templates, so T10 sits at document index 50.
TEST_F(Menus, FiftyOneTemplatesListTheFirstFiftySortedByName) {
    // Names in falling order, so that the sorted list is the reverse of the document's.
    for (int i = 0; i < 51; ++i)
        AddTemplate(QString::asprintf("T%02d", 60 - i).toStdString());
    MakeViews();
    // Only the first fifty templates in document order (T60 down to T11) are kept, and they are
    // then sorted by name. Each command is NewAlarmUsingFirst plus the template's document index:
    // T60 at index 0 gets the first command, and T11 at index 49 gets the first plus 49.
    const auto entries = ContextMenus::TemplateEntries(doc);
    ASSERT_EQ(entries.size(), 50u);
    // Numbers one to nine are written " &n" with a leading space; ten and above put the mnemonic
    // on the last digit, as in "1&0".
    EXPECT_EQ(entries.front().text, " &1 T11"); // T10 is the 51st template: left out
    EXPECT_EQ(entries.front().command, Cmd::NewAlarmUsingFirst + 49);
    EXPECT_EQ(entries[9].text, "1&0 T20");
    EXPECT_EQ(entries.back().text, "5&0 T60");
    EXPECT_EQ(entries.back().command, Cmd::NewAlarmUsingFirst);

    // Triggering the first item, T11, adds an alarm named after it: the count goes from 51 to 52,
    // and the new entry is at index 51.
    QMenu popup;
    ContextMenus::FillNewAlarmUsing(popup, doc, *alarms);
    EXPECT_EQ(popup.actions().size(), 50);
    EXPECT_TRUE(popup.actions().front()->isEnabled());
    popup.actions().front()->trigger();
    EXPECT_EQ(doc.GetCount(), 52u);
    EXPECT_EQ(doc.GetAlarm(51).name, "T11");
}

// With no templates, the submenu holds one disabled "Template File" item. The submenu's own entry
// is disabled as well, which is why it is added to a parent menu first.
TEST_F(Menus, WithoutTemplatesTheSubmenuIsDisabled) {
    MakeViews();
    QMenu parent;
    QMenu* popup = parent.addMenu("New Alarm &Using");
    ContextMenus::FillNewAlarmUsing(*popup, doc, *alarms);
    EXPECT_EQ(Texts(*popup), QStringList{"Template File"});
    EXPECT_FALSE(popup->actions().front()->isEnabled());
    EXPECT_FALSE(popup->menuAction()->isEnabled());
}

// An ampersand in a name is doubled so that the menu shows it as typed rather than reading it as a
// mnemonic.
TEST_F(Menus, AmpersandsInNamesAreShownAsTheyAre) {
    AddTemplate("Tea & cake");
    MakeViews();
    EXPECT_EQ(ContextMenus::TemplateEntries(doc).front().text, " &1 Tea && cake");
}

// Build takes the menu id, the command to make the default item, the view and the document. The
// default item is found through the command id held in its data and is drawn bold.
TEST_F(Menus, ContextMenusAndTheirDefaultItems) {
    AddAlarm("a", "2024-05-07 09:00");
    AddTemplate("t");
    MakeViews();
    Select(*alarms, {0});
    QMenu alarmMenu;
    ContextMenus::Build(alarmMenu, Menu::Alarm, Cmd::Properties, *alarms, &doc);
    EXPECT_EQ(Texts(alarmMenu),
              (QStringList{"Te&st", "S&kip Event", "Cancel Snoo&ze", "-", "New Alarm &Using This", "-",
                           "Cu&t", "&Copy", "&Paste", "-", "&Delete", "Rena&me", "-", "P&roperties"}));
    ASSERT_NE(alarmMenu.defaultAction(), nullptr);
    EXPECT_EQ(alarmMenu.defaultAction()->data().toInt(), Cmd::Properties);
    EXPECT_TRUE(alarmMenu.defaultAction()->font().bold());
    EXPECT_FALSE(alarmMenu.actions()[2]->isEnabled()); // not snoozing

    QMenu templateMenu;
    ContextMenus::Build(templateMenu, Menu::Template, Cmd::Properties, *templates, &doc);
    EXPECT_EQ(Texts(templateMenu),
              (QStringList{"Te&st", "-", "New Alarm &Using This", "Set as Defau&lt Template", "-", "Cu&t",
                           "&Copy", "&Paste", "-", "&Delete", "Rena&me", "-", "P&roperties"}));

    QMenu viewMenu;
    ContextMenus::Build(viewMenu, Menu::View, Cmd::NewTemplate, *templates, &doc);
    EXPECT_EQ(Texts(viewMenu), (QStringList{"&New Alarm...", "New Alarm &Using", "-", "New &Template...", "-",
                                            "&View", "-", "&Hide"}));
    EXPECT_EQ(viewMenu.defaultAction()->data().toInt(), Cmd::NewTemplate);
    EXPECT_FALSE(viewMenu.actions().back()->isEnabled()); // Hide is the frame's
    // The View item at index 5 carries the View-by submenu.
    QMenu* viewBy = viewMenu.actions()[5]->menu();
    ASSERT_NE(viewBy, nullptr);
    EXPECT_EQ(Texts(*viewBy), (QStringList{"by &Name", "by &Date", "by Snoo&ze", "by E&vents"}));
}

// The View-by items are radio items. After ByDate, the Date item is checked and Name is not, and
// triggering the Events item reaches the view and changes the model's sort column.
TEST_F(Menus, TheViewBySubmenuMarksTheSortColumn) {
    MakeViews();
    alarms->ExecuteCommand(Cmd::ByDate);
    QMenu viewMenu;
    ContextMenus::Build(viewMenu, Menu::View, Cmd::NewAlarm, *alarms, &doc);
    QMenu* viewBy = viewMenu.actions()[5]->menu();
    EXPECT_FALSE(viewBy->actions()[0]->isChecked());
    EXPECT_TRUE(viewBy->actions()[1]->isChecked());
    viewBy->actions()[3]->trigger();
    EXPECT_EQ(alarms->Model().SortColumn(), AlarmColumns::Events);
}

// MakeCommandAction builds an action owned by the given QObject, with the command's text and
// shortcut. Its state is set when it is made and refreshed by UpdateCommandAction: Delete is off
// with nothing selected, and on after a selection followed by an update.
TEST_F(Menus, ActionsForTheFramesMenus) {
    AddAlarm("a", "2024-05-07 09:00");
    MakeViews();
    QObject owner;
    QAction* del = ContextMenus::MakeCommandAction(Cmd::Delete, *alarms, &owner);
    QAction* byDate = ContextMenus::MakeCommandAction(Cmd::ByDate, *alarms, &owner);
    EXPECT_EQ(del->text(), "&Delete");
    EXPECT_EQ(del->shortcut(), QKeySequence(QKeySequence::Delete));
    EXPECT_FALSE(del->isEnabled());
    EXPECT_TRUE(byDate->isCheckable());
    EXPECT_FALSE(byDate->isChecked());
    Select(*alarms, {0});
    ContextMenus::UpdateCommandAction(*del, *alarms);
    EXPECT_TRUE(del->isEnabled());
    // Triggering runs the command on the view, and the next update reads the checked mark back.
    byDate->trigger();
    ContextMenus::UpdateCommandAction(*byDate, *alarms);
    EXPECT_TRUE(byDate->isChecked());
    // Delete acts on the selected alarm, leaving the document empty.
    del->trigger();
    EXPECT_EQ(doc.GetCount(), 0u);
}

// A command may have several shortcuts, kept in order. FindCommandText returns null for an unknown
// id, and its radio flag is set for the View-by commands.
TEST_F(Menus, CommandTextsAndShortcuts) {
    EXPECT_EQ(CommandMenuText(Cmd::FindNext), "Find Ne&xt");
    EXPECT_EQ(CommandShortcuts(Cmd::FindNext), QList<QKeySequence>{QKeySequence(Qt::Key_F3)});
    EXPECT_EQ(CommandShortcuts(Cmd::Copy), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C),
                                                                QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
    EXPECT_TRUE(FindCommandText(Cmd::ByDate)->radio);
    EXPECT_EQ(FindCommandText(12345), nullptr);
}

} // namespace
