#pragma once
// The notification-area icon over QSystemTrayIcon: an icon, a tip, balloons,
// a context menu, and the click rules of the program: a single click sends
// its command only after the double-click time has passed without a second
// click, a double click sends the other command and never the first.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <optional>

class QMenu;

namespace Orrin {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Shows the icon with its menu (the double-click command is the menu's
    // default item) and the two click commands.
    void Add(int iconId, int doubleClickCommand, int singleClickCommand, QMenu* menu);
    // The context menu, for an icon added before its menu could be made.
    void SetMenu(QMenu* menu);
    void Delete();
    // Whether the desktop has a notification area to show the icon in
    // (tests set the answer).
    bool HostAvailable() const {
        return m_hostAvailable ? *m_hostAvailable : QSystemTrayIcon::isSystemTrayAvailable();
    }
    void SetHostAvailable(std::optional<bool> available) { m_hostAvailable = available; }

    void SetIcon(const QIcon& icon);
    // Truncated to 127 characters.
    void SetTip(const QString& tip);
    QString Tip() const { return m_tip; }
    bool IsAdded() const { return m_iconId != 0; }
    // Title truncated to 63 and text to 255 characters; an empty text becomes one space.
    // Tip, title and text are never taken as HTML (WithoutMarkup).
    void SetBalloon(const QString& title, const QString& text,
                    QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::Information);
    // The last balloon's title and text as they were handed to the notification area.
    QString BalloonTitle() const { return m_balloonTitle; }
    QString BalloonText() const { return m_balloonText; }

    // The click handling, as QSystemTrayIcon reports it; public for tests.
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    bool IsSingleClickPending() const { return m_clickTimer.isActive(); }

signals:
    void command(int id);
    void balloonClicked(int iconId);

private:
    QSystemTrayIcon* m_tray = nullptr;
    QTimer m_clickTimer;
    QString m_tip;
    QString m_balloonTitle;
    QString m_balloonText;
    int m_iconId = 0;
    int m_doubleClickCommand = 0;
    int m_singleClickCommand = 0;
    std::optional<bool> m_hostAvailable;
};

} // namespace Orrin
