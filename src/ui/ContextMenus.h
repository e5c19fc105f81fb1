#pragma once
// The context menus of the alarm lists (a row of an alarm, a row of a
// template, the empty area of a list) and the "New Alarm Using" submenu that
// lists the templates. Each item asks the command target whether it is
// enabled or marked and runs its command there; the frame passes a target
// that routes to the active view and then to itself.

#include "CommandIds.h"

#include <QString>

#include <vector>

class CAlarmDoc;
class QAction;
class QMenu;
class QObject;
class QPoint;
class QWidget;

namespace ContextMenus {

struct TemplateEntry {
    int command;  // 32840 + the template's index among the templates in document order
    QString text; // " &1 Name" ... "5&0 Name"
};
// The first 50 templates in document order, sorted by name, numbered from 1.
std::vector<TemplateEntry> TemplateEntries(const CAlarmDoc& doc);
// Fills the popup again (call it whenever the popup opens): the templates, or
// one disabled "Template File" item when there are none, in which case the
// popup's own entry in its parent menu is disabled too.
void FillNewAlarmUsing(QMenu& popup, const CAlarmDoc& doc, ICommandTarget& target);

// An action of the frame's menus and toolbar: the main menu's text, the
// shortcuts, the command number as data; triggering runs the command on target.
QAction* MakeCommandAction(int id, ICommandTarget& target, QObject* parent);
// Enabled (and marked) as the target says; call it when a menu opens.
void UpdateCommandAction(QAction& action, ICommandTarget& target);

// Fills an empty menu with the items of menu 134, 196, 192 or 195 (the
// message editor's); the default command's item is shown in bold. doc may be
// null (no template list then).
void Build(QMenu& menu, int menuId, int defaultCommand, ICommandTarget& target, const CAlarmDoc* doc);
// Builds the menu and runs it at the point.
void Popup(int menuId, int defaultCommand, ICommandTarget& target, const CAlarmDoc* doc,
           const QPoint& globalPos, QWidget* parent);

} // namespace ContextMenus
