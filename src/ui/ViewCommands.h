#pragma once
// The alarm commands of one list view: which it answers, when each is
// enabled and where each goes (to the editor, the finder, the transfer or the
// test windows). Commands of one view only go to the view's own fallback.

#include "CommandIds.h"
#include "TestEventWindows.h"
#include "ViewCommandTable.h"

#include <functional>
#include <vector>

class AlarmEditor;
class AlarmFinder;
class AlarmListModel;
class AlarmTransfer;
class CAlarm;
class CAlarmDoc;
class CViewAlarmsBase;
struct ViewServices;
namespace Orrin {
class MyListCtrl;
}

class ViewCommands {
public:
    struct Parts {
        CViewAlarmsBase& view;
        const ViewServices& services;
        AlarmListModel& model;
        Orrin::MyListCtrl& list;
        AlarmEditor& editor;
        AlarmFinder& finder;
        AlarmTransfer& transfer;
    };
    ViewCommands(const Parts& parts, std::function<CommandState(int)> ownQuery,
                 std::function<bool(int)> ownExecute);

    CommandState Query(int id) const { return m_commands.Query(id); }
    bool Execute(int id) const { return m_commands.Execute(id); }

private:
    void BuildCommandTable();
    CAlarmDoc& Document() const;
    std::vector<CAlarm*> SelectedAlarms() const;
    int SelectedCount() const;
    bool ExecuteEditingCommand(int id);
    CAlarm* NthTemplate(int k) const;
    void OnTest();
    void OpenMainWindow();

    CViewAlarmsBase& m_view;
    const ViewServices& m_services;
    AlarmListModel* m_model;
    Orrin::MyListCtrl* m_list;
    AlarmEditor* m_editor;
    AlarmFinder* m_finder;
    AlarmTransfer* m_transfer;
    ViewCommandTable m_commands;
    TestEventWindows m_testWindows;
};
