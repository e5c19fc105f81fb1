#pragma once
// Editing the alarms of one list: the property sheet for new and existing
// alarms, renaming in place, and deleting with the user's confirmation.

#include "CAlarm.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AlarmListModel;
class CAlarmDoc;
class QWidget;
struct ViewOptions;
struct ViewServices;
namespace Orrin {
class MyListCtrl;
}

class AlarmEditor {
public:
    // sheetParent: the parent of the property sheet; showMessage: tells the user a message by number.
    AlarmEditor(const ViewServices& services, AlarmListModel& model, Orrin::MyListCtrl& list,
                QWidget& sheetParent, std::function<void(int id, const QString& text)> showMessage);

    void EditAlarm(CAlarm& alarm);
    // Adds the alarm to the document when the user pressed OK.
    void EditNewAlarm(std::unique_ptr<CAlarm> alarm);
    // The end of an edit of the name in place.
    void OnRename(CAlarm& alarm, const QString& name);
    // The one delete path: asks when ask is set and the options say so.
    void DeleteAlarms(const std::vector<CAlarm*>& alarms, bool ask);
    // Removes one row the document asked to remove, without asking.
    void RemoveAlarm(CAlarm* alarm);

private:
    enum class Outcome { Deleted, Kept, Cancelled };
    Outcome DeleteAlarmRow(CAlarm* alarm, bool ask, bool& askRest);
    CAlarmDoc& Document() const;
    ViewOptions Options() const;
    void ScrollToAlarm(const CAlarm& alarm);
    void ShowMessage(int id, const QString& text) { m_showMessage(id, text); }

    const ViewServices& m_services;
    AlarmListModel* m_model;
    Orrin::MyListCtrl* m_list;
    QWidget* m_sheetParent;
    std::function<void(int, const QString&)> m_showMessage;
};
