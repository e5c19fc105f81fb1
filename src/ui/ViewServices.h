#pragma once
// What the list views need of the program around them, handed in by the
// frame when it creates them. Everything the user must answer goes through
// the prompter, so tests answer it in advance.

#include "Prompter.h"
#include "UserMessages.h"

#include <QFont>
#include <QLocale>

#include <functional>
#include <optional>

class CAlarm;
class CAlarmDoc;
class IEventWindowFactory;
class QPoint;
class QWidget;
namespace Orrin {
class IListLayoutStore;
}

// The options the views read, as plain values.
struct ViewOptions {
    bool confirmDeletes = true;
    bool confirmIfSnoozing = true;
    bool messageBoxBeep = true;
    bool useShortDateFormat = false;
    std::optional<QFont> listFont; // none: the system's font for item views
    QLocale locale = QLocale(); // the system's, unless the program set a default
};

// Runs the alarm's property sheet with the given parent; true when the user
// pressed OK and the values were stored into the alarm.
using EditPropertiesHook = std::function<bool(CAlarm& alarm, QWidget* parent)>;
// Pops up context menu menuId (Menu::Alarm, ::Template or ::View) with its
// default command in bold, for the given view.
class CViewAlarmsBase;
using ContextMenuHook =
    std::function<void(CViewAlarmsBase& view, int menuId, int defaultCommand, const QPoint& globalPos)>;

struct ViewServices {
    CAlarmDoc* doc = nullptr;
    // Messages and questions (the several-alarms question: Yes, Yes to All, No, Cancel).
    Orrin::IPrompter* prompter = nullptr;
    // Where the alarm view keeps its column layout (the settings store); none: not kept.
    Orrin::IListLayoutStore* settings = nullptr;
    // Opens test event windows; without it Test is disabled.
    IEventWindowFactory* windows = nullptr;
    // Read at set-up and whenever the display settings change.
    std::function<ViewOptions()> options;
    // The property sheet; without it the new-alarm commands and Properties are disabled.
    EditPropertiesHook editProperties;
    // Without it the view pops up its own menus (ContextMenus), for its own commands.
    ContextMenuHook contextMenu;
};
