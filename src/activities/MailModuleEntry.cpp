// The entry of the belvane_mail module.

#include "MailModule.h"
#include "ModuleLog.h"

#include <QtGlobal>

// Refuses any other version before doing anything, so a mismatched caller never has the log sink
// set.
extern "C" Q_DECL_EXPORT Orrin::MailModule* belvane_mail_module(int version, Orrin::MailLogSink log) {
    if (version != Orrin::kMailModuleVersion) return nullptr;
    Orrin::SetModuleLogSink(log);
    return &Orrin::LinkedMailModule();
}
