#pragma once
// One connection to an SMTP server: greeting, EHLO (or HELO), STARTTLS,
// authentication, and commands checked against the reply table. Blocking Qt
// socket calls with a deadline for the connection, for every whole reply
// and for each pause while writing.
//
// A reply is read whole: lines up to the one whose code is followed by a
// space (the last line of a multi-line reply), so that EHLO's capabilities
// are all seen and no line is taken for the answer to the next command.

#include "MailModule.h"

#include <QList>
#include <QSslCertificate>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QDeadlineTimer;
class QSslSocket;

namespace Orrin {

class SmtpSession final : public ISmtpSession {
public:
    SmtpSession(int timeoutMs, QList<QSslCertificate> extraCa, int implicitTlsPort, bool loopbackExempt = true);
    ~SmtpSession() override;
    SmtpSession(const SmtpSession&) = delete;
    SmtpSession& operator=(const SmtpSession&) = delete;

    // Connects, greets, secures and authenticates with these settings.
    [[nodiscard]] bool Connect(const SmtpSettings& settings) override;
    using ISmtpSession::SendCommand;
    // Sends the text and CR LF; with a row, reads the reply and checks it.
    // shownAs replaces the text in the log (credentials).
    [[nodiscard]] bool SendCommand(int row, std::string_view text, std::string_view shownAs) override;
    // QUIT when still connected, then closes.
    void Quit() override;
    bool IsEncrypted() const override;

    // While set, every session's waits for the server end at once, with a
    // log line (the program is ending). Seen within a tenth of a second,
    // except while connecting or in a TLS handshake.
    static void CancelAll(bool cancel);
    // This session alone gives up the same way while the flag is set (a
    // settings test the user closed).
    void SetCancel(std::shared_ptr<const std::atomic<bool>> flag) override { m_cancel = std::move(flag); }

private:
    bool OpenSocket(const std::string& host, int port);
    bool Hello();
    bool StartTls(const std::string& host);
    bool Authenticate(const SmtpSettings& settings);
    bool ReadReply(int row);
    bool ReadLine(std::string& line, const QDeadlineTimer& deadline);
    // Waits for bytes to read (or written); false on a timeout, a cancel or a
    // closed connection.
    bool Wait(bool forWrite, const QDeadlineTimer& deadline);
    // The connection, or with encrypted the TLS handshake too, within the
    // time limit; waited for in the socket's events rather than in one
    // blocking call, so that a cancel at exit ends it at once.
    bool WaitForLink(bool encrypted);
    // Why WaitForLink failed, for the log.
    std::string LinkError() const;
    bool Cancelled() const;
    bool WriteAll(std::string_view bytes);
    void LogSocketError();
    void LogTlsFailure(const std::string& host);
    std::string LocalName() const;
    const std::string* FindCapability(std::string_view keyword) const;

    int m_timeoutMs;
    QList<QSslCertificate> m_extraCa;
    int m_implicitTlsPort;
    bool m_loopbackExempt;
    std::unique_ptr<QSslSocket> m_socket;
    std::vector<std::string> m_capabilities;
    std::vector<std::string> m_lastReply; // the lines of the last reply
    // Why the conversation stopped, where it cannot go on.
    enum EFailure { eNone, eTimedOut, eWriteStalled, eOutOfStep, eCancelled };
    EFailure m_failure = eNone;
    std::string LinkErrorOf(EFailure failure) const;
    std::shared_ptr<const std::atomic<bool>> m_cancel;
};

// Whether the connection may carry the session (account, password, message):
// over TLS always; in the clear only to the loopback address or when the
// user allowed unencrypted connections.
bool MayUseConnection(bool encrypted, bool loopbackPeer, bool allowUnencrypted);

} // namespace Orrin
