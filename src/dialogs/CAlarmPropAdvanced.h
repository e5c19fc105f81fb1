#pragma once
// The Advanced page: the weekdays, weeks of the month and months an event
// may fall on, the workday rule, and the time of day events are limited to.

#include "AlarmPropPage.h"
#include "DTOffset.h"
#include "EnumCombo.h"

#include <QCheckBox>

#include <array>
#include <memory>

namespace Ui {
class CAlarmPropAdvanced;
}

class CAlarmPropAdvanced final : public AlarmPropPage {
    Q_OBJECT
public:
    explicit CAlarmPropAdvanced(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropAdvanced() override;

    SheetPage Page() const override { return SheetPage::Advanced; }
    QString Title() const override { return tr("Advanced"); }

    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;

private:
    void UpdateEnabling();

    std::unique_ptr<Ui::CAlarmPropAdvanced> m_ui;
    Orrin::CBox<DTOffset::EWorkdayLimit>* m_limit = nullptr;
    std::array<QCheckBox*, 7> m_weekdays{};
    std::array<QCheckBox*, 5> m_weeks{};
    std::array<QCheckBox*, 12> m_months{};
};
