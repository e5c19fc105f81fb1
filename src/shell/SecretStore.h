#pragma once
// Where the SMTP password lives: never in the settings file. The desktop's
// secret service when one answers (QtKeychain), otherwise a file that only
// the user can read.

#include <QLibrary>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace Brask {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    virtual std::optional<std::string> ReadPassword() = 0;
    // True once the password is stored; false leaves the caller's copy as the only one.
    [[nodiscard]] virtual bool WritePassword(const std::string& password) = 0;
    // True when no password is stored any more (also when there was none).
    [[nodiscard]] virtual bool DeletePassword() = 0;
};

// A file of mode 0600 (created so, never readable by others for a moment).
class FileSecretStore final : public ISecretStore {
public:
    explicit FileSecretStore(std::string path) : m_path(std::move(path)) {}
    std::optional<std::string> ReadPassword() override;
    [[nodiscard]] bool WritePassword(const std::string& password) override;
    [[nodiscard]] bool DeletePassword() override;

private:
    std::string m_path;
};

// The desktop's secret service through QtKeychain; falls back to the file
// store when no service answers. QtKeychain lives in the module
// belvane_keychain (KeychainModule.h), loaded at the first read or write of
// the password; without the module the file store serves.
class KeychainSecretStore final : public ISecretStore {
public:
    explicit KeychainSecretStore(ISecretStore& fallback);
    // Searching these folders for the module.
    KeychainSecretStore(ISecretStore& fallback, QStringList folders);
    ~KeychainSecretStore() override;
    std::optional<std::string> ReadPassword() override;
    [[nodiscard]] bool WritePassword(const std::string& password) override;
    [[nodiscard]] bool DeletePassword() override;

private:
    ISecretStore& Store();

    ISecretStore& m_fallback;
    QStringList m_folders;
    QLibrary m_library;
    std::unique_ptr<ISecretStore> m_service;
    bool m_tried = false;
};

} // namespace Brask
