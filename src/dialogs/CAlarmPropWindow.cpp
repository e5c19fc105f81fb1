/*
 * Builds the Window page of the alarm sheet, where the constructor fills the size and animation
 * combos and the position radio group with their CAlarm values and wires the slider and the
 * animation combo to previews. Load and Peek move the window settings and the balloon flag between
 * the controls and an AlarmProperties, and Leave checks the duration box first. A transparency
 * preview sets the sheet's opacity and raises m_bPreviewing, which EndTransparencyPreview clears
 * while restoring full opacity when the slider is released, the single-shot timer fires or the
 * page is deactivated. Picking an animation plays it on the sheet through m_animate.
 */
#include "CAlarmPropWindow.h"

#include "ActivityPageWidgets.h"
#include "DialogUnits.h"
#include "PropSheetServices.h"
#include "WindowAnimation.h"
#include "ui_CAlarmPropWindow.h"

#include <QTimer>

#include <algorithm>

namespace {
// Quiet time after the last change made without dragging before the preview ends, restarted by
// each such change.
constexpr int kPreviewEndMs = 700;
// Length the animation preview uses when the duration box holds no number.
constexpr int kDefaultDurationMs = 200;
} // namespace

CAlarmPropWindow::CAlarmPropWindow(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropWindow>()), m_position(this),
      m_animate(&WindowAnimation::Animate), m_previewEnd(new QTimer(this)) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("windowPage"));

    m_ui->sizeCombo->AddItem(tr("tiny"), CAlarm::SizeTiny);
    m_ui->sizeCombo->AddItem(tr("small"), CAlarm::SizeSmall);
    m_ui->sizeCombo->AddItem(tr("medium"), CAlarm::SizeMedium);
    m_ui->sizeCombo->AddItem(tr("large"), CAlarm::SizeLarge);

    m_ui->animationCombo->AddItem(tr("(none)"), CAlarm::AnimationNone);
    m_ui->animationCombo->AddItem(tr("Fade"), CAlarm::AnimationFade);
    m_ui->animationCombo->AddItem(tr("Expand"), CAlarm::AnimationExpand);
    m_ui->animationCombo->AddItem(tr("Slide right"), CAlarm::AnimationSlideRight);
    m_ui->animationCombo->AddItem(tr("Slide left"), CAlarm::AnimationSlideLeft);
    m_ui->animationCombo->AddItem(tr("Slide down"), CAlarm::AnimationSlideDown);
    m_ui->animationCombo->AddItem(tr("Slide up"), CAlarm::AnimationSlideUp);

    m_position.Add(m_ui->topLeftRadio, CAlarm::PositionTopLeft);
    m_position.Add(m_ui->middleLeftRadio, CAlarm::PositionMiddleLeft);
    m_position.Add(m_ui->bottomLeftRadio, CAlarm::PositionBottomLeft);
    m_position.Add(m_ui->topMiddleRadio, CAlarm::PositionTopMiddle);
    m_position.Add(m_ui->centerScreenRadio, CAlarm::PositionCenterOfScreen);
    m_position.Add(m_ui->bottomMiddleRadio, CAlarm::PositionBottomMiddle);
    m_position.Add(m_ui->topRightRadio, CAlarm::PositionTopRight);
    m_position.Add(m_ui->middleRightRadio, CAlarm::PositionMiddleRight);
    m_position.Add(m_ui->bottomRightRadio, CAlarm::PositionBottomRight);
    m_position.Add(m_ui->mouseRadio, CAlarm::PositionMouse);
    m_position.Add(m_ui->defaultRadio, CAlarm::PositionDefault);
    m_position.Add(m_ui->centerParentRadio, CAlarm::PositionCenterOfParent);
    m_position.Add(m_ui->centerCurrentRadio, CAlarm::PositionCenterOfCurrentWindow);

    m_ui->durationBox->SetRange(kMinDurationMs, kMaxDurationMs);
    FitToRange(*m_ui->durationBox);
    m_ui->durationBox->setAccessibleName(tr("Animation duration in milliseconds"));

    QSlider* slider = m_ui->transparencySlider;
    // With 255 as full opacity and value / 255.0 as the preview's opacity, the lower bound of 16
    // keeps the preview at or above about 0.063.
    slider->setRange(kMinTransparency, 255);
    slider->setTickInterval(64);
    slider->setSingleStep(1);
    slider->setPageStep(16);
    slider->setAccessibleName(tr("Transparency"));
    // The layout gives it the page's spare width; the least it takes leaves room for the labels
    // beside it at a large font.
    slider->setMinimumWidth(Orrin::UnitsOf(font()).ToPixelsX(120));

    m_previewEnd->setSingleShot(true);
    m_previewEnd->setInterval(kPreviewEndMs);
    m_previewEnd->setObjectName(QStringLiteral("opacityPreviewEnd"));
    connect(m_previewEnd, &QTimer::timeout, this, &CAlarmPropWindow::EndTransparencyPreview);

    // Every value change previews, keyboard and page steps included, while sliderReleased ends a
    // mouse drag's preview at once.
    connect(slider, &QSlider::valueChanged, this, &CAlarmPropWindow::PreviewTransparency);
    connect(slider, &QSlider::sliderReleased, this, &CAlarmPropWindow::EndTransparencyPreview);
    // activated fires only on the user's choice and not on Load's programmatic selection, so
    // loading plays no animation.
    connect(m_ui->animationCombo, &QComboBox::activated, this, &CAlarmPropWindow::PreviewAnimation);
}

CAlarmPropWindow::~CAlarmPropWindow() = default;

void CAlarmPropWindow::Load(const AlarmProperties& props) {
    const CAlarm::EventWindowSettings& window = props.window;
    m_ui->displayCheck->setChecked(window.display);
    m_ui->sizeCombo->Load(window.size);
    m_position.Load(window.position);
    // Loading moves the slider: that is no preview.
    const QSignalBlocker quiet(m_ui->transparencySlider);
    m_ui->transparencySlider->setValue(window.transparency);
    // The blocker stays in scope to the end of Load, but it silences only the slider.
    m_ui->animationCombo->Load(window.animation_type);
    m_ui->durationBox->SetValue(
        static_cast<int>(std::min<std::uint32_t>(window.animation_duration_ms, 999999999)));
    m_ui->balloonCheck->setChecked(props.balloon);
}

void CAlarmPropWindow::Peek(AlarmProperties& props) const {
    CAlarm::EventWindowSettings& window = props.window;
    window.display = m_ui->displayCheck->isChecked();
    m_ui->sizeCombo->Read(window.size);
    m_position.Read(window.position);
    window.transparency = static_cast<std::uint8_t>(m_ui->transparencySlider->value());
    m_ui->animationCombo->Read(window.animation_type);
    // An empty or negative box leaves the stored duration as it was, since Peek checks no range
    // and only Leave does.
    if (const std::optional<int> ms = m_ui->durationBox->Number(); ms && *ms >= 0)
        window.animation_duration_ms = static_cast<std::uint32_t>(*ms);
    props.balloon = m_ui->balloonCheck->isChecked();
}

bool CAlarmPropWindow::Leave(AlarmProperties& props) {
    UserMessage failure;
    // Read fails with its message in failure, and the page then keeps the user here with the focus
    // in the box.
    if (!m_ui->durationBox->Read(&failure)) {
        if (Orrin::IPrompter* prompter = Sheet().Services().prompter) prompter->Message(failure, true);
        m_ui->durationBox->setFocus();
        return false;
    }
    Peek(props);
    return true;
}

void CAlarmPropWindow::Deactivated() {
    // Leaving the page restores full opacity, so a preview never outlasts the page.
    EndTransparencyPreview();
}

void CAlarmPropWindow::PreviewTransparency(int value) {
    m_bPreviewing = true;
    Sheet().PreviewOpacity(value / 255.0);
    // While the slider is being dragged the timer is stopped and sliderReleased ends the preview,
    // while any other change restarts the 700 ms timer.
    if (m_ui->transparencySlider->isSliderDown())
        m_previewEnd->stop();
    else
        m_previewEnd->start();
}

void CAlarmPropWindow::EndTransparencyPreview() {
    m_previewEnd->stop();
    // The timer is stopped first so a pending timeout cannot end the preview a second time, and
    // opacity is restored only while a preview is on.
    if (!m_bPreviewing) return;
    m_bPreviewing = false;
    Sheet().PreviewOpacity(1.0);
}

void CAlarmPropWindow::PreviewAnimation() {
    CAlarm::EAnimation type = CAlarm::AnimationNone;
    m_ui->animationCombo->Read(type);
    // The (none) entry has nothing to play, and an empty animator cannot play anything.
    if (type == CAlarm::AnimationNone || !m_animate) return;
    // A duration out of range gets its message when the page is left; the
    // preview meanwhile runs at the nearest length the page accepts.
    const int ms =
        std::clamp(m_ui->durationBox->Number().value_or(kDefaultDurationMs), kMinDurationMs, kMaxDurationMs);
    // The sheet is modal: hiding it would end it, so the entrance runs on the sheet as it stands.
    QWidget& sheet = *window();
    // Raising and activating bring the sheet to the front before its entrance plays.
    sheet.raise();
    sheet.activateWindow();
    m_animate(sheet, type, ms);
}
