#include "CommandTexts.h"

#include "CommandIds.h"

#include <iterator>

namespace {

// Menu 128 and the accelerator table. Enter and Alt+Enter both open the properties.
constexpr CommandText kCommands[] = {
    {Cmd::FileNew, "&New", "Ctrl+N", false},
    {Cmd::FileOpen, "&Open...", "Ctrl+O", false},
    {Cmd::FileSave, "&Save", "Ctrl+S", false},
    {Cmd::FileSaveAs, "Save &As...", "", false},
    {Cmd::FileSend, "Sen&d...", "", false},
    {Cmd::RecentFile, "Recent File", "", false},
    {Cmd::Pause, "&Pause", "", false},
    {Cmd::Resume, "&Resume", "", false},
    {Cmd::Hide, "&Hide", "", false},
    {Cmd::Exit, "E&xit", "", false},
    {Cmd::NewAlarm, "&New Alarm...", "F9", false},
    {Cmd::NewAlarmUsingFirst, "Template File", "", false},
    {Cmd::NewTemplate, "New T&emplate...", "", false},
    {Cmd::SetDefaultTemplate, "Set Defau&lt Template", "", false},
    {Cmd::Cut, "Cu&t", "Ctrl+X; Shift+Del", false},
    {Cmd::Copy, "&Copy", "Ctrl+C; Ctrl+Ins", false},
    {Cmd::Paste, "&Paste", "Ctrl+V; Shift+Ins", false},
    {Cmd::Delete, "&Delete", "Del", false},
    {Cmd::Rename, "Rena&me", "F2", false},
    {Cmd::Properties, "P&roperties", "Alt+Return; Return; Enter", false},
    {Cmd::Find, "&Find...", "Ctrl+F", false},
    {Cmd::FindNext, "Find Ne&xt", "F3", false},
    {Cmd::SelectAll, "Select &All", "Ctrl+A", false},
    {Cmd::Undo, "&Undo", "Ctrl+Z", false},
    {Cmd::Test, "Te&st", "Ctrl+T", false},
    {Cmd::SkipEvent, "S&kip Event", "Ctrl+K", false},
    {Cmd::CancelSnooze, "Cancel Snoo&ze", "", false},
    {Cmd::NewAlarmUsingThis, "New Alarm &Using This", "", false},
    {Cmd::ByName, "by &Name", "", true},
    {Cmd::ByOffset, "by &Offset", "", true},
    {Cmd::ByDate, "by &Date", "", true},
    {Cmd::BySnooze, "by Snoo&ze", "", true},
    {Cmd::ByEvents, "by E&vents", "", true},
    {Cmd::Toolbar, "&Toolbar", "", false},
    {Cmd::StatusBar, "&Status Bar", "", false},
    {Cmd::Log, "&Log", "", false},
    {Cmd::NextPane, "Next &Pane", "F6", false},
    {Cmd::Options, "&Options", "", false},
    {Cmd::Workdays, "&Workdays", "", false},
    {Cmd::WebSite, "&Kestrune Web Site", "F1", false},
    {Cmd::About, "&About Belvane", "", false},
    {Cmd::Open, "&Open", "", false},
};

} // namespace

const CommandText* FindCommandText(int id) {
    for (const CommandText& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

QString CommandMenuText(int id) {
    const CommandText* c = FindCommandText(id);
    return c ? QString::fromUtf8(c->text) : QString();
}

QList<QKeySequence> CommandShortcuts(int id) {
    const CommandText* c = FindCommandText(id);
    if (!c || !*c->shortcuts) return {};
    return QKeySequence::listFromString(QString::fromLatin1(c->shortcuts), QKeySequence::PortableText);
}
