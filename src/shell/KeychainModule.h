#pragma once
// The desktop's secret service (QtKeychain) lives in the module
// belvane_keychain, which KeychainSecretStore loads when the SMTP password is
// first read or written: most runs never need it, and the program itself
// links no QtKeychain. Nothing crosses the module's border but ISecretStore.

#include "SecretStore.h"

namespace Brask {

// The module's log lines go to the program's log.
using KeychainLogSink = void (*)(const char* line);

// The module exports one function of this type, named kKeychainModuleEntry:
// a new store over the secret service (the caller owns it) that falls back to
// fallback when no service answers; nullptr when the caller was built against
// another version of ISecretStore.
using KeychainModuleEntry = ISecretStore* (*)(int version, ISecretStore& fallback, KeychainLogSink log);
inline constexpr const char* kKeychainModuleEntry = "belvane_keychain_module";
// Raised whenever ISecretStore changes.
inline constexpr int kKeychainModuleVersion = 1;

// The store over the secret service, for the module's entry.
ISecretStore* NewServiceStore(ISecretStore& fallback);

} // namespace Brask
