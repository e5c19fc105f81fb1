#include "InstanceServer.h"

#include "MyLog.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace Brask {

namespace {

// How long an answer may take to go out to a client that does not read it.
constexpr int kWriteTimeoutMs = 1000;
// How long a client may take to send its line.
constexpr int kClientTimeoutMs = 5000;
// Clients served at once, and the pause before accepting again when the process has no descriptor left.
constexpr qsizetype kMaxClients = 64;
constexpr int kRetryAcceptMs = 200;

} // namespace

// One connected client, gone when its line is answered, when it closes, or after its time.
class InstanceServer::Client : public QObject {
public:
    Client(Platform::LocalConnection connection, InstanceServer* server)
        : QObject(server), m_connection(std::move(connection)),
          m_notifier(new QSocketNotifier(m_connection.Descriptor(), QSocketNotifier::Read, this)) {
        connect(m_notifier, &QSocketNotifier::activated, this, [this, server] { OnReadable(server); });
        QTimer::singleShot(kClientTimeoutMs, this, [this] { Drop(); });
    }

    bool IsConnected() const { return !m_connection.PeerClosed(); }

    void Send(const std::string& line) {
        if (!m_connection.WriteAll(line + "\n", kWriteTimeoutMs))
            LogPrintf("Hand-over: the answer could not be sent; the caller has gone");
        Drop();
    }

    void Drop() {
        if (m_dropped) return;
        m_dropped = true;
        m_notifier->setEnabled(false);
        m_connection.Close();
        deleteLater();
    }

private:
    void OnReadable(InstanceServer* server) {
        std::string line;
        switch (m_connection.ReadAvailableLine(line, kChannelLineLimit)) {
        case Platform::LocalConnection::Read::Line:
            m_notifier->setEnabled(false); // one request per connection
            server->Answer(this, TrimmedLine(line));
            break;
        case Platform::LocalConnection::Read::TooLong: {
            // Never a request cut short: what was left of it could still be carried out.
            LogPrintf("Hand-over: a request longer than %zu bytes is refused", kChannelLineLimit);
            const bool script = m_connection.Pending().rfind("SCRIPT ", 0) == 0;
            Send(script ? ScriptReply::TooLong().Line() : std::string("NO"));
            break;
        }
        case Platform::LocalConnection::Read::Closed:
            Drop();
            break;
        case Platform::LocalConnection::Read::TimedOut:
            break; // more to come
        }
    }

    Platform::LocalConnection m_connection;
    QSocketNotifier* m_notifier;
    bool m_dropped = false;
};

InstanceServer::InstanceServer(std::function<bool(const HandOverRequest&)> decide,
                               std::function<void(const HandOverRequest&)> perform, QObject* parent)
    : QObject(parent), m_decide(std::move(decide)), m_perform(std::move(perform)) {}

InstanceServer::~InstanceServer() = default;

QString InstanceServer::SocketPath() const {
    return QString::fromStdString(m_listener.Path());
}

bool InstanceServer::Listen() {
    const std::string path = InstanceSocketPath();
    if (path.empty()) return false; // InstanceSocketPath() logged why
    std::string error;
    if (!m_listener.Listen(path, &error)) {
        LogPrintf("Hand-over: %s", error.c_str());
        return false;
    }
    delete m_notifier;
    m_notifier = new QSocketNotifier(m_listener.Descriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceServer::OnNewConnection);
    return true;
}

void InstanceServer::OnNewConnection() {
    bool outOfDescriptors = false;
    while (std::optional<Platform::LocalConnection> connection = m_listener.Accept(&outOfDescriptors)) {
        // Each client has its line read within its time; more at once than this is a flood.
        if (findChildren<Client*>(Qt::FindDirectChildrenOnly).size() >= kMaxClients) {
            LogPrintf("Hand-over: more than %d clients at once; one is turned away", static_cast<int>(kMaxClients));
            continue; // closed as it goes
        }
        new Client(std::move(*connection), this);
    }
    if (outOfDescriptors) {
        // The connection keeps waiting, and the socket stays readable: ask again after a pause, not at once.
        LogPrintf("Hand-over: no file descriptor for a new connection; trying again shortly");
        m_notifier->setEnabled(false);
        QTimer::singleShot(kRetryAcceptMs, m_notifier, [notifier = m_notifier] { notifier->setEnabled(true); });
    }
}

void InstanceServer::Answer(Client* client, const std::string& line) {
    ScriptRequest script;
    if (ScriptRequest::Parse(line, script)) {
        // The request may run a window's loop (a failed save shows a message box), in which
        // the client's time may run out and take it with it.
        const QPointer<Client> guard(client);
        const std::optional<ScriptReply> reply = m_script ? m_script(script) : std::nullopt;
        LogPrintf("Hand-over: belvane-cli asks \"%s\": %s", line.c_str(),
                  reply ? ("exit code " + std::to_string(reply->code)).c_str() : "declined");
        if (!guard || !guard->IsConnected()) {
            LogPrintf("Hand-over: belvane-cli went before its answer was ready");
            if (guard) guard->Drop();
            return;
        }
        client->Send(reply ? reply->Line() : std::string("NO"));
        return;
    }
    HandOverRequest request;
    const bool taken = HandOverRequest::Parse(line, request) && m_decide(request);
    LogPrintf("Hand-over: another start asks \"%s\": %s", line.c_str(), taken ? "taken" : "declined");
    client->Send(taken ? "OK" : "NO");
    if (taken) QTimer::singleShot(0, this, [this, request] { m_perform(request); });
}

} // namespace Brask
