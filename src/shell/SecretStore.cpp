#include "SecretStore.h"

#include "FileAccess.h"
#include "MyLog.h"
#include "SafeFile.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include <filesystem>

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
    std::string text;
    std::string reason;
    // A password file that others may read is no secret any more, and one that
    // another user may write could hand us their password: neither is used.
    switch (Platform::ReadPrivateFile(m_path, text, &reason)) {
    case Platform::ReadResult::Ok:
        return text;
    case Platform::ReadResult::Missing:
        return std::nullopt;
    case Platform::ReadResult::Failed:
        break;
    }
    // Half a password is no password.
    LogPrintf("Cannot read the password file %s: %s", m_path.c_str(), reason.c_str());
    return std::nullopt;
}

bool FileSecretStore::WritePassword(const std::string& password) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    if (error) {
        LogPrintf("Cannot make the folder of the password file %s: %s", m_path.c_str(),
                  error.message().c_str());
        return false;
    }
    // Mode 0600 from the first byte on, whatever the umask or an older file's mode.
    std::string reason;
    if (SafeFile::WriteAtomically(m_path, password, &reason, 0600) != SafeFile::Result::Ok) {
        LogPrintf("Cannot write the password file: %s", reason.c_str());
        return false;
    }
    if (!reason.empty()) LogPrintf("The password file is written, but %s", reason.c_str());
    return true;
}

bool FileSecretStore::DeletePassword() {
    std::string reason;
    if (Platform::RemoveFile(m_path, &reason)) return true;
    LogPrintf("Cannot remove the password file %s: %s", m_path.c_str(), reason.c_str());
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
