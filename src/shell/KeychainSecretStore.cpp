// The secret store over the desktop's secret service (QtKeychain), the
// belvane_keychain module's one class.

#include "KeychainModule.h"
#include "MyLog.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace Brask {

namespace {
constexpr const char* kService = "Belvane";
constexpr const char* kKey = "SMTP password";

// QtKeychain jobs are asynchronous; settings are read and written at moments
// where waiting for the answer is what the caller wants.
template <typename Job>
bool RunJob(Job& job) {
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

// Falls back to the private file when no service answers.
class ServiceStore final : public ISecretStore {
public:
    explicit ServiceStore(ISecretStore& fallback) : m_fallback(fallback) {}
    std::optional<std::string> ReadPassword() override;
    [[nodiscard]] bool WritePassword(const std::string& password) override;
    [[nodiscard]] bool DeletePassword() override;

private:
    ISecretStore& m_fallback;
};

std::optional<std::string> ServiceStore::ReadPassword() {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(kKey));
    if (RunJob(job)) return job.textData().toStdString();
    if (job.error() != QKeychain::EntryNotFound)
        LogPrintf("Secret service unavailable (%s); using the private file.",
                  job.errorString().toUtf8().constData());
    return m_fallback.ReadPassword();
}

bool ServiceStore::WritePassword(const std::string& password) {
    QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(kKey));
    job.setTextData(QString::fromStdString(password));
    if (RunJob(job)) {
        // No copy left behind; a file that stays is only a second copy, so the write still counts.
        if (!m_fallback.DeletePassword())
            LogPrintf("An older copy of the password stays in the private file.");
        return true;
    }
    LogPrintf("Secret service unavailable (%s); using the private file.",
              job.errorString().toUtf8().constData());
    return m_fallback.WritePassword(password);
}

bool ServiceStore::DeletePassword() {
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(kKey));
    // Without a secret service there is nothing there to delete.
    bool deleted = RunJob(job) || job.error() == QKeychain::EntryNotFound ||
                   job.error() == QKeychain::NoBackendAvailable;
    if (!deleted) {
        // Some backends report a service that is not running as an unknown error. A service that
        // cannot even be read holds nothing this program could use: as for writing, the private
        // file is what counts then.
        QKeychain::ReadPasswordJob probe(QString::fromLatin1(kService));
        probe.setAutoDelete(false);
        probe.setKey(QString::fromLatin1(kKey));
        const bool reachable = RunJob(probe) || probe.error() == QKeychain::EntryNotFound;
        if (reachable) {
            LogPrintf("The secret service did not delete the password (%s).",
                      job.errorString().toUtf8().constData());
        } else {
            LogPrintf("Secret service unavailable (%s); the password is deleted from the private file.",
                      job.errorString().toUtf8().constData());
            deleted = true;
        }
    }
    return m_fallback.DeletePassword() && deleted;
}

} // namespace

ISecretStore* NewServiceStore(ISecretStore& fallback) {
    return new ServiceStore(fallback);
}

} // namespace Brask
