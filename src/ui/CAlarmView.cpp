/*
 * Shows every alarm that is not a template and adds this view's own commands to those of
 * CViewAlarmsBase. Sort commands are looked up in kViewBy, which ties each one to a column. The
 * other commands, skipping an event and cancelling a snooze, act on the selected alarms, mark the
 * document modified and restart its delayer.
 */
#include "CAlarmView.h"

#include "AlarmListModel.h"
#include "CAlarmDoc.h"
#include "MyListCtrl.h"
#include "MyLog.h"

namespace {

struct ViewBy {
    int command;
    int column;
};
// Gives each sort command its column. FindViewBy returns null for any command not in this table,
// so it falls through to the switch statements.
constexpr ViewBy kViewBy[] = {
    {Cmd::ByName, AlarmColumns::Name},     {Cmd::ByOffset, AlarmColumns::OffsetDate},
    {Cmd::ByDate, AlarmColumns::Date},     {Cmd::BySnooze, AlarmColumns::SnoozeDate},
    {Cmd::ByEvents, AlarmColumns::Events},
};

const ViewBy* FindViewBy(int command) {
    for (const ViewBy& v : kViewBy)
        if (v.command == command) return &v;
    return nullptr;
}

} // namespace

CAlarmView::CAlarmView(const ViewServices& services, QWidget* parent)
    : CViewAlarmsBase(services, AlarmColumns::kCount, parent) {
    setObjectName(QStringLiteral("alarmView"));
    List().setObjectName(QStringLiteral("alarmList"));
    List().setAccessibleName(QObject::tr("Alarms"));
    // Names are what the user reads first: they get the room the other columns leave.
    List().SetFillColumn(AlarmColumns::Name);
}

bool CAlarmView::IsAlarmShown(const CAlarm& alarm) const {
    return !alarm.is_template;
}

void CAlarmView::OnInitialUpdate() {
    CViewAlarmsBase::OnInitialUpdate();
    Brask::LogPrintf("CAlarmView::OnInitialUpdate");
    // A new document replaces the old one: the old timer goes first.
    if (AlreadyInitialised()) Document().StopDelayer();
    FillView();
    List().FitFillColumnToContents();
    Document().StartDelayer();
}

CommandState CAlarmView::QueryOwnCommand(int id) {
    // The third value is true only for the command whose column is the current sort column.
    if (const ViewBy* by = FindViewBy(id)) return {true, true, Model().SortColumn() == by->column};
    const std::vector<CAlarm*> selected = SelectedAlarms();
    switch (id) {
    case Cmd::SkipEvent: {
        const bool any = std::any_of(selected.begin(), selected.end(),
                                     [](const CAlarm* a) { return a->chronos.Repeats(); });
        return {true, any, false};
    }
    case Cmd::CancelSnooze:
        return {true, selected.size() == 1 && selected.front()->chronos.IsSnoozing(), false};
    default:
        return {};
    }
}

bool CAlarmView::ExecuteOwnCommand(int id) {
    if (const ViewBy* by = FindViewBy(id)) {
        // Always the other direction, so the same command twice reverses the order.
        List().SortBy(by->column, !Model().SortAscending());
        return true;
    }
    switch (id) {
    case Cmd::SkipEvent:
        OnSkipEvent();
        return true;
    case Cmd::CancelSnooze:
        OnCancelSnooze();
        return true;
    default:
        return false;
    }
}

void CAlarmView::OnSkipEvent() {
    Brask::LogInOut scope("CAlarmView::OnAlarmSkipEvent");
    for (CAlarm* alarm : SelectedAlarms())
        if (alarm->chronos.Repeats()) alarm->chronos.SkipEvent();
    Document().SetModifiedFlag();
    Document().RestartDelayer();
    List().scrollTo(List().currentIndex());
}

void CAlarmView::OnCancelSnooze() {
    // Takes the first selected alarm, relying on the query to enable this command only when
    // exactly one selected alarm is snoozing.
    CAlarm* alarm = SelectedAlarms().front();
    alarm->chronos.CancelSnooze();
    Document().SetModifiedFlag();
    Brask::LogPrintf("CAlarmView::OnAlarmCancelSnooze: RestartDelayer()");
    Document().RestartDelayer();
    ScrollToAlarm(*alarm);
}
