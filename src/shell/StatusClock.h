#pragma once
// The status bar's date and time panes. They tick once a minute, and only
// while the window is shown: a hidden program has no timer running for them.

#include <QObject>
#include <QTimer>

class QLabel;

class StatusClock final : public QObject {
    Q_OBJECT
public:
    StatusClock(QLabel* date, QLabel* time, QObject* parent);
    void Start();
    void Stop();
    bool IsTicking() const { return m_timer.isActive(); }
    // Shows the clock's now and arms the next tick at the coming minute.
    void Tick();

private:
    QLabel* m_date;
    QLabel* m_time;
    QTimer m_timer;
};
