/*
 * Wraps a QSystemTrayIcon that is created on first Add. Tip and balloon texts are stripped of
 * markup and truncated, and activation reasons become command signals. A single click starts a
 * timer of the double-click interval, and its timeout emits the single-click command. A double
 * click stops that timer and emits the double-click command. Delete hides the icon and sets
 * m_iconId to zero, which IsAdded and SetIcon check.
 */
#include "TrayIcon.h"

#include "MyLog.h"
#include "TrayTip.h"

#include <QApplication>
#include <QMenu>

namespace Orrin {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] { emit command(m_singleClickCommand); });
}

TrayIcon::~TrayIcon() {
    Delete();
}

void TrayIcon::Add(int iconId, int doubleClickCommand, int singleClickCommand, QMenu* menu) {
    Brask::LogInOut scope("Orrin::TrayIcon::Add");
    m_iconId = iconId;
    m_doubleClickCommand = doubleClickCommand;
    m_singleClickCommand = singleClickCommand;
    // The tray icon is made once; a later Add only updates the commands, the menu and the tip.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(this);
        connect(m_tray, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] { emit balloonClicked(m_iconId); });
    }
    if (menu) SetMenu(menu);
    m_tray->setToolTip(m_tip);
    // Shown with its first picture; a tray host that appears later takes it then.
    if (!m_tray->icon().isNull()) m_tray->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        Brask::LogPrintf("Orrin::TrayIcon::Add: no notification area yet; the icon shows when one appears.");
}

void TrayIcon::SetMenu(QMenu* menu) {
    if (!m_tray || !menu) return;
    for (QAction* action : menu->actions())
        if (action->data().toInt() == m_doubleClickCommand) menu->setDefaultAction(action);
    m_tray->setContextMenu(menu);
}

void TrayIcon::Delete() {
    m_clickTimer.stop();
    if (m_tray) m_tray->hide();
    // A zero id means not added, so a later SetIcon does not show the icon again.
    m_iconId = 0;
}

void TrayIcon::SetIcon(const QIcon& icon) {
    if (icon.isNull() || !m_tray) return;
    m_tray->setIcon(icon);
    if (m_iconId != 0 && !m_tray->isVisible()) m_tray->show();
}

void TrayIcon::SetTip(const QString& tip) {
    m_tip = TruncatedCopy(WithoutMarkup(tip), kTipChars);
    if (m_tray) m_tray->setToolTip(m_tip);
}

void TrayIcon::SetBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon) {
    m_balloonTitle = TruncatedCopy(WithoutMarkup(title), kBalloonTitleChars);
    m_balloonText =
        text.isEmpty() ? QStringLiteral(" ") : TruncatedCopy(WithoutMarkup(text), kBalloonTextChars);
    if (m_tray) m_tray->showMessage(m_balloonTitle, m_balloonText, icon);
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        Brask::LogPrintf("Orrin::TrayIcon::OnTrayNotify: WM_LBUTTONDOWN");
        // Each Trigger restarts the timer, so a second Trigger within the interval postpones the
        // single-click command.
        m_clickTimer.start(QApplication::doubleClickInterval());
        break;
    case QSystemTrayIcon::DoubleClick:
        Brask::LogPrintf("Orrin::TrayIcon::OnTrayNotify: WM_LBUTTONDBLCLK");
        m_clickTimer.stop();
        emit command(m_doubleClickCommand);
        break;
    case QSystemTrayIcon::Context:
        Brask::LogPrintf("Orrin::TrayIcon::OnTrayNotify: WM_RBUTTONUP/WM_CONTEXTMENU");
        break;
    default:
        break;
    }
}

} // namespace Orrin
