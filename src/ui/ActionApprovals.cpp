#include "ActionApprovals.h"

#include "CAlarm.h"
#include "MyLog.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace {

// Each field with its length first, so no two different actions can give the same bytes.
class Canonical {
public:
    explicit Canonical(const char* kind) { Add(kind); }
    Canonical& Add(const std::string& field) {
        m_bytes += QByteArray::number(static_cast<qulonglong>(field.size()));
        m_bytes += ':';
        m_bytes += QByteArray::fromStdString(field);
        m_bytes += ';';
        return *this;
    }
    Canonical& Add(const Orrin::CMailAddressList& list) {
        Add(std::to_string(list.size()));
        for (const auto& [name, address] : list)
            Add(name).Add(address);
        return *this;
    }
    std::string Hash() const {
        return QCryptographicHash::hash(m_bytes, QCryptographicHash::Sha256).toHex().toStdString();
    }

private:
    QByteArray m_bytes;
};

} // namespace

ActionApprovals::ActionApprovals(ApprovalStorage storage) : m_storage(std::move(storage)) {
    if (m_storage.load)
        for (const std::string& key : m_storage.load())
            m_keys.insert(key);
}

std::string ActionApprovals::KeyOf(const LaunchRequest& request) {
    Canonical form("launch/1");
    // The message always counts: the name is filled in first and can itself spell a
    // variable ("%message%" from a name "%message%" and arguments "%name%"), so only
    // the message as approved may reach the arguments.
    form.Add(request.name).Add(request.application).Add(request.arguments).Add(request.message);
    return form.Hash();
}

std::string ActionApprovals::KeyOf(const MailRequest& request) {
    Canonical form("mail/1");
    form.Add(request.name).Add(request.to).Add(request.cc).Add(request.bcc);
    form.Add(std::to_string(request.attachments.size()));
    for (const std::string& path : request.attachments)
        form.Add(path);
    return form.Hash();
}

bool ActionApprovals::IsApproved(const std::string& key) const {
    return m_keys.count(key) != 0;
}

bool ActionApprovals::Approve(const std::string& key) {
    m_keys.insert(key);
    if (!m_storage.save) return false;
    // Another instance may have approved others meanwhile: they are kept.
    std::set<std::string> all = m_keys;
    if (m_storage.load)
        for (const std::string& stored : m_storage.load())
            all.insert(stored);
    m_keys = all;
    if (m_storage.save({all.begin(), all.end()})) return true;
    Brask::LogPrintf("ActionApprovals: the approval could not be stored; it holds until the program ends.");
    return false;
}

bool ActionApprovals::ApproveAlarm(const CAlarm& alarm) {
    bool stored = true;
    if (!alarm.run.application.empty()) stored = Approve(KeyOf(LaunchOf(alarm, COleDateTime()))) && stored;
    const MailRequest mail = MailOf(alarm);
    if (NeedsApproval(mail)) stored = Approve(KeyOf(mail)) && stored;
    return stored;
}

LaunchRequest ActionApprovals::LaunchOf(const CAlarm& alarm, const COleDateTime& eventTime) {
    return {alarm.run.application, alarm.run.arguments, alarm.name, alarm.message, eventTime};
}

MailRequest ActionApprovals::MailOf(const CAlarm& alarm) {
    return {alarm.name,           alarm.message,        alarm.addresslist_to,
            alarm.addresslist_cc, alarm.addresslist_bc, alarm.attachments};
}
