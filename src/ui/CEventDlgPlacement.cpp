// The event window's start: the balloon, placing and showing the window,
// then the activities (EventActivityRunner); a hidden window closes once
// nothing of its event plays or speaks, and a shown one holds its Snooze and
// Off buttons back for EventWindowDelay.

#include "CAlarm.h"
#include "CEventDlg.h"
#include "EventPlacement.h"
#include "MyLog.h"
#include "WindowAnimation.h"

#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// For the latency benchmark: the wall-clock moment (milliseconds since the
// epoch) an event was handled, appended to the file the benchmark names.
void ReportEventHandled(const std::string& name) {
    static const QByteArray path = qgetenv("BELVANE_EVENT_REPORT");
    if (path.isEmpty()) return;
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::Append))
        file.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' + QByteArray::fromStdString(name) + '\n');
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void CEventDlg::OnExecuteEventActivities() {
    Brask::LogInOut scope("CEventDlg::OnExecuteEventActivities");
    const CallScope call(*this);
    if (m_destroyed) return;
    if (m_alarm.balloon_display && m_services.balloon) m_services.balloon(m_alarm);
    // Each step can run nested event processing, in which the alarm can go
    // away: the window is ended then and must not touch the alarm again.
    if (m_destroyed) return;
    Place();
    if (IsDisplayed()) DoWindow();
    if (m_destroyed) return;
    m_activities->Run();
    if (m_destroyed) return;
    ReportEventHandled(m_alarm.name);
    if (!IsDisplayed()) {
        m_activities->CloseWhenQuiet("no media or just beep");
    } else if (!m_request.test) {
        Brask::LogPrintf("\tDisabling OK/Cancel buttons.");
        SetButtonsEnabled(false);
        m_buttonTimer.start(std::max(0, m_services.buttonDelayMs));
    }
}

void CEventDlg::Place() {
    if (OnWayland()) {
        static bool told = false;
        if (!told)
            Brask::LogPrintf("Event windows: the Wayland compositor places windows, so the window "
                             "positions are not available.");
        told = true;
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    PlacementContext context;
    context.workArea = screen->availableGeometry();
    context.cursor = QCursor::pos(screen);
    if (QWidget* owner = m_services.owner ? m_services.owner() : nullptr; owner && owner->isVisible())
        context.ownerRect = owner->frameGeometry();
    if (m_foreground && m_foreground->isVisible()) context.currentWindow = m_foreground->frameGeometry();
    // The frame is the window manager's: known once the window was shown, else as the main window's.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        if (QWidget* owner = m_services.owner ? m_services.owner() : nullptr; owner && owner->windowHandle())
            frame = owner->windowHandle()->frameMargins();
    m_placedMargins = frame;
    const QSize frameSize = size().grownBy(frame);
    const std::optional<QPoint> at = PlaceEventWindow(m_alarm.event_window.position, frameSize, context);
    if (!at) return; // the window system places it
    m_placedAt = *at;
    move(*at);
}

void CEventDlg::DoWindow() {
    Brask::LogInOut scope("CEventDlg::DoWindow");
    bool shown = false;
    if (m_alarm.event_window.animation_type != CAlarm::AnimationNone) {
        Brask::LogPrintf("\tAnimating window to become visible...");
        shown = WindowAnimation::Animate(*this, m_alarm.event_window.animation_type,
                                         static_cast<int>(m_alarm.event_window.animation_duration_ms));
        if (!shown) Brask::LogPrintf("\t\tAnimateWindow() failed");
    }
    if (!shown) {
        Brask::LogPrintf("\tSetWindowPos(SWP_SHOWWINDOW)");
        show();
    }
    raise();
    update();
    // The window manager's frame is known once the window is up (on X a moment later): place it again
    // when the frame was guessed wrong, unless the user has moved it meanwhile.
    const auto replace = [this] {
        if (!m_destroyed && !m_userMoved && windowHandle() &&
            windowHandle()->frameMargins() != m_placedMargins)
            Place();
    };
    replace();
    QTimer::singleShot(300, this, replace);
}
