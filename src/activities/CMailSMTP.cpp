#include "CMailSMTP.h"

#include "MyLog.h"

#include <mutex>

namespace Orrin {

namespace {

std::mutex g_configMutex;
SmtpSettings& Config() {
    static SmtpSettings settings;
    return settings;
}

// Removes the entries without address: 1 when any went, 2 at once when interactive.
int ResolveList(CMailAddressList& list, bool interactive) {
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

} // namespace

CMailSMTP::CMailSMTP() {
    m_bAvailable = true;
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
    return !Configuration().server.empty();
}

bool CMailSMTP::Logon(const std::string& /*profile*/) {
    return true;
}

void CMailSMTP::Logoff() {}

void CMailSMTP::AddressBook(CMailAddressList&, CMailAddressList&, CMailAddressList&) {}

int CMailSMTP::ResolveAddresses(CMailAddressList& to, CMailAddressList& cc, CMailAddressList& bcc,
                                bool interactive) {
    int result = eAllResolved;
    for (CMailAddressList* list : {&to, &cc, &bcc}) {
        const int listResult = ResolveList(*list, interactive);
        if (listResult == eUnresolved || listResult == eCancelled) return listResult;
        if (listResult == eRemoved) result = eRemoved;
    }
    return result;
}

int CMailSMTP::Send(const std::string&, const std::string&, const CMailAddressList& to,
                    const CMailAddressList& cc, const CMailAddressList& bcc,
                    const std::vector<std::string>&) {
    if (to.empty() && cc.empty() && bcc.empty()) return eNoRecipient;
    return eNoConnection; // the client comes next
}

bool CMailSMTP::TestConnection(const SmtpSettings&) {
    return false;
}

} // namespace Orrin
