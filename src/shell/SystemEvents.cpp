#include "SystemEvents.h"

#include "MyLog.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Brask {

namespace {
int g_signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signal) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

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
    if (!bus.connect(kLogin1, kLogin1Path, kManager, QStringLiteral("PrepareForSleep"), this,
                     SLOT(OnPrepareForSleep(bool)))) {
        LogPrintf("logind's PrepareForSleep cannot be watched: sleep and resume are not followed.");
        return false;
    }
    TakeDelayLock();
    return true;
}

void LogindSleepMonitor::TakeDelayLock() {
    if (m_lockFd >= 0) return;
    QDBusInterface manager(kLogin1, kLogin1Path, kManager, QDBusConnection::systemBus());
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"), QStringLiteral("Belvane"),
                     QStringLiteral("Stopping the alarm timer"), QStringLiteral("delay"));
    if (reply.isValid() && reply.value().isValid()) m_lockFd = ::dup(reply.value().fileDescriptor());
}

void LogindSleepMonitor::OnPrepareForSleep(bool start) {
    if (start) {
        emit sleeping();
        if (m_lockFd >= 0) ::close(m_lockFd); // the machine may sleep now
        m_lockFd = -1;
    } else {
        emit resumed();
        TakeDelayLock();
    }
}

SessionWatcher::SessionWatcher(std::function<bool()> query, std::function<void(bool)> end, QObject* parent)
    : QObject(parent), m_query(std::move(query)), m_end(std::move(end)) {
    // A session that was allowed to end but goes on after all.
    m_notEnded.setSingleShot(true);
    m_notEnded.setInterval(60000);
    connect(&m_notEnded, &QTimer::timeout, this, [this] {
        m_ending = false;
        m_end(false);
    });
}

SessionWatcher::~SessionWatcher() {
    if (m_signals) {
        for (const int s : {SIGTERM, SIGHUP, SIGINT})
            std::signal(s, SIG_DFL);
    }
}

void SessionWatcher::Start() {
    if (qEnvironmentVariableIsEmpty("SESSION_MANAGER"))
        LogPrintf("No session manager: the end of the session is seen only as a termination signal.");
    connect(qApp, &QGuiApplication::commitDataRequest, this, &SessionWatcher::OnCommitDataRequest,
            Qt::DirectConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionWatcher::OnAboutToQuit);
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_signals = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signals, &QSocketNotifier::activated, this, &SessionWatcher::OnSignal);
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        sigaction(s, &action, nullptr);
}

void SessionWatcher::OnCommitDataRequest(QSessionManager& manager) {
    const bool allowed = m_query();
    if (!allowed) {
        if (manager.allowsInteraction()) manager.release();
        manager.cancel();
        return;
    }
    m_ending = true;
    m_notEnded.start();
}

void SessionWatcher::OnSignal() {
    char byte = 0;
    while (::read(g_signalPipe[0], &byte, 1) == 1) {
    }
    LogPrintf("Brask::SessionWatcher: termination signal %d: ending as the session does.", byte);
    // The process is going away whatever the answer: open events are dealt with by the close action.
    if (!m_ending) m_query();
    m_ending = true;
    m_notEnded.stop();
    QCoreApplication::quit();
}

void SessionWatcher::OnAboutToQuit() {
    if (!m_ending) return;
    m_notEnded.stop();
    m_ending = false;
    m_end(true);
}

} // namespace Brask
