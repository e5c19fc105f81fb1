#pragma once
// The program's side of the hand-over channel: it listens on its socket from
// the event loop and answers later starts and belvane-cli, one line each way
// (the lines are belvane_ipc's). A client that never finishes its line is dropped.

#include "InstanceChannel.h"
#include "LocalSocket.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;

namespace Brask {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    // decide answers a request at once (true: "OK"); perform then carries it
    // out from the event loop, after the answer is sent.
    InstanceServer(std::function<bool(const HandOverRequest&)> decide,
                   std::function<void(const HandOverRequest&)> perform, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Runs belvane-cli's requests; nothing when this instance does not take the request.
    void SetScriptHandler(std::function<std::optional<ScriptReply>(const ScriptRequest&)> handler) {
        m_script = std::move(handler);
    }

    // Listens as "instance-<pid>" in InstanceFolder(); false (logged) when it cannot.
    [[nodiscard]] bool Listen();
    QString SocketPath() const;

private:
    class Client;
    void OnNewConnection();
    void Answer(Client* client, const std::string& line);

    Platform::LocalListener m_listener;
    QSocketNotifier* m_notifier = nullptr;
    std::function<bool(const HandOverRequest&)> m_decide;
    std::function<void(const HandOverRequest&)> m_perform;
    std::function<std::optional<ScriptReply>(const ScriptRequest&)> m_script;
};

} // namespace Brask
