#pragma once
// The menu texts and keyboard shortcuts of the commands, for the frame's
// QActions. The texts are those of the main menu; a context menu that words a
// command differently passes its own text (see ContextMenus).

#include <QKeySequence>
#include <QList>
#include <QString>

struct CommandText {
    int id;
    const char* text;      // with "&" before the mnemonic
    const char* shortcuts; // QKeySequence's portable text, "; " between several; "" for none
    bool radio;            // one of a group of marks (the view-by commands)
};

// Nothing for a number that is not a command of the menus.
const CommandText* FindCommandText(int id);
QString CommandMenuText(int id);
// The first is the one a menu shows.
QList<QKeySequence> CommandShortcuts(int id);
