#pragma once
// The numbers of the program's commands and menus, and the interface through
// which the frame asks a view (or itself) about a command and runs it. The
// frame builds one QAction per command, asks the active view first, then
// itself, then the application. The numbers are plain ints so that a command
// travels through QAction data unchanged.

namespace Cmd {

enum ECommand : int {
    NextPane = 214,
    NewTemplate = 215,
    NewAlarm = 32782,
    Delete = 32783,
    Open = 32784,
    Properties = 32785,
    Hide = 32786,
    ByName = 32787,
    ByDate = 32788,
    Rename = 32789,
    WebSite = 32794,
    BySnooze = 32807,
    Test = 32808,
    CancelSnooze = 32809,
    SkipEvent = 32810,
    Workdays = 32824,
    Options = 32832,
    ByEvents = 32835,
    FindNext = 32836,
    NewAlarmUsingFirst = 32840, // the k-th template in document order is 32840 + k
    NewAlarmUsingLast = 32889,
    SetDefaultTemplate = 32900,
    NewAlarmUsingThis = 32901,
    Pause = 32902,
    Resume = 32903,
    ByOffset = 32943,
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FileSend = 57612,
    RecentFile = 57616, // the recent files: 57616 + index, ten of them
    RecentFileLast = 57625,
    Clear = 57632, // the message editor's Delete
    Copy = 57634,
    Cut = 57635,
    Find = 57636,
    Paste = 57637,
    SelectAll = 57642,
    Undo = 57643,
    Redo = 57644,
    About = 57664,
    Exit = 57665,
    Toolbar = 59392,
    StatusBar = 59393,
    Log = 59394,
    StartAtLogin = 33000, // our own: keeps the login autostart entry
};

constexpr int kMaxTemplatesInMenu = NewAlarmUsingLast - NewAlarmUsingFirst + 1; // 50

constexpr bool IsNewAlarmUsing(int id) {
    return id >= NewAlarmUsingFirst && id <= NewAlarmUsingLast;
}

} // namespace Cmd

namespace Menu {
enum EMenu : int { Main = 128, Alarm = 134, Tray = 191, View = 192, Rtf = 195, Template = 196 };
} // namespace Menu

struct CommandState {
    bool handled = false; // false: someone else (the frame) answers this command
    bool enabled = false;
    bool checked = false; // a check or radio mark
};

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    virtual CommandState QueryCommand(int id) = 0;
    // False when this target does not handle the command.
    virtual bool ExecuteCommand(int id) = 0;
};
