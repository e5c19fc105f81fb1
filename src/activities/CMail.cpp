#include "CMail.h"

#include "MyLog.h"

namespace Orrin {

namespace {

// A sender ready for use: available and logged on.
std::shared_ptr<CMail> Ready(std::shared_ptr<CMail> candidate, const std::string& profile) {
    if (candidate->IsAvailable() && candidate->Logon(profile)) return candidate;
    return nullptr;
}

} // namespace

void CMailSelection::Select(int useMail, const std::string& defaultProfile) {
    if (useMail == 0) return; // a sender selected earlier in this run stays
    if (useMail == 3) {
        if (auto smtp = Ready(m_makeSmtp(), std::string())) {
            Brask::LogPrintf("Mail: using SMTP.");
            m_sender = std::move(smtp);
        }
        return;
    }
    // The system mail program (1 or 2) does not exist here: SMTP stands in for it.
    if (auto smtp = Ready(m_makeSmtp(), defaultProfile)) {
        Brask::LogPrintf("Mail: using SMTP.");
        m_sender = std::move(smtp);
        return;
    }
    Brask::LogPrintf("Mail: no mail support.");
    m_sender.reset();
}

void CMailSelection::Shutdown() {
    if (m_sender) m_sender->Logoff();
    m_sender.reset();
}

} // namespace Orrin
