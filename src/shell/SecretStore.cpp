#include "SecretStore.h"

#include "MyLog.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
} // namespace

std::optional<std::string> FileSecretStore::ReadPassword() {
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

bool FileSecretStore::WritePassword(const std::string& password) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
    const std::string temp = m_path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600); // whatever the umask
    const bool written =
        ::write(fd, password.data(), password.size()) == static_cast<ssize_t>(password.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), m_path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool FileSecretStore::DeletePassword() {
    if (::unlink(m_path.c_str()) == 0 || errno == ENOENT) return true;
    LogPrintf("Cannot remove the password file %s: %s", m_path.c_str(), std::strerror(errno));
    return false;
}

std::optional<std::string> KeychainSecretStore::ReadPassword() {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(kKey));
    if (RunJob(job)) return job.textData().toStdString();
    if (job.error() != QKeychain::EntryNotFound)
        LogPrintf("Secret service unavailable (%s); using the private file.",
                  job.errorString().toUtf8().constData());
    return m_fallback.ReadPassword();
}

bool KeychainSecretStore::WritePassword(const std::string& password) {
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

bool KeychainSecretStore::DeletePassword() {
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(kKey));
    // Without a secret service there is nothing there to delete.
    const bool deleted = RunJob(job) || job.error() == QKeychain::EntryNotFound ||
                         job.error() == QKeychain::NoBackendAvailable;
    if (!deleted)
        LogPrintf("The secret service did not delete the password (%s).",
                  job.errorString().toUtf8().constData());
    return m_fallback.DeletePassword() && deleted;
}

} // namespace Brask
