#pragma once
// Facts of the running process that only the operating system knows.

#include <string>

namespace Platform {

// The full path of the running executable, or empty when it cannot be told.
std::string ExecutablePath();

// Hands the heap's free memory back to the system. Loading a file frees much
// of what it parsed, and the allocator keeps it; a program that then idles in
// the tray for days should not hold it.
void ReturnFreeMemory();

} // namespace Platform
