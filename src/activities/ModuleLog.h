#pragma once
// The log of a module (sound and speech, mail): Brask::LogPrintf of the
// module's code hands its lines to the sink the program gave at the entry,
// since the module has no log of its own. Without a sink, lines are dropped.

namespace Orrin {

using ModuleLogSink = void (*)(const char* line);
void SetModuleLogSink(ModuleLogSink sink);

} // namespace Orrin
