// The entry of the belvane_keychain module.

#include "KeychainModule.h"
#include "ModuleLog.h"

#include <QtGlobal>

// Nothing is done on a version mismatch: the function returns nullptr before the log sink is set.
extern "C" Q_DECL_EXPORT Brask::ISecretStore*
belvane_keychain_module(int version, Brask::ISecretStore& fallback, Brask::KeychainLogSink log) {
    if (version != Brask::kKeychainModuleVersion) return nullptr;
    Orrin::SetModuleLogSink(log);
    return Brask::NewServiceStore(fallback);
}
