#pragma once
// The list of ordinary alarms with their next events, in eight columns the
// user can sort, resize and reorder; the layout is kept in the settings
// group "ViewAlarms". Its first update starts the document's event timer.

#include "CViewAlarmsBase.h"

class CAlarmView final : public CViewAlarmsBase {
    Q_OBJECT
public:
    explicit CAlarmView(const ViewServices& services, QWidget* parent = nullptr);

    bool IsAlarmShown(const CAlarm& alarm) const override;
    void OnInitialUpdate() override;

protected:
    int BackgroundCommand() const override { return Cmd::NewAlarm; }
    int LegacyViewIndex() const override { return 1; }
    QString SettingsGroup() const override { return QStringLiteral("ViewAlarms"); }
    CommandState QueryOwnCommand(int id) override;
    bool ExecuteOwnCommand(int id) override;

private:
    void OnSkipEvent();
    void OnCancelSnooze();
};
