#pragma once
// Facts of the running process that only the operating system knows.

#include <string>

namespace Platform {

// The full path of the running executable, or empty when it cannot be told.
std::string ExecutablePath();

// This process's id.
long ProcessId();

// Hands the heap's free memory back to the system. Loading a file frees much
// of what it parsed, and the allocator keeps it; a program that then idles in
// the tray for days should not hold it.
void ReturnFreeMemory();

// For the start-up benchmark: writes to the file the wall-clock time and the
// processor time this process has used, each in nanoseconds on a line of its
// own. Processor time is the steadier figure on a busy machine.
void WriteStartupReport(const std::string& path);

} // namespace Platform
