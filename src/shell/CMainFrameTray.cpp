// The main frame's tray side: the clock icon and tip of the next alarm, and
// the balloons.

#include "CMainFrame.h"

#include "CAlarmDoc.h"
#include "LogWindow.h"
#include "TrayClock.h"
#include "TrayTip.h"

#include <QPixmap>

namespace {

QIcon TrayImageIcon(const QImage& image16) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image16));
    for (const int size : {22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(Orrin::TrayClock::Enlarged(image16, size)));
    return icon;
}

} // namespace

void CMainFrame::UpdateTray(const CAlarm* next) {
    using Orrin::TrayClock::Base;
    if (next) {
        // The document hands out its own alarm; asking its time may settle a closed event window.
        const COleDateTime t = const_cast<CAlarm*>(next)->GetNextEventTime();
        if (t.IsValid()) {
            const Base base = m_log.IsDirty() ? Base::DirtyFace : Base::Face;
            m_tray.SetIcon(TrayImageIcon(Orrin::TrayClock::ClockImage(base, t.GetHour(), t.GetMinute())));
            // The plain name: Qt's tips show "&" as it is, so the doubled menu form would show twice.
            m_tray.SetTip(Orrin::NextAlarmTip(t, COleDateTime::GetCurrentTime(), next->name));
            return;
        }
    }
    if (m_doc.IsPaused()) {
        m_tray.SetIcon(TrayImageIcon(Orrin::TrayClock::BaseImage(Base::Paused)));
        m_tray.SetTip(Orrin::PausedTip());
    } else {
        m_tray.SetIcon(TrayImageIcon(Orrin::TrayClock::BaseImage(Base::NoAlarms)));
        m_tray.SetTip(Orrin::NoAlarmsTip());
    }
}

void CMainFrame::ShowAlarmBalloon(const CAlarm& alarm) {
    m_tray.SetBalloon(QString::fromStdString(alarm.name), QString::fromStdString(alarm.message),
                      QSystemTrayIcon::Information);
}

void CMainFrame::ShowWelcomeBalloon() {
    m_tray.SetBalloon(
        QStringLiteral("Welcome to Belvane"),
        QStringLiteral("Click the tray icon to display the Belvane window.\nDouble-click to create a "
                       "new alarm.\nRight-click to access common features.\n\nClick this balloon to "
                       "learn more."),
        QSystemTrayIcon::Information);
}
