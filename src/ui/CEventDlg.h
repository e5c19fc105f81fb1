#pragma once
// The window an alarm shows when one of its events occurs: the balloon,
// placing and showing itself, then the event's media or beep, speech, e-mail
// and application through the EventActivityRunner it owns. The user answers
// with Snooze (and the interval chosen here), Off, Run or Edit.
//
// Life: built hidden with every control set (OnInitDialog), it queues
// OnExecuteEventActivities to itself. A shown window then waits for the user,
// with Snooze and Off held back for EventWindowDelay; a hidden one (display
// off) lives while its media or its speech lasts and then closes. When the
// window is destroyed it records the answer in its Outcome, which the alarm
// reads, tells the alarm list (notifyClosed) and deletes itself.
//
// The window is shown without taking the keyboard from the window the user
// works in, stays on top, has its own taskbar entry and can be dragged by
// any free area.

#include "EventActivityRunner.h"
#include "EventDlgLayout.h"
#include "EventServices.h"
#include "EventWindow.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
namespace Orrin {
class CountBox;
class CSuperRichEditCtrl;
} // namespace Orrin

class CEventDlg final : public QDialog, private EventActivityHost {
    Q_OBJECT
public:
    // What the alarm reads once the window is gone; it outlives the window.
    struct Outcome {
        bool alive = true;
        bool snoozed = false;
        Interval interval{Interval::Minutes, 10};
        std::function<void()> notifyClosed;
    };
    static constexpr int kSnoozeTimer = 1001;
    static constexpr int kButtonTimer = 1002;

    CEventDlg(const EventWindowRequest& request, const EventServices& services,
              std::shared_ptr<Outcome> outcome);
    ~CEventDlg() override;

    // Snooze, as if its button were pressed: stays open when the count is not valid.
    void OnOK();
    // Off (also Escape and the close box).
    void OnCancel();
    // Snooze when the Snooze button is usable, else Off (the session ends).
    void SnoozeOrDismiss();
    // Ends the window without an answer (its alarm goes away).
    void DestroyWindow();
    // The timers' handler: 1001 refreshes the next-snooze text, 1002 ends the button delay.
    void OnTimer(int id);
    // One of the window's own calls is running (further up the stack): the
    // window must not be freed now; it frees itself once that call returns.
    bool InCall() const { return m_callDepth > 0; }

    bool IsAlive() const { return m_outcome->alive; }
    bool IsTest() const { return m_request.test; }
    bool IsDisplayed() const;
    Interval GetSnoozeInterval() const { return {m_snoozeUnit, m_snoozeMagnitude}; }
    const QString& EventTimeText() const { return m_eventTimeText; }
    const QString& NextSnoozeText() const { return m_nextSnoozeText; }
    const QString& NextEventText() const { return m_nextEventText; }
    // The running timer of that number, for tests (nullptr when stopped).
    const QTimer* ActiveTimer(int id) const;
    // The frame size the placement used, and where it put the window (for tests).
    QPoint PlacedAt() const { return m_placedAt; }
    // The dialog units the layout was converted with.
    const EventDlgLayout::DialogUnits& Units() const { return m_units; }

protected:
    void accept() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // CEventDlg.cpp
    void CreateControls();
    void OnInitDialog();
    void UpdateNextSnoozeText();
    void SetSnoozeTimer();
    // Data exchange from the controls; with validation, a failure tells the user and gives false.
    bool ReadControls();
    void PushTexts();
    void SetButtonsEnabled(bool enabled);
    void OnMediaButton();
    void OnEditButton();
    void RunApplication();
    void Destroy(bool snoozed);
    void PostNcDestroy();
    void Report(const std::string& text);

    // EventActivityHost
    bool IsEnded() const override { return m_destroyed; }
    void HideMediaButton() override;
    void ShowMediaStopped() override;
    void PostClose() override;
    void RunAsWindowCall(const std::function<void()>& call) override;

    // CEventDlgPlacement.cpp
    void OnExecuteEventActivities();
    void Place();
    void DoWindow();

    EventWindowRequest m_request;
    CAlarm& m_alarm;
    EventServices m_services;
    std::shared_ptr<Outcome> m_outcome;
    const EventDlgLayout::Layout& m_layout;
    EventDlgLayout::DialogUnits m_units;

    int m_snoozeMagnitude = 10;
    Interval::EInterval m_snoozeUnit = Interval::Minutes;
    QString m_eventTimeText;
    QString m_nextSnoozeText;
    QString m_nextEventText;
    std::string m_messageRtf;

    bool m_destroyed = false;
    // A call can run nested event processing (a tone or player stopping), in
    // which another window's activities can end this window's alarm.
    // CallScope counts the window's calls on the stack, and a window ended
    // inside one is freed only after the outermost has returned.
    class CallScope {
    public:
        explicit CallScope(CEventDlg& window) : m_window(window) { ++m_window.m_callDepth; }
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        CEventDlg& m_window;
    };
    int m_callDepth = 0;
    bool m_deleteWhenIdle = false;
    QPointer<QWindow> m_foreground; // the user's window when the event came
    QPoint m_placedAt;
    QMargins m_placedMargins; // the frame the placement counted with
    bool m_userMoved = false;
    QPoint m_dragOffset;
    bool m_dragging = false;

    QTimer m_snoozeTimer; // 1001
    QTimer m_buttonTimer; // 1002

    QLabel* m_snoozeLabel = nullptr;
    Orrin::CountBox* m_count = nullptr;
    QComboBox* m_unit = nullptr;
    QLabel* m_eventTime = nullptr;
    Orrin::CSuperRichEditCtrl* m_message = nullptr;
    QLabel* m_nextSnooze = nullptr;
    QPushButton* m_mediaButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_snoozeButton = nullptr;
    QPushButton* m_offButton = nullptr;
    QLabel* m_nextEventLabel = nullptr;
    QLabel* m_nextEvent = nullptr;

    // The last member: gone, with its player and voice, before the controls it tells about.
    std::unique_ptr<EventActivityRunner> m_activities;
};
