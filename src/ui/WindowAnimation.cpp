/*
 * Shows an event window with either a fade or a reveal. The fade animates windowOpacity from 0 up
 * to the window's own opacity. A reveal is a QObject owned by the window; an animation drives its
 * progress property from 0 to 1, and each step sets the window's mask to the Revealed rectangle.
 * When the animation finishes, Finish clears the mask and deletes the reveal, and the animation,
 * its child, goes with it.
 */
#include "WindowAnimation.h"

#include <QPropertyAnimation>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace WindowAnimation {

namespace {

// The animated value of a reveal: each step sets the window's mask.
class Reveal final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ Progress WRITE SetProgress)
public:
    // With the window as parent, the reveal goes when the window is destroyed, even before the
    // animation ends.
    Reveal(QWidget& window, CAlarm::EAnimation type) : QObject(&window), m_window(window), m_type(type) {}
    double Progress() const { return m_progress; }
    void SetProgress(double progress) {
        m_progress = progress;
        const QRect r = Revealed(m_type, m_window.width(), m_window.height(), progress);
        // An empty mask would show the whole window.
        m_window.setMask(r.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(r));
    }
    void Finish() {
        m_window.clearMask();
        deleteLater();
    }

private:
    QWidget& m_window;
    CAlarm::EAnimation m_type;
    double m_progress = 0;
};

} // namespace

QRect Revealed(CAlarm::EAnimation type, int w, int h, double progress) {
    // Example: with w 200, h 100 and progress 0.25, pw is 50 and ph is 25, so Expand gives the
    // rectangle at (75, 37) of size 50 x 25.
    const int pw = static_cast<int>(std::lround(w * progress));
    const int ph = static_cast<int>(std::lround(h * progress));
    switch (type) {
    case CAlarm::AnimationSlideRight: // from the left edge towards the right
        return {0, 0, pw, h};
    case CAlarm::AnimationSlideLeft:
        return {w - pw, 0, pw, h};
    case CAlarm::AnimationSlideDown:
        return {0, 0, w, ph};
    case CAlarm::AnimationSlideUp:
        return {0, h - ph, w, ph};
    case CAlarm::AnimationExpand:
        return {(w - pw) / 2, (h - ph) / 2, pw, ph};
    // Every other type uncovers the whole window.
    default:
        return {0, 0, w, h};
    }
}

bool Animate(QWidget& window, CAlarm::EAnimation type, int durationMs) {
    if (type == CAlarm::AnimationNone) return false;
    if (type == CAlarm::AnimationFade) {
        // The target opacity is read before it is set to 0, so the fade ends at the window's own
        // value.
        const double target = window.windowOpacity();
        window.setWindowOpacity(0.0);
        window.show();
        auto* fade = new QPropertyAnimation(&window, "windowOpacity", &window);
        fade->setDuration(durationMs);
        fade->setStartValue(0.0);
        fade->setEndValue(target);
        // DeleteWhenStopped frees the animation as soon as it ends.
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        return true;
    }
    // Only the types from SlideRight through Expand, in the enum's order, get a reveal; any other
    // type returns false without showing the window.
    if (type < CAlarm::AnimationSlideRight || type > CAlarm::AnimationExpand) return false;
    auto* reveal = new Reveal(window, type);
    // The mask is set for progress 0 before show, so the window never appears whole for a moment.
    reveal->SetProgress(0.0);
    window.show();
    auto* slide = new QPropertyAnimation(reveal, "progress", reveal);
    slide->setDuration(durationMs);
    slide->setStartValue(0.0);
    slide->setEndValue(1.0);
    QObject::connect(slide, &QPropertyAnimation::finished, reveal, &Reveal::Finish);
    slide->start();
    return true;
}

} // namespace WindowAnimation

#include "WindowAnimation.moc"
