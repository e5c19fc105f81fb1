#pragma once
// belvane-cli as a function, so tests run it in the same process (and under
// the sanitizers) with its output in strings. args excludes the program name;
// the result is the exit code.

#include <ostream>
#include <string>
#include <vector>

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
