/*
 * Keeps one table row per command, searched by number, and derives each action's texts from it:
 * the menu text as stored, the shortcuts parsed from portable text, and the status prompt and
 * tooltip split at the tip's first newline. A range such as the recent files or the templates has
 * a single row under its first number, so the other numbers of the range find nothing. Redo and
 * Clear have no row, and the message editor's menu supplies their texts. An unknown number yields
 * empty texts and no shortcuts.
 */
#include "CommandTexts.h"

#include "CommandIds.h"

namespace {

// Menu 128 and the accelerator table. Enter and Alt+Enter both open the properties.
constexpr CommandText kCommands[] = {
    {Cmd::FileNew, "&New", "Ctrl+N", false, false, "Create a new alarm file\nNew File"},
    {Cmd::FileOpen, "&Open...", "Ctrl+O", false, false, "Open an existing alarm file\nOpen"},
    {Cmd::FileSave, "&Save", "Ctrl+S", false, false, "Save the alarm file\nSave"},
    {Cmd::FileSaveAs, "Save &As...", "", false, false, "Save the alarm file under a new name\nSave As"},
    {Cmd::FileSend, "Sen&d...", "", false, false, "Send the alarm file as an e-mail attachment\nSend"},
    {Cmd::RecentFile, "Recent File", "", false, false, "Open this alarm file\nRecent File"},
    {Cmd::Pause, "&Pause", "", false, false, "Stop checking for alarm events\nPause"},
    {Cmd::Resume, "&Resume", "", false, false, "Check for alarm events again\nResume"},
    {Cmd::Hide, "&Hide", "Alt+F4", false, false,
     "Hide the window; Belvane stays in the notification area\nHide"},
    {Cmd::Exit, "E&xit", "", false, false, "Close the alarm file and end Belvane\nExit"},
    {Cmd::NewAlarm, "&New Alarm...", "F9", false, false, "Create a new alarm\nNew Alarm"},
    {Cmd::NewAlarmUsingFirst, "Template File", "", false, false, "Create a new alarm from this template"},
    {Cmd::NewTemplate, "New T&emplate...", "", false, false, "Create a new template\nNew Template"},
    {Cmd::SetDefaultTemplate, "Set Defau&lt Template", "", false, false,
     "Make the selected template the one new alarms start from\nSet Default Template"},
    {Cmd::Cut, "Cu&t", "Ctrl+X; Shift+Del", false, false, "Move the selected alarms to the clipboard\nCut"},
    {Cmd::Copy, "&Copy", "Ctrl+C; Ctrl+Ins", false, false, "Copy the selected alarms to the clipboard\nCopy"},
    {Cmd::Paste, "&Paste", "Ctrl+V; Shift+Ins", false, false, "Add the alarms on the clipboard\nPaste"},
    {Cmd::Delete, "&Delete", "Del", false, false, "Delete the selected alarms\nDelete"},
    {Cmd::Rename, "Rena&me", "F2", false, false, "Rename the selected alarm\nRename"},
    {Cmd::Properties, "P&roperties", "Alt+Return; Return; Enter", false, false,
     "Edit the selected alarm\nProperties"},
    {Cmd::Find, "&Find...", "Ctrl+F", false, false, "Find an alarm by its name or message\nFind"},
    {Cmd::FindNext, "Find Ne&xt", "F3", false, false, "Find the next alarm with the same text\nFind Next"},
    {Cmd::SelectAll, "Select &All", "Ctrl+A", false, false, "Select every alarm in the list\nSelect All"},
    {Cmd::Undo, "&Undo", "Ctrl+Z", false, false, "Undo\nUndo"},
    {Cmd::Test, "Te&st", "Ctrl+T", false, false, "Show the selected alarm's event now, as a test\nTest"},
    {Cmd::SkipEvent, "S&kip Event", "Ctrl+K", false, false,
     "Skip the next event of the selected alarms\nSkip Event"},
    {Cmd::CancelSnooze, "Cancel Snoo&ze", "", false, false,
     "Stop the snooze of the selected alarm\nCancel Snooze"},
    {Cmd::NewAlarmUsingThis, "New Alarm &Using This", "", false, false,
     "Create a new alarm from the selected one\nNew Alarm Using This"},
    {Cmd::ByName, "by &Name", "", true, false, "Sort the alarms by name\nSort by Name"},
    {Cmd::ByOffset, "by &Offset", "", true, false,
     "Sort the alarms by the time of their next event\nSort by Offset"},
    {Cmd::ByDate, "by &Date", "", true, false, "Sort the alarms by their date\nSort by Date"},
    {Cmd::BySnooze, "by Snoo&ze", "", true, false, "Sort the alarms by snooze time\nSort by Snooze"},
    {Cmd::ByEvents, "by E&vents", "", true, false,
     "Sort the alarms by the events they have left\nSort by Events"},
    {Cmd::Toolbar, "&Toolbar", "", false, true, "Show or hide the toolbar\nToggle Toolbar"},
    {Cmd::StatusBar, "&Status Bar", "", false, true, "Show or hide the status bar\nToggle Status Bar"},
    {Cmd::Log, "&Log", "", false, true, "Show or hide the log of event problems\nLog"},
    {Cmd::NextPane, "Next &Pane", "F6", false, false, "Move to the other list\nNext Pane"},
    {Cmd::Options, "&Options", "", false, false, "Change Belvane's options\nOptions"},
    {Cmd::Workdays, "&Workdays", "", false, false, "Choose your work weekdays and days off\nWorkdays"},
    {Cmd::StartAtLogin, "Start Belvane When I &Log In", "", false, true,
     "Start Belvane in the notification area when you log in\nStart at Log-in"},
    {Cmd::WebSite, "&Kestrune Web Site", "F1", false, false,
     "Open the Kestrune web site in your browser\nWeb Site"},
    {Cmd::About, "&About Belvane", "", false, false, "Show the program's version and maker\nAbout"},
    {Cmd::Open, "&Open", "", false, false, "Show the Belvane window\nOpen"},
};

// For "Undo\nUndo" both parts are "Undo". A tip without a newline gives split -1, and left(-1)
// returns the whole text as the prompt, while the tooltip is empty.
QString TipPart(int id, bool tooltip) {
    const CommandText* c = FindCommandText(id);
    // An unknown command has neither prompt nor tooltip.
    if (!c) return {};
    const QString tip = QString::fromUtf8(c->tip);
    const qsizetype split = tip.indexOf(QLatin1Char('\n'));
    if (!tooltip) return tip.left(split);
    // split + 1 skips the newline itself.
    return split < 0 ? QString() : tip.mid(split + 1);
}

} // namespace

const CommandText* FindCommandText(int id) {
    // A linear search in which the first row with the number wins.
    for (const CommandText& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

QString CommandMenuText(int id) {
    const CommandText* c = FindCommandText(id);
    // The text keeps its "&", so a menu underlines the mnemonic.
    return c ? QString::fromUtf8(c->text) : QString();
}

QList<QKeySequence> CommandShortcuts(int id) {
    const CommandText* c = FindCommandText(id);
    // An empty shortcut string returns no list rather than parsing "".
    if (!c || !*c->shortcuts) return {};
    // The "; " separator splits "Ctrl+X; Shift+Del" into two sequences, with Ctrl+X first, which
    // is the one a menu shows.
    return QKeySequence::listFromString(QString::fromLatin1(c->shortcuts), QKeySequence::PortableText);
}

QString CommandStatusTip(int id) {
    // The part before the newline.
    return TipPart(id, false);
}

QString CommandToolTip(int id) {
    // The part after the newline, empty when there is none.
    return TipPart(id, true);
}
