#pragma once
// The Repeat page: the repetition and the number of events, with a calendar
// that shows the event days in bold and a list of the upcoming events. Both
// follow every change at once; the list is computed by the schedule engine
// on the sheet's current values (SchedulePreview) and grows while the
// program is idle when a time budget cut it short.

#include "AlarmPropPage.h"
#include "DTDuration.h"
#include "EnumCombo.h"
#include "Interval.h"
#include "RadioGroup.h"
#include "SchedulePreview.h"

#include <QDate>
#include <QTimer>

#include <memory>

namespace Ui {
class CAlarmPropDate;
}
namespace Orrin {
class CountBox;
}

class CAlarmPropDate final : public AlarmPropPage {
    Q_OBJECT
public:
    explicit CAlarmPropDate(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropDate() override;

    SheetPage Page() const override { return SheetPage::Repeat; }
    QString Title() const override { return tr("Repeat"); }

    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;
    void Activated() override;
    void Deactivated() override;

    // Recomputes the calendar's bold days and the list of upcoming events.
    void Refresh();

    const SchedulePreview& Preview() const { return m_preview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list's columns as wide as a long date and time need in its font, the list as wide as both.
    void FitEventList();
    void UpdateEnabling();
    void OnCalendarPicked();
    void OnPageShown();
    // The bold days of the months the calendar shows, extending the preview to them.
    void MarkBoldDays();
    void FillList();
    void ExtendWhenIdle();
    void ContinueWhenIdle();
    bool ValuesInRange() const;
    void MarkBold(const QDate& date);
    bool ShowsDate(const QDate& date) const;
    QString DateText(const COleDateTime& t) const;
    QString TimeText(const COleDateTime& t) const;
    void Changed();

    std::unique_ptr<Ui::CAlarmPropDate> m_ui;
    Orrin::CountBox* m_repeatAmount = nullptr;
    Orrin::CountBox* m_times = nullptr;
    Orrin::CBox<Interval::EInterval>* m_unit = nullptr;
    Orrin::CDDXRadioButtons<DTDuration::EDurationType> m_kind;
    SchedulePreview m_preview;
    QDate m_firstShown;
    QDate m_lastShown;
    QTimer m_idle;
    bool m_loading = false;
};
