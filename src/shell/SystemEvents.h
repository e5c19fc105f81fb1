#pragma once
// The system's events that the alarm document follows, one small class per
// facility: sleep and resume from logind on the system bus, and the end of
// the session from the session manager (or a termination signal). Where a
// facility is missing the program runs without it and logs that once.

#include "TerminationSignals.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTimer>

#include <functional>

class QSessionManager;
class QSocketNotifier;

namespace Brask {

// logind's PrepareForSleep(true) before sleep and (false) after resume. A
// delay lock lets the program stop its timer before the machine sleeps.
class LogindSleepMonitor final : public QObject {
    Q_OBJECT
public:
    explicit LogindSleepMonitor(QObject* parent = nullptr);
    // False (logged) when there is no system bus.
    [[nodiscard]] bool Start();

signals:
    void sleeping();
    void resumed();

private slots:
    void OnPrepareForSleep(bool start);

private:
    void TakeDelayLock();
    QDBusUnixFileDescriptor m_lock; // logind's delay lock while held
};

// query decides whether the session may end (and sets the shutting-down
// flag); end is told whether it really ends. From Qt's session management
// (commitDataRequest, then the program quits) and from SIGTERM, SIGHUP or
// SIGINT, which end the session without asking: query is then told that
// nobody can answer (canAsk false), as without a session manager logout and
// shutdown come as SIGTERM, and the program ends whatever it answers.
class SessionWatcher final : public QObject {
    Q_OBJECT
public:
    SessionWatcher(std::function<bool(bool canAsk)> query, std::function<void(bool ending)> end,
                   QObject* parent = nullptr);
    ~SessionWatcher() override;
    // False (logged) when termination signals cannot be watched; the session
    // manager's requests are followed either way.
    [[nodiscard]] bool Start();
    // The session manager's question; public for tests.
    void OnCommitDataRequest(QSessionManager& manager);

    // A termination signal has come (the signal's notifier calls it); public for tests.
    void OnSignal();

private:
    void OnAboutToQuit();

    std::function<bool(bool)> m_query;
    std::function<void(bool)> m_end;
    bool m_ending = false;
    QTimer m_notEnded;
    Platform::TerminationSignals m_termination;
    QSocketNotifier* m_signals = nullptr;
};

} // namespace Brask
