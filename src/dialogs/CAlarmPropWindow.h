#pragma once
// The Window page: whether and how the event window appears (size, place,
// animation, transparency) and the balloon tip. Moving the transparency
// slider previews the opacity on the sheet itself; picking an animation
// plays it on the sheet.

#include "AlarmPropPage.h"
#include "RadioGroup.h"

#include <functional>
#include <memory>

namespace Ui {
class CAlarmPropWindow;
}
class QTimer;

class CAlarmPropWindow final : public AlarmPropPage {
    Q_OBJECT
public:
    // Runs an event window's entrance on a window; false when it did not run.
    using Animator = std::function<bool(QWidget& window, CAlarm::EAnimation type, int durationMs)>;

    static constexpr int kMinTransparency = 16;
    static constexpr int kMinDurationMs = 100;
    static constexpr int kMaxDurationMs = 10000;

    explicit CAlarmPropWindow(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropWindow() override;

    SheetPage Page() const override { return SheetPage::Window; }
    QString Title() const override { return tr("Window"); }
    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;
    void Deactivated() override;

    // The event window's animations unless a test puts another here.
    void SetAnimator(Animator animator) { m_animate = std::move(animator); }

private:
    void PreviewTransparency(int value);
    void EndTransparencyPreview();
    void PreviewAnimation();

    std::unique_ptr<Ui::CAlarmPropWindow> m_ui;
    Orrin::CDDXRadioButtons<CAlarm::EPosition> m_position;
    Animator m_animate;
    // Keyboard moves of the slider have no release: the preview ends by itself.
    QTimer* m_previewEnd;
    bool m_bPreviewing = false;
};
