#include "SmtpSession.h"

#include "EncodeBase64.h"
#include "MailText.h"
#include "MyLog.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>

namespace Orrin {

namespace {

struct ReplyRow {
    int row;
    int code;
    const char* error;
};

// The fixed reply table: the code each command expects, and what a mismatch logs.
constexpr std::array<ReplyRow, 10> kReplies = {{
    {SmtpSession::eGreeting, 220, "SMTP server not available"},
    {SmtpSession::eHello, 250, "SMTP server error"},
    {SmtpSession::eMailFrom, 250, "SMTP server error"},
    {SmtpSession::eRcptTo, 250, "SMTP server error"},
    {SmtpSession::eData, 354, "SMTP server not ready for data"},
    {SmtpSession::eQuit, 221, "SMTP server didn't terminate session"},
    {SmtpSession::eAuthLogin, 334, "SMTP server doesn't support/require AUTH LOGIN (or accept LOGIN name)"},
    {SmtpSession::eAuthPassword, 235, "SMTP server didn't accept AUTH LOGIN password"},
    {SmtpSession::eStartTls, 220, "SMTP server refused STARTTLS"},
    {SmtpSession::eEndOfData, 250, "SMTP server didn't accept the message"},
}};

// A reply line longer than this is not SMTP (the limit is 512): the rest of
// it is read and dropped.
constexpr std::size_t kMaxLine = 4096;
// A reply beyond these is not SMTP either: a server that never ends its
// reply must not hold the send nor fill the memory.
constexpr std::size_t kMaxReplyLines = 1000;
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
// The socket waits run in slices this long, so that a cancel is seen soon.
constexpr qint64 kWaitSliceMs = 100;

std::atomic<bool> g_cancelled{false};

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

void SmtpSession::CancelAll(bool cancel) {
    g_cancelled.store(cancel);
}

bool MayUseConnection(bool encrypted, bool loopbackPeer, bool allowUnencrypted) {
    return encrypted || loopbackPeer || allowUnencrypted;
}

SmtpSession::SmtpSession(int timeoutMs, QList<QSslCertificate> extraCa, int implicitTlsPort, bool loopbackExempt)
    : m_timeoutMs(timeoutMs), m_extraCa(std::move(extraCa)), m_implicitTlsPort(implicitTlsPort),
      m_loopbackExempt(loopbackExempt) {}

SmtpSession::~SmtpSession() {
    if (m_socket) m_socket->abort();
}

bool SmtpSession::IsEncrypted() const {
    return m_socket && m_socket->isEncrypted();
}

bool SmtpSession::Connect(const SmtpSettings& settings) {
    const std::string host = MailText::StripLineBreaks(settings.server);
    Brask::LogPrintf("Connecting to '%s:%u'", host.c_str(), static_cast<unsigned>(settings.port));
    if (Cancelled()) {
        Brask::LogPrintf("%s", LinkErrorOf(eCancelled).c_str());
        return false;
    }
    if (!OpenSocket(host, settings.port)) return false;
    if (!ReadReply(eGreeting)) return false;
    if (!Hello()) return false;
    if (!IsEncrypted() && FindCapability("STARTTLS") && !StartTls(host)) return false;
    // Without TLS the message would go out in the clear, and a STARTTLS left
    // out of the EHLO answer may be someone in between who removed it.
    if (!MayUseConnection(IsEncrypted(), m_loopbackExempt && m_socket->peerAddress().isLoopback(),
                          settings.allowUnencrypted)) {
        Brask::LogPrintf("Error: '%s' offers no encryption (no STARTTLS): nothing is sent over an unencrypted "
                         "connection unless the mail options allow unencrypted connections.",
                         host.c_str());
        return false;
    }
    if (!settings.account.empty() && !Authenticate(settings)) return false;
    return true;
}

bool SmtpSession::OpenSocket(const std::string& host, int port) {
    m_socket = std::make_unique<QSslSocket>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration(); // the system's CAs
    if (!m_extraCa.isEmpty()) config.addCaCertificates(m_extraCa);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(config);
    const QString name = QString::fromStdString(host);
    m_socket->setPeerVerifyName(name);
    if (port < 1 || port > 65535) {
        Brask::LogPrintf("Unable to open a socket with '%s:%u'", host.c_str(), static_cast<unsigned>(port));
        Brask::LogPrintf("\tThe port must be between 1 and 65535.");
        return false;
    }
    const auto qport = static_cast<quint16>(port);
    if (port == m_implicitTlsPort) {
        // The port of implicit TLS: the handshake comes before the greeting.
        m_socket->connectToHostEncrypted(name, qport);
        if (!WaitForLink(true)) {
            if (m_failure == eNone && (m_socket->state() == QAbstractSocket::ConnectedState ||
                                       !m_socket->sslHandshakeErrors().isEmpty()))
                LogTlsFailure(host);
            else {
                Brask::LogPrintf("Unable to open a socket with '%s:%u'", host.c_str(),
                                 static_cast<unsigned>(port));
                Brask::LogPrintf("\t%s", LinkError().c_str());
            }
            return false;
        }
        return true;
    }
    m_socket->connectToHost(name, qport);
    if (!WaitForLink(false)) {
        Brask::LogPrintf("Unable to open a socket with '%s:%u'", host.c_str(), static_cast<unsigned>(port));
        Brask::LogPrintf("\t%s", LinkError().c_str());
        return false;
    }
    return true;
}

bool SmtpSession::WaitForLink(bool encrypted) {
    const auto linked = [this, encrypted] {
        return encrypted ? m_socket->isEncrypted() : m_socket->state() == QAbstractSocket::ConnectedState;
    };
    const QDeadlineTimer deadline(m_timeoutMs);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [this, &loop, &deadline] {
        if (Cancelled() || deadline.hasExpired()) loop.quit();
    });
    if (encrypted)
        QObject::connect(m_socket.get(), &QSslSocket::encrypted, &loop, &QEventLoop::quit);
    else
        QObject::connect(m_socket.get(), &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
    if (!linked() && m_socket->state() != QAbstractSocket::UnconnectedState && !Cancelled()) {
        check.start(static_cast<int>(kWaitSliceMs));
        loop.exec();
    }
    if (linked()) return true;
    if (Cancelled())
        m_failure = eCancelled;
    else if (m_socket->state() == QAbstractSocket::UnconnectedState || !deadline.hasExpired())
        return false; // the socket's own error (it ended the attempt), which the caller logs
    else
        m_failure = eTimedOut;
    m_socket->abort();
    return false;
}

bool SmtpSession::Cancelled() const {
    return g_cancelled.load() || (m_cancel && m_cancel->load());
}

std::string SmtpSession::LinkErrorOf(EFailure failure) const {
    if (failure == eCancelled)
        return g_cancelled.load() ? "Cancelled: the program is ending." : "Cancelled by the user.";
    return LinkError();
}

std::string SmtpSession::LinkError() const {
    switch (m_failure) {
    case eCancelled:
        return LinkErrorOf(eCancelled);
    case eTimedOut:
        return "No answer from the server within " + std::to_string((m_timeoutMs + 999) / 1000) + " seconds.";
    default:
        return m_socket->errorString().toStdString();
    }
}

std::string SmtpSession::LocalName() const {
    // An address literal: a bare address is not a valid EHLO argument.
    QHostAddress local = m_socket->localAddress();
    bool isV4 = false;
    const quint32 v4 = local.toIPv4Address(&isV4);
    if (isV4) local = QHostAddress(v4);
    const QString literal = isV4 ? QStringLiteral("[%1]") : QStringLiteral("[IPv6:%1]");
    return literal.arg(local.toString()).toStdString();
}

bool SmtpSession::Hello() {
    const std::string name = LocalName();
    m_capabilities.clear();
    if (SendCommand(eHello, "EHLO " + name)) {
        // The first line greets; every further line names one extension.
        for (std::size_t i = 1; i < m_lastReply.size(); ++i)
            m_capabilities.push_back(
                Upper(m_lastReply[i].size() > 4 ? m_lastReply[i].substr(4) : std::string()));
        return true;
    }
    // Only a refusal is worth a HELO; a timeout or an endless reply is not.
    if (m_failure != eNone) return false;
    return SendCommand(eHello, "HELO " + name);
}

const std::string* SmtpSession::FindCapability(std::string_view keyword) const {
    for (const std::string& capability : m_capabilities)
        if (capability == keyword || (capability.starts_with(keyword) && (capability[keyword.size()] == ' ' ||
                                                                          capability[keyword.size()] == '=')))
            return &capability;
    return nullptr;
}

bool SmtpSession::StartTls(const std::string& host) {
    if (!SendCommand(eStartTls, "STARTTLS")) return false;
    // Anything the server sent after its answer would count as encrypted
    // later: refuse it rather than let an attacker slip in replies.
    if (m_socket->bytesAvailable() > 0) {
        Brask::LogPrintf("Error: SMTP server sent data before the TLS handshake.");
        return false;
    }
    m_socket->startClientEncryption();
    if (!WaitForLink(true)) {
        if (m_failure == eNone)
            LogTlsFailure(host);
        else
            Brask::LogPrintf("Error: TLS with '%s' failed: %s", host.c_str(), LinkError().c_str());
        return false;
    }
    // The capabilities may change once the connection is secure (AUTH often appears only now).
    return Hello();
}

void SmtpSession::LogTlsFailure(const std::string& host) {
    m_failure = eOutOfStep; // halfway through a handshake, QUIT has no place
    Brask::LogPrintf("Error: TLS with '%s' failed: %s", host.c_str(),
                     m_socket->errorString().toStdString().c_str());
    for (const QSslError& error : m_socket->sslHandshakeErrors())
        Brask::LogPrintf("\tCertificate not accepted: %s", error.errorString().toStdString().c_str());
}

bool SmtpSession::Authenticate(const SmtpSettings& settings) {
    // An AUTH line lists the methods; without one, try both as the server may still know them.
    const std::string* offered = FindCapability("AUTH");
    std::string methods = " ";
    if (offered && offered->size() > 5) methods.append(offered->substr(5)).append(" ");
    const bool tryLogin = !offered || methods.find(" LOGIN ") != std::string::npos;
    const bool tryPlain = !offered || methods.find(" PLAIN ") != std::string::npos;
    if (tryLogin && SendCommand(eAuthLogin, "AUTH LOGIN") &&
        SendCommand(eAuthLogin, EncodeBase64::EncodeUnbroken(settings.account), "******") &&
        SendCommand(eAuthPassword, EncodeBase64::EncodeUnbroken(settings.password), "******"))
        return true;
    if (!tryPlain) {
        if (!tryLogin) Brask::LogPrintf("Error: SMTP server offers neither AUTH LOGIN nor AUTH PLAIN.");
        return false;
    }
    std::string plain;
    plain += '\0';
    plain += settings.account;
    plain += '\0';
    plain += settings.password;
    return SendCommand(eAuthPassword, "AUTH PLAIN " + EncodeBase64::EncodeUnbroken(plain),
                       "AUTH PLAIN ******");
}

bool SmtpSession::SendCommand(int row, std::string_view text, std::string_view shownAs) {
    // The log never shows credentials.
    const std::string_view shown = shownAs.empty() ? text : shownAs;
    if (text.starts_with("PASS"))
        Brask::LogPrintf("Command: 'PASS ******'");
    else if (shown.size() <= 50)
        Brask::LogPrintf("Command: '%s'", std::string(shown).c_str());
    else
        Brask::LogPrintf("Command: '%s'...", std::string(shown.substr(0, 50)).c_str());
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        Brask::LogPrintf("Socket error");
        Brask::LogPrintf("\tNot connected.");
        return false;
    }
    std::string bytes(text);
    bytes += "\r\n";
    if (!WriteAll(bytes)) return false;
    return row == eNoReply || ReadReply(row);
}

bool SmtpSession::Wait(bool forWrite, const QDeadlineTimer& deadline) {
    for (;;) {
        if (Cancelled()) {
            m_failure = eCancelled;
            return false;
        }
        if (deadline.hasExpired()) {
            m_failure = forWrite ? eWriteStalled : eTimedOut;
            return false;
        }
        const int slice = static_cast<int>(std::min(deadline.remainingTime(), kWaitSliceMs));
        if (forWrite ? m_socket->waitForBytesWritten(slice) : m_socket->waitForReadyRead(slice)) return true;
        // A slice that ran out leaves the socket connected; anything else is a failure.
        if (m_socket->state() != QAbstractSocket::ConnectedState) return false;
    }
}

bool SmtpSession::WriteAll(std::string_view bytes) {
    if (m_socket->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        LogSocketError();
        return false;
    }
    // A deadline for inactivity, not for the whole transfer: a large
    // attachment to a slow server that keeps reading takes its time.
    QDeadlineTimer deadline(m_timeoutMs);
    while (m_socket->bytesToWrite() > 0) {
        if (!Wait(true, deadline)) {
            LogSocketError();
            return false;
        }
        deadline.setRemainingTime(m_timeoutMs);
    }
    return true;
}

bool SmtpSession::ReadLine(std::string& line, const QDeadlineTimer& deadline) {
    line.clear();
    bool tooLong = false;
    for (;;) {
        // Up to the line feed; what lies beyond kMaxLine is read and dropped.
        while (m_socket->bytesAvailable() > 0) {
            const QByteArray chunk = m_socket->readLine(static_cast<qint64>(kMaxLine));
            const auto size = static_cast<std::size_t>(chunk.size());
            const std::size_t room = kMaxLine - std::min(line.size(), kMaxLine);
            if (size > room) tooLong = true;
            line.append(chunk.constData(), std::min(size, room));
            if (chunk.endsWith('\n')) {
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                    line.pop_back();
                if (tooLong)
                    Brask::LogPrintf("Warning: a reply line of the server is longer than %zu bytes; the rest "
                                     "was dropped.",
                                     kMaxLine);
                return true;
            }
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState || !Wait(false, deadline)) {
            if (m_socket->bytesAvailable() > 0) continue; // the last bytes came with the close
            LogSocketError();
            return false;
        }
    }
}

void SmtpSession::LogSocketError() {
    switch (m_failure) {
    case eCancelled:
        Brask::LogPrintf("%s", LinkErrorOf(eCancelled).c_str());
        return;
    case eTimedOut:
        Brask::LogPrintf("Socket error");
        Brask::LogPrintf("\tNo answer from the server within %d seconds.", (m_timeoutMs + 999) / 1000);
        return;
    case eWriteStalled:
        Brask::LogPrintf("Socket error");
        Brask::LogPrintf("\tThe server took no data for %d seconds.", (m_timeoutMs + 999) / 1000);
        return;
    default:
        break;
    }
    Brask::LogPrintf("Socket error");
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError ||
        m_socket->state() != QAbstractSocket::ConnectedState)
        Brask::LogPrintf("\tThe server closed the connection.");
    else
        Brask::LogPrintf("\t%s", m_socket->errorString().toStdString().c_str());
}

bool SmtpSession::ReadReply(int row) {
    m_lastReply.clear();
    // One deadline for the whole reply, however many lines it has.
    const QDeadlineTimer deadline(m_timeoutMs);
    std::size_t bytes = 0;
    std::string line;
    for (;;) {
        if (!ReadLine(line, deadline)) return false;
        bytes += line.size() + 2;
        if (m_lastReply.size() >= kMaxReplyLines || bytes > kMaxReplyBytes) {
            m_failure = eOutOfStep;
            Brask::LogPrintf("Error: the server's reply is too long (over %zu lines or %zu KB); giving up.",
                             kMaxReplyLines, kMaxReplyBytes / 1024);
            return false;
        }
        m_lastReply.push_back(line);
        // "250-" continues the reply, "250 " (or a bare "250") ends it.
        if (line.size() < 4 || line[3] != '-') break;
    }
    const std::string& last = m_lastReply.back();
    int code = -1;
    if (last.size() >= 3 && std::isdigit(static_cast<unsigned char>(last[0])) &&
        std::isdigit(static_cast<unsigned char>(last[1])) &&
        std::isdigit(static_cast<unsigned char>(last[2])))
        code = std::stoi(last.substr(0, 3));
    const ReplyRow* entry = nullptr;
    for (const ReplyRow& r : kReplies)
        if (r.row == row) entry = &r;
    if (!entry || code < 0) {
        Brask::LogPrintf("Unknown response: %d", code);
        return false;
    }
    if (code == entry->code || code == 250) return true; // 250 is accepted for every row
    Brask::LogPrintf("Error: %s", entry->error);
    Brask::LogPrintf("\tServer: '%s'", MailText::StripLineBreaks(last).c_str());
    return false;
}

void SmtpSession::Quit() {
    // After a timeout, a cancel or an endless reply the conversation is out
    // of step: QUIT would only wait again.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_failure == eNone)
        (void)SendCommand(eQuit, "QUIT");
    if (m_socket) m_socket->abort();
}

} // namespace Orrin
