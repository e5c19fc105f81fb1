/*
 * Test helpers for the mail tests: a capture of the process-wide log, a scripted SMTP server,
 * waits for send jobs, and a real server run by python3 with an openssl certificate. The scripted
 * server steps through its Step list as lines arrive. It answers each matching line and collects
 * message data when the next step is "<data>", and Finished, Mismatch and Data report the outcome.
 * Send jobs are awaited on their finished signal while the event loop keeps serving.
 */
#include "MailTestSupport.h"

#include "MyLog.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace MailTest {

// The reset comes first, so nothing set by an earlier test remains. The echo locks a mutex because
// lines may come from a send's worker thread while Text reads them.
LogCapture::LogCapture() : m_dir("belvane-mail-log") {
    Brask::MyLog& log = Brask::MyLog::Get();
    log.Reset();
    log.SetPath((m_dir / "alarm.log").string());
    log.SetEnabled(true);
    log.SetEcho([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Brask::MyLog::Get().Reset();
}

std::string LogCapture::Text() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string all;
    for (const std::string& line : m_lines)
        all += line;
    return all;
}

ScriptedServer::ScriptedServer(std::string greeting, std::vector<Step> steps)
    : m_greeting(std::move(greeting)), m_steps(std::move(steps)) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, since one signal may stand for several. QPointer turns
        // an entry null once deleteLater removes its socket, and SendToAll and Unread skip such
        // entries.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_connections;
            m_sockets.emplace_back(socket);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            // Pacing is set per socket as it connects, hence SetDataPace before the first
            // connection. The timer, owned by the socket, reruns Serve every m_paceMs even when no
            // new bytes arrive.
            if (m_paceBytes > 0) {
                // Qt then takes no more from the kernel than the pace lets through.
                socket->setReadBufferSize(m_paceBytes);
                if (m_paceMs > 0) {
                    auto* timer = new QTimer(socket);
                    connect(timer, &QTimer::timeout, this, [this, socket] { Serve(socket); });
                    timer->start(m_paceMs);
                }
            }
            if (!m_greeting.empty()) socket->write(QByteArray::fromStdString(m_greeting + "\r\n"));
        }
    });
}

void ScriptedServer::SendToAll(const std::string& line) {
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(QByteArray::fromStdString(line + "\r\n"));
}

qint64 ScriptedServer::Unread() const {
    qint64 unread = 0;
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        if (socket) unread += socket->bytesAvailable();
    return unread;
}

void ScriptedServer::Serve(QTcpSocket* socket) {
    // Each call reads at most about m_paceBytes of message data. With 100 bytes every 50 ms, lines
    // are read until they add up to 100 or more, and the rest waits for the timer. With ms 0 no
    // data line is read, command lines are never limited, and a deaf server reads nothing.
    qint64 budget = m_paceBytes;
    while (!m_deaf && socket->canReadLine()) {
        if (m_inData && m_paceBytes > 0 && (m_paceMs == 0 || budget <= 0)) return;
        std::string line = socket->readLine().toStdString();
        budget -= static_cast<qint64>(line.size());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        OnLine(socket, line);
    }
}

// Each LF in a reply becomes CR LF and one CR LF ends it: "250-a\n250 b" goes out as "250-a\r\n250
// b\r\n", a multi-line reply.
void ScriptedServer::Answer(QTcpSocket* socket, const Step& step) {
    if (!step.reply.empty()) {
        std::string reply = step.reply;
        std::size_t pos = 0;
        while ((pos = reply.find('\n', pos)) != std::string::npos) {
            reply.insert(pos, "\r");
            pos += 2;
        }
        socket->write(QByteArray::fromStdString(reply + "\r\n"));
    }
    // m_deaf belongs to the server, so after a deaf step no socket is read any more.
    if (step.deaf) m_deaf = true;
    if (step.close) {
        socket->flush();
        socket->disconnectFromHost();
    }
}

void ScriptedServer::OnLine(QTcpSocket* socket, const std::string& line) {
    // Data lines go into m_data with CR LF restored, not into m_received; the lone period ends the
    // data and answers the "<data>" step.
    if (m_inData) {
        if (line != ".") {
            m_data += line + "\r\n";
            return;
        }
        m_inData = false;
        Answer(socket, m_steps[m_step++]);
        return;
    }
    m_received.push_back(line);
    // Once a mismatch is recorded, or the script has run out, every later line closes the
    // connection; only the first reason is kept.
    if (m_step >= m_steps.size() || !m_mismatch.empty()) {
        if (m_mismatch.empty()) m_mismatch = "after the end: " + line;
        socket->disconnectFromHost();
        return;
    }
    const Step& step = m_steps[m_step];
    // A line matches when it starts with the step's text, so "EHLO" accepts any host name after
    // it.
    if (!line.starts_with(step.expect)) {
        m_mismatch = "expected '" + step.expect + "', got '" + line + "'";
        socket->disconnectFromHost();
        return;
    }
    ++m_step;
    Answer(socket, step);
    // After DATA is answered, the message follows.
    if (m_step < m_steps.size() && m_steps[m_step].expect == "<data>") {
        m_inData = true;
        m_data.clear();
    }
}

namespace {

// The finished signal's first argument is the result and its second the reason. A signal that does
// not come within timeoutMs gives -1.
int RunJob(Orrin::CMailSendJob* job, int timeoutMs, std::string* reason = nullptr) {
    QSignalSpy spy(job, &Orrin::CMailSendJob::finished);
    if (!spy.wait(timeoutMs)) return -1;
    if (reason) *reason = spy.at(0).at(1).toString().toStdString();
    return spy.at(0).at(0).toInt();
}

} // namespace

int SendAsync(std::shared_ptr<Orrin::CMail> sender, Orrin::MailMessage message, int timeoutMs,
              std::string* reason) {
    return RunJob(Orrin::CMailSendJob::StartSend(std::move(sender), std::move(message)), timeoutMs, reason);
}

bool TestAsync(std::shared_ptr<Orrin::CMailSMTP> smtp, const Orrin::SmtpSettings& settings, int timeoutMs) {
    // Passed only on result 1; a timeout gives -1 and so false.
    return RunJob(Orrin::CMailSendJob::StartTest(std::move(smtp), settings), timeoutMs) == 1;
}

std::shared_ptr<Orrin::CMailSMTP> LinkedSmtp() {
    return std::make_shared<Orrin::CMailSMTP>([] { return &Orrin::LinkedMailModule(); });
}

std::string Certificate::Trusted() const {
    std::ifstream in(certPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool MakeCertificate(const std::filesystem::path& folder, Certificate& out) {
    out.certPath = (folder / "cert.pem").string();
    out.keyPath = (folder / "key.pem").string();
    QProcess openssl;
    openssl.start(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
         QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-keyout"),
         QString::fromStdString(out.keyPath), QStringLiteral("-out"), QString::fromStdString(out.certPath)});
    // True only when openssl ends normally with code 0 within 20 seconds; out's paths are filled
    // in either way.
    return openssl.waitForFinished(20000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

RealServer::RealServer(const Certificate& certificate, const std::string& mode) : m_out("belvane-smtp-out") {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(BELVANE_SMTP_SERVER_SCRIPT), QString::fromStdString(certificate.certPath),
                     QString::fromStdString(certificate.keyPath),
                     QString::fromStdString(m_out.path().string()), QString::fromStdString(mode)});
    if (!m_process.waitForStarted(10000)) {
        m_error = "cannot start /usr/bin/python3";
        return;
    }
    // Waits in 200 ms steps until a whole line is there or the process has ended; whatever
    // readLine then returns is checked below.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(200);
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("READY ")) {
        m_error = "the server did not start: " + line.toStdString();
        return;
    }
    // The port follows the six characters "READY ": "READY 8025" gives 8025. A number that does
    // not parse gives 0, and Started stays false.
    m_port = line.mid(6).toInt();
}

RealServer::~RealServer() {
    // Closing its input first gives the server a chance to end by itself; after 5 seconds it is
    // killed and waited for up to 2 more.
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

std::vector<QJsonObject> RealServer::Messages() const {
    // msg-N.json, in the order of N.
    std::vector<std::pair<int, std::filesystem::path>> files;
    // stoi reads the digits after "msg-" and stops at the period, so the sort puts msg-10 after
    // msg-2 instead of in name order. Files that cannot be opened are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(m_out.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("msg-") && name.ends_with(".json"))
            files.emplace_back(std::stoi(name.substr(4)), entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<QJsonObject> messages;
    for (const auto& [n, path] : files) {
        QFile file(QString::fromStdString(path.string()));
        if (file.open(QIODevice::ReadOnly))
            messages.push_back(QJsonDocument::fromJson(file.readAll()).object());
    }
    return messages;
}

void RealServer::Clear() {
    for (const auto& entry : std::filesystem::directory_iterator(m_out.path()))
        std::filesystem::remove(entry.path());
}

} // namespace MailTest
