/*
 * Provides two secret stores for the SMTP password: a private file, and a store that loads the
 * keychain module on first use and otherwise passes every call to that file store. Store()
 * resolves the module only once. The service store it gets is given the same fallback, so both
 * paths end at the file store when no service answers.
 */
#include "SecretStore.h"

#include "FileAccess.h"
#include "KeychainModule.h"
#include "ModuleFiles.h"
#include "MyLog.h"
#include "SafeFile.h"

#include <filesystem>

namespace Brask {

// Only Ok returns text. A missing file and a failed read both give nothing, but only the failure
// is logged.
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
    // create_directories reports no error for a folder that already exists, so only a real failure
    // stops the write.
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
    // Ok may still come with a reason; it is logged as a warning, and the write still counts.
    if (!reason.empty()) LogPrintf("The password file is written, but %s", reason.c_str());
    return true;
}

bool FileSecretStore::DeletePassword() {
    std::string reason;
    if (Platform::RemoveFile(m_path, &reason)) return true;
    LogPrintf("Cannot remove the password file %s: %s", m_path.c_str(), reason.c_str());
    return false;
}

KeychainSecretStore::KeychainSecretStore(ISecretStore& fallback)
    : KeychainSecretStore(fallback, Orrin::ModuleFiles::DefaultFolders()) {}

KeychainSecretStore::KeychainSecretStore(ISecretStore& fallback, QStringList folders)
    : m_fallback(fallback), m_folders(std::move(folders)) {}

// Members are destroyed in reverse order of declaration, so the store the module made in m_service
// goes before m_library.
KeychainSecretStore::~KeychainSecretStore() = default;

ISecretStore& KeychainSecretStore::Store() {
    // Only the first call searches for the module; later calls reuse that outcome for the rest of
    // the run.
    if (m_tried) return m_service ? *m_service : m_fallback;
    m_tried = true;
    QString error;
    const auto entry = reinterpret_cast<KeychainModuleEntry>(Orrin::ModuleFiles::LoadEntry(
        m_library, m_folders, Orrin::ModuleFiles::FileName(QStringLiteral("belvane_keychain")),
        kKeychainModuleEntry, error));
    ISecretStore* service =
        entry ? entry(kKeychainModuleVersion, m_fallback, &Orrin::ModuleFiles::LogToProgram) : nullptr;
    // An entry that is found but returns nothing means a version mismatch. The logged error then
    // reports that instead of the load error.
    if (entry && !service) error = Orrin::ModuleFiles::WrongVersion(m_library);
    if (service) {
        m_service.reset(service);
        LogPrintf("Secret service: %s", m_library.fileName().toUtf8().constData());
    } else {
        LogPrintf("Secret service unavailable (%s); using the private file.", error.toUtf8().constData());
    }
    return m_service ? *m_service : m_fallback;
}

std::optional<std::string> KeychainSecretStore::ReadPassword() {
    return Store().ReadPassword();
}

bool KeychainSecretStore::WritePassword(const std::string& password) {
    return Store().WritePassword(password);
}

bool KeychainSecretStore::DeletePassword() {
    return Store().DeletePassword();
}

} // namespace Brask
