/*
 * Shows an alarm's event as a top-level, stay-on-top window with the alarm's name, its message and
 * Snooze and Off buttons, and reports the answer through an EventOutcome shared by the widget and
 * the IEventWindow handle that the factory returns. The widget deletes itself when closed, but the
 * outcome lives on, so the handle can still report whether the event was snoozed. The QPointer in
 * the handle turns null once the widget is deleted. Every way of closing ends in
 * EventOutcome::Close, which records the answer and calls notifyClosed.
 */
#include "SimpleEventWindow.h"

#include "CAlarm.h"
#include "MyLog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What the window reports back to its alarm; outlives the widget.
struct EventOutcome {
    bool alive = true;
    bool snoozed = false;
    Interval interval{Interval::Minutes, 10};
    std::function<void()> notifyClosed;

    // Only the first call counts. When Finish is followed by closeEvent, the later Close(false)
    // returns early, so notifyClosed runs at most once and a Snooze answer is not overwritten by
    // Off.
    void Close(bool snooze) {
        if (!alive) return;
        alive = false;
        snoozed = snooze;
        if (notifyClosed) notifyClosed();
    }
};

class EventWidget final : public QWidget {
public:
    EventWidget(const CAlarm& alarm, std::shared_ptr<EventOutcome> outcome, int buttonDelayMs, bool test)
        : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), m_outcome(std::move(outcome)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("eventWindow"));
        setWindowTitle(QStringLiteral("Event: %1").arg(QString::fromStdString(alarm.name)));
        auto* name = new QLabel(QString::fromStdString(alarm.name), this);
        name->setObjectName(QStringLiteral("eventName"));
        QFont bold = name->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.4);
        name->setFont(bold);
        auto* message = new QLabel(QString::fromStdString(alarm.message), this);
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* snooze = new QPushButton(QStringLiteral("&Snooze"), this);
        snooze->setObjectName(QStringLiteral("snoozeButton"));
        auto* off = new QPushButton(QStringLiteral("&Off"), this);
        off->setObjectName(QStringLiteral("offButton"));
        off->setDefault(true);
        // With a positive delay both buttons start disabled. The single-shot timer is tied to this
        // widget, so it cannot fire after the widget is deleted.
        for (QPushButton* b : {snooze, off})
            b->setEnabled(buttonDelayMs <= 0);
        if (buttonDelayMs > 0)
            QTimer::singleShot(buttonDelayMs, this, [snooze, off] {
                snooze->setEnabled(true);
                off->setEnabled(true);
            });
        connect(snooze, &QPushButton::clicked, this, [this] { Finish(true); });
        connect(off, &QPushButton::clicked, this, [this] { Finish(false); });
        if (test) snooze->setEnabled(false);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(snooze);
        buttons->addWidget(off);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(message, 1);
        layout->addLayout(buttons);
        setMinimumWidth(320);
    }

    // The answer is recorded before close(), so the closeEvent that close() triggers finds alive
    // false and changes nothing.
    void Finish(bool snooze) {
        m_outcome->Close(snooze);
        close();
    }

protected:
    // Closing from the title bar, or by close() without Finish, counts as Off.
    void closeEvent(QCloseEvent* event) override {
        m_outcome->Close(false);
        event->accept();
    }

private:
    std::shared_ptr<EventOutcome> m_outcome;
};

class SimpleEventWindow final : public IEventWindow {
public:
    SimpleEventWindow(std::shared_ptr<EventOutcome> outcome, EventWidget* widget)
        : m_outcome(std::move(outcome)), m_widget(widget) {}
    ~SimpleEventWindow() override { DestroyWindow(); }

    bool IsAlive() const override { return m_outcome->alive; }
    bool WasSnoozed() const override { return m_outcome->snoozed; }
    Interval GetSnoozeInterval() const override { return m_outcome->interval; }
    // notifyClosed and alive are cleared before the widget is closed. The closeEvent that follows
    // then does nothing, and no callback reaches the departing alarm.
    void DestroyWindow() override {
        // The alarm is going away: no answer, no restart.
        m_outcome->notifyClosed = nullptr;
        m_outcome->alive = false;
        if (m_widget) m_widget->close();
    }
    void CloseAsOff() override {
        if (m_widget) m_widget->Finish(false);
    }
    void SnoozeOrDismiss() override {
        if (m_widget) m_widget->Finish(true);
    }

private:
    std::shared_ptr<EventOutcome> m_outcome;
    QPointer<EventWidget> m_widget;
};

} // namespace

std::unique_ptr<IEventWindow> SimpleEventWindowFactory::CreateEventWindow(const EventWindowRequest& request) {
    const CAlarm& alarm = *request.alarm;
    Brask::LogPrintf("SimpleEventWindowFactory: event of \"%s\"%s", alarm.name.c_str(),
                     request.test ? " (test)" : "");
    auto outcome = std::make_shared<EventOutcome>();
    // The snooze interval is copied from the alarm when the window is made. Later changes to
    // snooze_recent do not reach this outcome.
    outcome->interval = alarm.snooze_recent;
    outcome->notifyClosed = request.notifyClosed;
    if (alarm.balloon_display && m_balloon) m_balloon(alarm);
    // The returned handle has no widget here. Close(false) runs notifyClosed at once, before the
    // caller receives the handle.
    if (!alarm.event_window.display && !request.test) {
        // Nothing to show: the event is answered as Off at once.
        auto window = std::make_unique<SimpleEventWindow>(outcome, nullptr);
        outcome->Close(false);
        return window;
    }
    // The widget has no parent. It is freed only by its own WA_DeleteOnClose when it is closed.
    auto* widget = new EventWidget(alarm, outcome, m_buttonDelayMs, request.test);
    widget->show();
    widget->raise();
    widget->activateWindow();
    return std::make_unique<SimpleEventWindow>(outcome, widget);
}
