#pragma once
// The menu texts, keyboard shortcuts and prompts of the commands: the one
// table from which the frame's actions, the tray menu and the context menus
// are made. The texts are those of the main menu; a context menu that words a
// command differently passes its own text (see ContextMenus).

#include <QKeySequence>
#include <QList>
#include <QString>

struct CommandText {
    int id;
    const char* text;      // with "&" before the mnemonic
    const char* shortcuts; // QKeySequence's portable text, "; " between several; "" for none
    bool radio;            // one of a group of marks (the view-by commands)
    bool check;            // an on/off mark (the bars, the log window, the login start)
    const char* tip;       // the status-bar prompt, "\n", the tooltip
};

// Nothing for a number that is not a command of the menus.
const CommandText* FindCommandText(int id);
QString CommandMenuText(int id);
// The first is the one a menu shows.
QList<QKeySequence> CommandShortcuts(int id);
// The status-bar prompt and the tooltip; empty when there are none.
QString CommandStatusTip(int id);
QString CommandToolTip(int id);
