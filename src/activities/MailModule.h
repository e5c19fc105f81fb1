#pragma once
// The SMTP connection as the program sees it: Qt Network, with the TLS and
// Kerberos libraries it brings, costs more than a megabyte of memory in every
// run, yet most runs never send mail. So the connection lives in a module
// (belvane_mail) that MailLoader loads at the first mail or settings test;
// the program composes the message and talks SMTP through these classes and
// links no network library. Nothing crosses the module's border but these
// abstract classes and standard types: no Qt signals, whose meta-objects
// would have to be shared between the two.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Brask {
struct Options;
}

namespace Orrin {

// The SMTP settings of the Mail options (the password held in memory only).
struct SmtpSettings {
    std::string server; // host name or address; empty: SMTP is not set up
    int port = 25;
    std::string senderName;
    std::string senderAddress;
    std::string account; // empty: no authentication
    std::string password;
    bool allowUnencrypted = false; // mail and password may go over a plain connection

    // The Mail options' values.
    static SmtpSettings From(const Brask::Options& options);
};

// How long a mail server may take to answer, unless a test says otherwise.
inline constexpr int kSmtpTimeoutMs = 30000;

// How a connection is made; the defaults are the program's.
struct SmtpConnectionOptions {
    int timeoutMs = kSmtpTimeoutMs;
    // PEM certificates trusted besides the system's (tests).
    std::string extraCaPem;
    // The port that speaks TLS from the start.
    int implicitTlsPort = 465;
    // Whether a server on the loopback address may go without TLS.
    bool loopbackExempt = true;
};

// One connection to an SMTP server (SmtpSession).
class ISmtpSession {
public:
    // Rows of the reply table: what a command expects back. 0 expects nothing.
    enum ERow : int {
        eNoReply = 0,
        eGreeting = 1,
        eHello = 2,
        eMailFrom = 3,
        eRcptTo = 4,
        eData = 5,
        eQuit = 6,
        eAuthLogin = 7,
        eAuthPassword = 8,
        eStartTls = 9,
        eEndOfData = 10,
    };

    virtual ~ISmtpSession() = default;
    // Connects, greets, secures and authenticates with these settings.
    [[nodiscard]] virtual bool Connect(const SmtpSettings& settings) = 0;
    // Sends the text and CR LF; with a row, reads the reply and checks it.
    // shownAs replaces the text in the log (credentials).
    [[nodiscard]] virtual bool SendCommand(int row, std::string_view text, std::string_view shownAs) = 0;
    [[nodiscard]] bool SendCommand(int row, std::string_view text) { return SendCommand(row, text, {}); }
    // QUIT when still connected, then closes.
    virtual void Quit() = 0;
    virtual bool IsEncrypted() const = 0;
    // This session gives up at its next wait for the server while the flag is set.
    virtual void SetCancel(std::shared_ptr<const std::atomic<bool>> flag) = 0;
};

class MailModule {
public:
    virtual ~MailModule() = default;
    virtual std::unique_ptr<ISmtpSession> NewSession(const SmtpConnectionOptions& options) = 0;
    // While set, every session's waits for the server end at once, with a
    // log line (the program is ending).
    virtual void CancelAll(bool cancel) = 0;
};

// Where CMailSMTP finds the module: nullptr when it cannot be loaded.
using MailModuleSource = std::function<MailModule*()>;

// Where the module's log lines go: the program's log (on the thread that logs).
using MailLogSink = void (*)(const char* line);

// The module exports one function of this type, named kMailModuleEntry. It
// returns nullptr when the caller was built against another version of these
// classes (a module left over from another build).
using MailModuleEntry = MailModule* (*)(int version, MailLogSink log);
inline constexpr const char* kMailModuleEntry = "belvane_mail_module";
// Raised whenever a class above changes.
inline constexpr int kMailModuleVersion = 1;

// The module's classes as plain objects, for the module's entry and for tests
// that link them directly.
MailModule& LinkedMailModule();

} // namespace Orrin
