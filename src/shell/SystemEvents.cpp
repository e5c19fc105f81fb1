/*
 * Connects the program to logind's sleep announcements and to the end of the session.
 * LogindSleepMonitor follows PrepareForSleep on the system bus and holds a delay inhibitor lock
 * between resumes. It drops the lock once sleeping has been emitted and takes it again after
 * resume. SessionWatcher asks its query callback on Qt's commit-data request or on a termination
 * signal and then sets m_ending. At aboutToQuit it calls end(true), or it calls end(false) when a
 * minute passes after an allowed commit without the program quitting.
 */
#include "SystemEvents.h"

#include "MyLog.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

namespace Brask {

namespace {
const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

LogindSleepMonitor::LogindSleepMonitor(QObject* parent) : QObject(parent) {}

bool LogindSleepMonitor::Start() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        LogPrintf("No system bus: sleep and resume are not watched (%s).",
                  bus.lastError().message().toStdString().c_str());
        return false;
    }
    // The slot is named as a string because QDBusConnection::connect takes the old-style SLOT
    // signature, and the slot's bool must match the signal's argument.
    if (!bus.connect(kLogin1, kLogin1Path, kManager, QStringLiteral("PrepareForSleep"), this,
                     SLOT(OnPrepareForSleep(bool)))) {
        LogPrintf("logind's PrepareForSleep cannot be watched: sleep and resume are not followed.");
        return false;
    }
    TakeDelayLock();
    return true;
}

void LogindSleepMonitor::TakeDelayLock() {
    // At most one lock is held. After a resume the previous one has already been dropped in
    // OnPrepareForSleep.
    if (m_lock.isValid()) return;
    QDBusInterface manager(kLogin1, kLogin1Path, kManager, QDBusConnection::systemBus());
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"), QStringLiteral("Belvane"),
                     QStringLiteral("Stopping the alarm timer"), QStringLiteral("delay"));
    // On failure m_lock stays invalid. sleeping is still emitted, but logind has no lock to wait
    // for.
    if (reply.isValid() && reply.value().isValid()) m_lock = reply.value();
}

void LogindSleepMonitor::OnPrepareForSleep(bool start) {
    if (start) {
        // The signal is emitted before the lock is released, so handlers connected in this thread
        // have run before logind is let go.
        emit sleeping();
        m_lock = QDBusUnixFileDescriptor(); // closes our copy: the machine may sleep now
    } else {
        emit resumed();
        TakeDelayLock();
    }
}

SessionWatcher::SessionWatcher(std::function<bool(bool)> query, std::function<void(bool)> end,
                               QObject* parent)
    : QObject(parent), m_query(std::move(query)), m_end(std::move(end)) {
    // A session that was allowed to end but goes on after all.
    m_notEnded.setSingleShot(true);
    m_notEnded.setInterval(60000);
    connect(&m_notEnded, &QTimer::timeout, this, [this] {
        m_ending = false;
        m_end(false);
    });
}

SessionWatcher::~SessionWatcher() = default;

bool SessionWatcher::Start() {
    if (qEnvironmentVariableIsEmpty("SESSION_MANAGER"))
        LogPrintf("No session manager: the end of the session is seen only as a termination signal.");
    connect(qApp, &QGuiApplication::commitDataRequest, this, &SessionWatcher::OnCommitDataRequest,
            Qt::DirectConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionWatcher::OnAboutToQuit);
    if (!m_termination.Start()) {
        LogPrintf("Termination signals cannot be watched (%s): they end the program without saving.",
                  std::strerror(errno));
        return false;
    }
    // The notifier fires when the termination descriptor becomes readable, and OnSignal then takes
    // the signal that came.
    m_signals = new QSocketNotifier(m_termination.Descriptor(), QSocketNotifier::Read, this);
    connect(m_signals, &QSocketNotifier::activated, this, &SessionWatcher::OnSignal);
    return true;
}

void SessionWatcher::OnCommitDataRequest(QSessionManager& manager) {
    const bool allowed = m_query(true);
    if (!allowed) {
        if (manager.allowsInteraction()) manager.release();
        manager.cancel();
        return;
    }
    // The quit is now expected. If no aboutToQuit follows within a minute, m_notEnded clears the
    // flag and calls end(false).
    m_ending = true;
    m_notEnded.start();
}

void SessionWatcher::OnSignal() {
    const int signal = m_termination.Take();
    LogPrintf("Brask::SessionWatcher: termination signal %d: ending as the session does.", signal);
    // The process is going away whatever the answer, and nobody can answer a
    // question now: open events are dealt with by the close action, without asking.
    if (!m_ending) m_query(false);
    m_ending = true;
    m_notEnded.stop();
    // Not quit(): that asks the windows first, and the main window only hides on a close.
    QCoreApplication::exit(0);
}

void SessionWatcher::OnAboutToQuit() {
    // A quit with no allowed commit and no signal before it leaves m_ending false, and end is not
    // called.
    if (!m_ending) return;
    m_notEnded.stop();
    m_ending = false;
    m_end(true);
}

} // namespace Brask
