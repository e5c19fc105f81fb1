#pragma once
// SHA-256 of a byte string, as 64 lower-case hex digits. Written out here
// because the program hashes one short text (a file's path, to name its lock):
// a crypto library would cost every run a quarter of a megabyte of memory.

#include <string>
#include <string_view>

std::string Sha256Hex(std::string_view bytes);
