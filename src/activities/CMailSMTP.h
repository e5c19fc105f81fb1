#pragma once
// Sends an alarm's e-mail straight to an SMTP server: composes the message
// and holds the conversation through a connection of the mail module
// (MailModule.h), whose calls block, so run it off the user-interface
// thread. Every send and every test opens and closes its own connection;
// only the configuration lasts.
//
// Security: STARTTLS whenever the server offers it, implicit TLS on port 465,
// the server's certificate verified against the system's CAs. Nothing (no
// account, no password, no message) travels over an unencrypted connection,
// unless the server is on the loopback address or the user allowed it
// (allowUnencrypted): a server, or someone in between, that leaves STARTTLS
// out gets no mail.

#include "CMail.h"
#include "MailModule.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Orrin {

class CMailSMTP final : public CMail {
public:
    static constexpr int kDefaultTimeoutMs = kSmtpTimeoutMs;

    // The module that makes the connections: the loaded one, or LinkedMailModule.
    explicit CMailSMTP(MailModuleSource module);

    // The configuration shared by every CMailSMTP of the process (thread-safe).
    static void Configure(const SmtpSettings& settings);
    static SmtpSettings Configuration();

    bool IsAvailable() const override; // the server is set
    bool Logon(const std::string& profile) override;
    void Logoff() override;
    bool SupportsAddressBook() const override { return false; }
    bool SupportsAttachments() const override { return true; }
    void AddressBook(CMailAddressList& to, CMailAddressList& cc, CMailAddressList& bcc) override;
    [[nodiscard]] int Send(const std::string& subject, const std::string& text, const CMailAddressList& to,
                           const CMailAddressList& cc, const CMailAddressList& bcc,
                           const std::vector<std::string>& attachments, std::string* reason) override;
    // Entries without an address are removed (1), or stop an interactive
    // check (2); 0 when every entry has an address.
    [[nodiscard]] int ResolveAddresses(CMailAddressList& to, CMailAddressList& cc, CMailAddressList& bcc,
                                       bool interactive) override;
    void Cancel(bool cancel) override;

    // Whether these settings work (not the configured ones): connects, greets
    // and authenticates; without an account also names senderAddress as
    // sender and recipient. Blocks like Send.
    // Logs why a test failed, and keeps that line for FailureOfLastTest.
    [[nodiscard]] bool TestConnection(const SmtpSettings& settings);
    // The last line the failed test logged (why it failed); empty after a good one.
    std::string FailureOfLastTest() const { return m_lastFailure; }
    // While the flag is set, this object's sessions give up at the next wait
    // (a test the user no longer waits for).
    void SetCancel(std::shared_ptr<const std::atomic<bool>> flag) { m_cancel = std::move(flag); }

    // For tests: a shorter wait for the connection and each reply, and
    // certificates trusted by this object besides the system's.
    void SetTimeoutMs(int ms) { m_connection.timeoutMs = ms; }
    int GetTimeoutMs() const { return m_connection.timeoutMs; }
    // PEM text.
    void SetExtraCaCertificates(std::string pem) { m_connection.extraCaPem = std::move(pem); }
    // The port that speaks TLS from the start (465); tests use a free port.
    void SetImplicitTlsPort(int port) { m_connection.implicitTlsPort = port; }
    // Whether a server on the loopback address may go without TLS (it may);
    // tests of the rule for other servers turn it off.
    void SetLoopbackExempt(bool exempt) { m_connection.loopbackExempt = exempt; }

private:
    // A connection of the module; nullptr (logged) when there is no module.
    std::unique_ptr<ISmtpSession> NewSession();
    // Connects and sends; the session stays open for QUIT. leftOut: why each attachment left out was.
    int Deliver(std::unique_ptr<ISmtpSession>& session, const std::string& subject, const std::string& text,
                const CMailAddressList& to, const CMailAddressList& cc, const CMailAddressList& bcc,
                const std::vector<std::string>& attachments, std::vector<std::string>& leftOut);
    int Transmit(ISmtpSession& session, const SmtpSettings& settings, const std::string& subject,
                 const std::string& text, const CMailAddressList& to, const CMailAddressList& cc,
                 const CMailAddressList& bcc, const std::vector<std::string>& attachments,
                 std::vector<std::string>& leftOut);

    MailModuleSource m_module;
    SmtpConnectionOptions m_connection;
    std::shared_ptr<const std::atomic<bool>> m_cancel;
    std::string m_lastFailure;
};

} // namespace Orrin
