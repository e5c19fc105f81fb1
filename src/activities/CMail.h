#pragma once
// The application's mail sender: one object behind CMail, chosen by the
// "UseMail" setting. On this platform there is no system mail library, so the
// older choices of the system mail program fall back to SMTP.

#include "CMailAddressList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orrin {

class CMail {
public:
    // Result of Send; the event window turns each into a log-window message.
    enum ESendResult : int {
        eSent = 0,
        eAttachmentLeftOut = 1, // sent, but one or more attachments were left out
        eNoConnection = 2,      // connection, greeting, EHLO/HELO, TLS or authentication failed
        eNoRecipient = 3,       // no recipient, or one could not be resolved
        eAttachmentFailed = 4,
        eSendFailed = 5,
    };
    // Result of ResolveAddresses.
    enum EResolveResult : int {
        eAllResolved = 0,
        eRemoved = 1,    // entries without address were removed
        eUnresolved = 2, // interactive, and an entry has no address
        eCancelled = 3,
    };
    // Values of the priority: only high and low write a header line.
    enum EPriority : int { ePriorityHigh = 0, ePriorityNormal = 1, ePriorityLow = 2 };

    CMail() = default;
    virtual ~CMail() = default;
    CMail(const CMail&) = delete;
    CMail& operator=(const CMail&) = delete;

    virtual bool IsAvailable() const = 0;
    virtual bool Logon(const std::string& profile) = 0;
    virtual void Logoff() = 0;
    virtual bool SupportsAddressBook() const = 0;
    virtual bool SupportsAttachments() const = 0;
    virtual void AddressBook(CMailAddressList& to, CMailAddressList& cc, CMailAddressList& bcc) = 0;
    // Blocks until the message is sent or has failed: call it off the
    // user-interface thread (CMailSendJob does). Safe to call from several
    // threads at once. Text is UTF-8; attachments are full file paths.
    // reason (may be nullptr) gets why the send failed or left attachments
    // out, as the sender logged it (the server's reply, the socket's or the
    // file's error; never a credential nor the message); empty when sent in full.
    [[nodiscard]] virtual int Send(const std::string& subject, const std::string& text,
                                   const CMailAddressList& to, const CMailAddressList& cc,
                                   const CMailAddressList& bcc, const std::vector<std::string>& attachments,
                                   std::string* reason) = 0;
    [[nodiscard]] virtual int ResolveAddresses(CMailAddressList& to, CMailAddressList& cc,
                                               CMailAddressList& bcc, bool interactive) = 0;
    // While set, sends under way give up at their next wait for the server
    // (the program is ending); cleared, new sends go ahead.
    virtual void Cancel(bool cancel) = 0;

    int GetPriority() const { return m_nPriority; }

protected:
    bool m_bAvailable = false;

private:
    int m_nPriority = ePriorityNormal;
};

// The application's one sender, replaced when the options are confirmed.
// Held as a shared pointer so that a send still running on a worker thread
// keeps the sender it started with.
class CMailSelection {
public:
    // makeSmtp makes an SMTP sender.
    explicit CMailSelection(std::function<std::shared_ptr<CMail>()> makeSmtp) : m_makeSmtp(std::move(makeSmtp)) {}

    // Selects by "UseMail" (0 none, 1 or 2 the system mail program with the
    // profile, 3 SMTP) and logs the choice. A choice that yields no sender
    // keeps the one selected earlier, except where the system mail program
    // was asked for and nothing works: then there is no sender.
    void Select(int useMail, const std::string& defaultProfile);
    std::shared_ptr<CMail> Get() const { return m_sender; }
    bool HasMail() const { return m_sender != nullptr; }
    // At exit: logs the sender off and releases it.
    void Shutdown();

private:
    std::function<std::shared_ptr<CMail>()> m_makeSmtp;
    std::shared_ptr<CMail> m_sender;
};

} // namespace Orrin
