#pragma once
// The list of templates: one column of names in name order, without a
// header; the column always fills the view and nothing of it is stored.

#include "CViewAlarmsBase.h"

class CViewTemplates final : public CViewAlarmsBase {
    Q_OBJECT
public:
    explicit CViewTemplates(const ViewServices& services, QWidget* parent = nullptr);

    bool IsAlarmShown(const CAlarm& alarm) const override;
    void OnInitialUpdate() override;

protected:
    int BackgroundCommand() const override { return Cmd::NewTemplate; }
    int LegacyViewIndex() const override { return 0; }
    QString SettingsGroup() const override { return {}; }
    CommandState QueryOwnCommand(int id) override;
    bool ExecuteOwnCommand(int id) override;
};
