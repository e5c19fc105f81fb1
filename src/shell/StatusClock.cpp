/*
 * Keeps two labels showing the current long date and time, refreshed at each minute boundary.
 * Start paints at once through Tick, which arms the single-shot coarse timer for the next minute.
 * Stop cancels the pending shot, so the labels stay still until Start runs again.
 */
#include "StatusClock.h"

#include "COleDateTime.h"
#include "DateTexts.h"
#include "TrayTip.h"

#include <QLabel>

StatusClock::StatusClock(QLabel* date, QLabel* time, QObject* parent)
    : QObject(parent), m_date(date), m_time(time) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &StatusClock::Tick);
}

void StatusClock::Start() {
    Tick();
}

void StatusClock::Stop() {
    m_timer.stop();
}

void StatusClock::Tick() {
    // Example: at 10:15:42 the next tick is armed (60 - 42) * 1000 + 50 = 18050 ms later, just
    // after 10:16:00.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_date->setText(FormatLongDate(now));
    m_time->setText(FormatTime(now));
    // Whole seconds: the tick lands within a second after the minute turns.
    m_timer.start((60 - now.GetSecond()) * 1000 + 50);
}
