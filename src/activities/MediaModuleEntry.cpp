// The entry of the belvane_media module.

#include "MediaModule.h"
#include "ModuleLog.h"

#include <QtGlobal>

// Returns nullptr on a version mismatch; otherwise sets the log sink first, then returns the
// linked module object.
extern "C" Q_DECL_EXPORT Orrin::MediaModule* belvane_media_module(int version, Orrin::MediaLogSink log) {
    if (version != Orrin::kMediaModuleVersion) return nullptr;
    Orrin::SetModuleLogSink(log);
    return &Orrin::LinkedMediaModule();
}
