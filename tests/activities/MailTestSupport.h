#pragma once
// What the mail tests share: the program's log captured in memory, a small
// scripted SMTP server for the error paths, a real SMTP server (aiosmtpd)
// with a throwaway certificate, and a send run the asynchronous way.

#include "CMailSMTP.h"
#include "CMailSendJob.h"
#include "TestSupport.h"

#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace MailTest {

// The process-wide log switched on into a temporary file; lines kept in memory.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Text() const;
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    TestSupport::TempDir m_dir;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// One step of a scripted conversation: the line the client must send (its
// start), and the reply. "<data>" takes the whole message up to the lone period.
struct Step {
    std::string expect;
    std::string reply;  // CR LF is added to every line; empty: no reply
    bool close = false; // close the connection after the reply
    bool deaf = false;  // after the reply read nothing more (a TLS handshake that never ends)
};

// Plays a script with each client on 127.0.0.1 and records what it got.
class ScriptedServer : public QObject {
public:
    // An empty greeting: the server never says anything.
    ScriptedServer(std::string greeting, std::vector<Step> steps);
    int Port() const { return m_server.serverPort(); }
    int Connections() const { return m_connections; }
    const std::vector<std::string>& Received() const { return m_received; }
    const std::string& Data() const { return m_data; }
    // Where the client left the script ("" when it followed it to the end).
    const std::string& Mismatch() const { return m_mismatch; }
    bool Finished() const { return m_step == m_steps.size(); }
    // Bytes the clients sent that the server has not read (after a deaf step).
    qint64 Unread() const;
    // Sends this line (CR LF added) to every client still connected.
    void SendToAll(const std::string& line);
    // Reads the message data slowly: at most bytes every ms; with ms 0 it
    // takes no data at all (a stalled server). Before the first connection.
    void SetDataPace(qint64 bytes, int ms) {
        m_paceBytes = bytes;
        m_paceMs = ms;
    }

private:
    void Serve(QTcpSocket* socket);
    void OnLine(QTcpSocket* socket, const std::string& line);
    void Answer(QTcpSocket* socket, const Step& step);

    QTcpServer m_server;
    std::string m_greeting;
    std::vector<Step> m_steps;
    std::vector<QPointer<QTcpSocket>> m_sockets;
    std::size_t m_step = 0;
    bool m_inData = false;
    bool m_deaf = false;
    int m_connections = 0;
    std::vector<std::string> m_received;
    std::string m_data;
    std::string m_mismatch;
    qint64 m_paceBytes = 0;
    int m_paceMs = 0;
};

// Sends through the worker thread while this thread's event loop serves the
// scripted server; the result, or -1 when none came within the time. reason
// (when given) gets the reason the job reported.
int SendAsync(std::shared_ptr<Orrin::CMail> sender, Orrin::MailMessage message, int timeoutMs = 20000,
              std::string* reason = nullptr);
// An SMTP sender over the connection classes linked into the test.
std::shared_ptr<Orrin::CMailSMTP> LinkedSmtp();
bool TestAsync(std::shared_ptr<Orrin::CMailSMTP> smtp, const Orrin::SmtpSettings& settings,
               int timeoutMs = 20000);

// A self-signed certificate for localhost and 127.0.0.1, made with openssl.
struct Certificate {
    std::string certPath;
    std::string keyPath;
    // The certificate as PEM text.
    std::string Trusted() const;
};
bool MakeCertificate(const std::filesystem::path& folder, Certificate& out);

// aiosmtpd on 127.0.0.1 in one of the modes of smtp_server.py.
class RealServer {
public:
    static constexpr const char* kAccount = "ann";
    static constexpr const char* kPassword = "s3cret p\xC3\xA4ss";

    RealServer(const Certificate& certificate, const std::string& mode);
    ~RealServer();
    bool Started() const { return m_port > 0; }
    int Port() const { return m_port; }
    // The messages received so far, in order.
    std::vector<QJsonObject> Messages() const;
    void Clear();
    const std::string& Error() const { return m_error; }

private:
    TestSupport::TempDir m_out;
    QProcess m_process;
    int m_port = 0;
    std::string m_error;
};

} // namespace MailTest
