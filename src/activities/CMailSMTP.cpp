/*
 * Sends mail over SMTP through sessions made by a mail module, using process-wide settings guarded
 * by a mutex. Send calls Deliver, which rejects missing or address-less recipients before
 * connecting, then opens a session and hands it to Transmit. Transmit writes the envelope, the
 * headers, a quoted-printable body and any Base64 attachments as MIME multipart. The log lines
 * captured during a send are condensed by FailureLine into the reason returned to the caller, and
 * this happens before QUIT adds lines of its own. ResolveAddresses removes or rejects entries
 * without an address, and TestConnection checks settings the same way, keeping its failure line in
 * m_lastFailure.
 */
#include "CMailSMTP.h"

#include "EncodeBase64.h"
#include "LogCapture.h"
#include "MailText.h"
#include "MyLog.h"
#include "Options.h"

#include <QUuid>

#include <mutex>

namespace Orrin {

namespace {

// Shared by every CMailSMTP instance and by sends on worker threads. Configure and Configuration
// copy the settings under this lock, so each send works on its own snapshot.
std::mutex g_configMutex;
SmtpSettings& Config() {
    static SmtpSettings settings;
    return settings;
}

// Removes the entries without address: 1 when any went, 2 at once when interactive.
int ResolveList(CMailAddressList& list, bool interactive) {
    // Names are collected first and removed afterwards, because removing entries while iterating
    // the list would break the loop. When interactive, the first unresolved name returns
    // eUnresolved and the list is left unchanged.
    int result = CMail::eAllResolved;
    std::vector<std::string> unresolved;
    for (const auto& [name, address] : list)
        if (address.empty()) unresolved.push_back(name);
    for (const std::string& name : unresolved) {
        if (interactive) return CMail::eUnresolved;
        Brask::LogPrintf("Removing address: '%s'", name.c_str());
        list.Remove(name);
        result = CMail::eRemoved;
    }
    return result;
}

bool IsFailure(const std::string& line) {
    // rfind(prefix, 0) can only match at position 0, so each test is a starts-with check.
    return line.rfind("Error", 0) == 0 || line.rfind("Unable", 0) == 0 ||
           line.rfind("Socket error", 0) == 0 || line.rfind("Cancelled", 0) == 0 ||
           line.rfind("Unknown response", 0) == 0;
}

// The logged reason of a failure: the last line that names a failure, with
// the indented lines that explain it ("Error: ...: Server: '535 ...'").
// "Not connected" is only the echo of an earlier failure (HELO after a
// connection lost at EHLO): that earlier one says why.
std::string FailureLine(const std::vector<std::string>& lines) {
    // Precondition: lines is not empty. The loop walks backward. A failure line followed by "\tNot
    // connected." is only a fallback, and the search goes on to an earlier failure that is not an
    // echo. With no failure line at all, the last line is used. Example: in ["Error A", "\tServer:
    // '535 x'", "Error B", "\tNot connected."], "Error B" is an echo, so "Error A" is chosen.
    std::size_t at = lines.size() - 1;
    bool found = false;
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!IsFailure(lines[i])) continue;
        const bool echo = i + 1 < lines.size() && lines[i + 1] == "\tNot connected.";
        if (!found || !echo) at = i;
        found = true;
        if (!echo) break;
    }
    std::string text = lines[at];
    // Joins the indented lines that follow, without their tab: after a sentence-ending period with
    // a space, otherwise with ": ". The example above gives "Error A: Server: '535 x'".
    for (std::size_t i = at + 1; i < lines.size() && !lines[i].empty() && lines[i][0] == '\t'; ++i)
        text += (text.back() == '.' ? " " : ": ") + lines[i].substr(1);
    return text;
}

} // namespace

CMailSMTP::CMailSMTP(MailModuleSource module) : m_module(std::move(module)) {
    // IsAvailable below checks the configured server rather than this flag.
    m_bAvailable = true;
}

std::unique_ptr<ISmtpSession> CMailSMTP::NewSession() {
    // With no module source, or a source that returns null, there is no session.
    MailModule* module = m_module ? m_module() : nullptr;
    if (!module) {
        // The loader has logged why.
        Brask::LogPrintf("Error: no connection to the SMTP server: Belvane's mail module is not available.");
        return nullptr;
    }
    std::unique_ptr<ISmtpSession> session = module->NewSession(m_connection);
    // Each new session takes m_cancel as its starting cancel state.
    session->SetCancel(m_cancel);
    return session;
}

void CMailSMTP::Cancel(bool cancel) {
    // Passed to the module's CancelAll. When no module is available, nothing happens.
    if (MailModule* module = m_module ? m_module() : nullptr) module->CancelAll(cancel);
}

void CMailSMTP::Configure(const SmtpSettings& settings) {
    std::lock_guard<std::mutex> lock(g_configMutex);
    Config() = settings;
}

SmtpSettings CMailSMTP::Configuration() {
    std::lock_guard<std::mutex> lock(g_configMutex);
    return Config();
}

bool CMailSMTP::IsAvailable() const {
    // Available only while a server is configured. The settings are read under the lock.
    return !Configuration().server.empty();
}

bool CMailSMTP::Logon(const std::string& /*profile*/) {
    // The profile is ignored: SMTP needs no logon step, so this always succeeds.
    return true;
}

void CMailSMTP::Logoff() {}

void CMailSMTP::AddressBook(CMailAddressList&, CMailAddressList&, CMailAddressList&) {}

int CMailSMTP::ResolveAddresses(CMailAddressList& to, CMailAddressList& cc, CMailAddressList& bcc,
                                bool interactive) {
    int result = eAllResolved;
    // Lists are checked in the order to, cc, bcc. An unresolved result stops at once and leaves
    // the later lists untouched. A removal in any list makes eRemoved the overall result.
    for (CMailAddressList* list : {&to, &cc, &bcc}) {
        const int listResult = ResolveList(*list, interactive);
        if (listResult == eUnresolved || listResult == eCancelled) return listResult;
        if (listResult == eRemoved) result = eRemoved;
    }
    return result;
}

namespace {

// Sends one part of the message (headers, body, an attachment), with SMTP's
// dot-stuffing. The part ends where a line ends.
bool SendPart(ISmtpSession& session, const std::string& text) {
    // Dot-stuffing keeps a line that begins with a period from ending the DATA section early.
    // Parts get no server reply until the final period.
    return session.SendCommand(ISmtpSession::eNoReply, MailText::DotStuff(text));
}

std::string AddressHeader(const char* header, const CMailAddressList& list) {
    std::string line = header;
    line += ": ";
    bool first = true;
    for (const auto& [name, address] : list) {
        // Example: "To: Ann Lee <…>,\r\n Bob <…>". The leading space marks the continuation line.
        if (!first) line += ",\r\n "; // folded, so that long lists keep lines short
        line += MailText::FormatMailbox(name, address);
        first = false;
    }
    return line;
}

// A boundary that quoted-printable and Base64 text can never contain ("=_").
std::string NewBoundary() {
    // A fresh UUID for each message keeps boundaries distinct from message to message.
    return "=_Belvane_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

} // namespace

int CMailSMTP::Send(const std::string& subject, const std::string& text, const CMailAddressList& to,
                    const CMailAddressList& cc, const CMailAddressList& bcc,
                    const std::vector<std::string>& attachments, std::string* reason) {
    // The lines this send logs say why it failed, as they do for the settings test.
    Brask::LogCapture capture;
    // Declared here rather than inside Deliver, so the session outlives it and Quit runs only
    // after the reason has been read.
    std::unique_ptr<ISmtpSession> session;
    std::vector<std::string> leftOut;
    const int result = Deliver(session, subject, text, to, cc, bcc, attachments, leftOut);
    // The reason is read before QUIT adds lines of its own.
    if (reason) {
        // Left-out attachments give their logged reasons joined by spaces. Any other failure takes
        // FailureLine of the captured lines. A full send leaves the reason empty.
        reason->clear();
        if (result == eAttachmentLeftOut) {
            for (const std::string& why : leftOut)
                *reason += (reason->empty() ? "" : " ") + why;
        } else if (result != eSent && !capture.Lines().empty()) {
            *reason = FailureLine(capture.Lines());
        }
    }
    // Only a session that was actually created gets QUIT.
    if (session) session->Quit();
    return result;
}

int CMailSMTP::Deliver(std::unique_ptr<ISmtpSession>& session, const std::string& subject,
                       const std::string& text, const CMailAddressList& to, const CMailAddressList& cc,
                       const CMailAddressList& bcc, const std::vector<std::string>& attachments,
                       std::vector<std::string>& leftOut) {
    // With all three lists empty, no connection is attempted.
    if (to.empty() && cc.empty() && bcc.empty()) {
        Brask::LogPrintf("Error: the e-mail has no recipient.");
        return eNoRecipient;
    }
    // A recipient without address cannot be named to the server: say so before connecting.
    for (const CMailAddressList* list : {&to, &cc, &bcc})
        for (const auto& [name, address] : *list)
            if (MailText::CleanAddress(address).empty()) {
                // Line breaks are removed from the name before it is logged.
                Brask::LogPrintf("Error: no e-mail address for '%s'",
                                 MailText::StripLineBreaks(name).c_str());
                return eNoRecipient;
            }
    // One snapshot of the settings for the whole send, so a Configure call during the send cannot
    // mix old and new values.
    const SmtpSettings settings = Configuration();
    session = NewSession();
    // A null session means the mail module is missing, and NewSession has already logged why.
    if (!session) return eNoConnection;
    if (!session->Connect(settings)) return eNoConnection;
    return Transmit(*session, settings, subject, text, to, cc, bcc, attachments, leftOut);
}

int CMailSMTP::Transmit(ISmtpSession& session, const SmtpSettings& settings, const std::string& subject,
                        const std::string& text, const CMailAddressList& to, const CMailAddressList& cc,
                        const CMailAddressList& bcc, const std::vector<std::string>& attachments,
                        std::vector<std::string>& leftOut) {
    const std::string sender = MailText::CleanAddress(settings.senderAddress);
    if (!session.SendCommand(ISmtpSession::eMailFrom, "MAIL From: <" + sender + ">")) return eSendFailed;
    // Every recipient of to, cc and bcc goes into the envelope, and a single rejected recipient
    // fails the whole send.
    for (const CMailAddressList* list : {&to, &cc, &bcc})
        for (const auto& entry : *list)
            if (!session.SendCommand(ISmtpSession::eRcptTo,
                                     "RCPT To: <" + MailText::CleanAddress(entry.second) + ">"))
                return eSendFailed;
    if (!session.SendCommand(ISmtpSession::eData, "DATA")) return eSendFailed;

    std::vector<std::string> headers;
    // The From header carries the configured sender name. Reply-To carries only the cleaned
    // address.
    headers.push_back("From: " + MailText::FormatMailbox(settings.senderName, sender));
    headers.push_back("Reply-To: " + sender);
    if (!to.empty()) headers.push_back(AddressHeader("To", to));
    if (!cc.empty()) headers.push_back(AddressHeader("cc", cc));
    // bcc: in the envelope only.
    headers.push_back("Date: " + MailText::DateNow());
    headers.push_back("Subject: " + MailText::EncodeHeaderText(subject));
    // The domain is everything after the first '@', so a sender "x@y" gives "y". A sender without
    // '@' gives "localhost".
    const std::string domain =
        sender.find('@') != std::string::npos ? sender.substr(sender.find('@') + 1) : "localhost";
    headers.push_back("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() +
                      "@" + domain + ">");
    // Normal priority writes no X-Priority header.
    if (GetPriority() == ePriorityHigh) headers.push_back("X-Priority: 1 (Highest)");
    if (GetPriority() == ePriorityLow) headers.push_back("X-Priority: 5 (Lowest)");
    headers.push_back(std::string("X-Mailer: Belvane -- ") + BELVANE_WEBSITE);
    headers.push_back("MIME-Version: 1.0");
    const std::string boundary = NewBoundary();
    const char* textPart =
        "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable";
    // Without attachments the message is a single text part. With attachments, the text part's
    // headers follow the multipart header, an empty entry and the first boundary line.
    if (attachments.empty()) {
        headers.push_back(textPart);
    } else {
        headers.push_back("Content-Type: multipart/mixed; boundary=\"" + boundary + "\"");
        // The empty entry separates the top-level headers from the first body part.
        headers.push_back("");
        headers.push_back("--" + boundary + "\r\n" + textPart);
    }
    for (const std::string& header : headers)
        if (!SendPart(session, header)) return eSendFailed;
    // An empty line, then the text.
    if (!SendPart(session, "\r\n" + MailText::EncodeQuotedPrintable(text))) return eSendFailed;

    if (!attachments.empty()) {
        // The line break that ends the text belongs to the boundary that follows.
        for (const std::string& path : attachments) {
            Brask::LogPrintf("Sending attachment '%s'...", path.c_str());
            // The log line the encoder writes while failing becomes this file's reason. The file
            // is skipped and the send goes on, ending as eAttachmentLeftOut.
            EncodeBase64 encoder;
            bool encoded = false;
            {
                // The encoder's line names the file and says what went wrong with it.
                const Brask::LogCapture why;
                encoded = encoder.EncodeFile(path);
                if (!encoded)
                    leftOut.push_back(why.Lines().empty() ? "Unable to read attachment '" + path + "'."
                                                          : why.Lines().back());
            }
            if (!encoded) {
                Brask::LogPrintf("Error encoding attachment '%s' -- might not exist", path.c_str());
                continue;
            }
            const std::string name = MailText::EncodeDisplayName(encoder.GetFileName());
            // The name is wrapped in quotes unless EncodeDisplayName has already quoted it.
            const std::string quoted = name.starts_with("\"") ? name : "\"" + name + "\"";
            // The encoded text is sent without its last two characters. A failure here, after some
            // parts have gone out, returns eAttachmentFailed.
            if (!SendPart(session,
                          "--" + boundary + "\r\nContent-Type: application/octet-stream; name=" + quoted +
                              "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
                              "filename=" +
                              quoted + "\r\n") ||
                !SendPart(session, encoder.GetEncoded().substr(0, encoder.GetEncoded().size() - 2)))
                return eAttachmentFailed;
        }
        // The closing boundary, marked by the trailing "--", ends the multipart body.
        if (!SendPart(session, "--" + boundary + "--")) return eAttachmentFailed;
    }
    // The lone period ends the data; the server's answer says whether it took the message.
    if (!session.SendCommand(ISmtpSession::eEndOfData, ".")) return eSendFailed;
    // eSent only when no attachment was left out. Otherwise the server took the message without
    // some of its files.
    return leftOut.empty() ? eSent : eAttachmentLeftOut;
}

// Like a send, this captures its own log lines so it can report why the test failed.
bool CMailSMTP::TestConnection(const SmtpSettings& settings) {
    Brask::LogCapture capture;
    const std::unique_ptr<ISmtpSession> session = NewSession();
    // With an account set, a successful Connect is enough. Without one, the test also needs MAIL
    // From and RCPT To, both to the sender's own address, to be accepted.
    bool ok = session && session->Connect(settings);
    if (ok && settings.account.empty()) {
        const std::string address = MailText::CleanAddress(settings.senderAddress);
        ok = session->SendCommand(ISmtpSession::eMailFrom, "MAIL From: <" + address + ">") &&
             session->SendCommand(ISmtpSession::eRcptTo, "RCPT To: <" + address + ">");
    }
    // The line that says why, before QUIT adds its own.
    m_lastFailure = ok || capture.Lines().empty() ? std::string() : FailureLine(capture.Lines());
    if (session) session->Quit();
    return ok;
}

// Copies the SMTP fields of the options one by one.
SmtpSettings SmtpSettings::From(const Brask::Options& options) {
    SmtpSettings smtp;
    smtp.server = options.smtpServer;
    smtp.port = options.smtpPort;
    smtp.senderName = options.smtpName;
    smtp.senderAddress = options.smtpAddress;
    smtp.account = options.smtpAccount;
    smtp.password = options.smtpPassword;
    smtp.allowUnencrypted = options.smtpAllowUnencrypted;
    return smtp;
}

} // namespace Orrin
