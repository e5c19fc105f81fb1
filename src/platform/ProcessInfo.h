#pragma once
// Facts of the running process that only the operating system knows.

#include <string>

namespace Platform {

// The full path of the running executable, or empty when it cannot be told.
std::string ExecutablePath();

} // namespace Platform
