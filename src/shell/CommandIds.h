#pragma once
// The numbers of the program's commands, as menus, the toolbar, accelerators
// and the list views know them. They are plain ints so that a command can
// travel through QAction data and the pane seam unchanged.

namespace Cmd {

enum : int {
    // File
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FileSend = 57612,
    FileMruFirst = 57616, // the recent files: 57616 + index, ten of them
    FileMruLast = 57625,
    Pause = 32902,
    Resume = 32903,
    Hide = 32786,
    Exit = 57665,
    // Edit
    NewAlarm = 32782,
    NewAlarmUsingFirst = 32840, // 32840 + k: the k-th template in document order
    NewAlarmUsingLast = 32889,
    NewTemplate = 215,
    SetDefaultTemplate = 32900,
    NewAlarmUsingThis = 32901,
    Cut = 57635,
    Copy = 57634,
    Paste = 57637,
    Delete = 32783,
    Rename = 32789,
    Properties = 32785,
    Find = 57636,
    FindNext = 32836,
    SelectAll = 57642,
    Undo = 57643,
    Test = 32808,
    SkipEvent = 32810,
    CancelSnooze = 32809,
    // View
    ByName = 32787,
    ByOffset = 32943,
    ByDate = 32788,
    BySnooze = 32807,
    ByEvents = 32835,
    Toolbar = 59392,
    StatusBar = 59393,
    Log = 59394,
    NextPane = 214,
    // Setup
    Options = 32832,
    Workdays = 32824,
    StartAtLogin = 33000, // our own: keeps the login autostart entry
    // Help
    WebSite = 32794,
    About = 57664,
    // Tray
    Open = 32784,
};

} // namespace Cmd
