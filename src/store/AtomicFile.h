#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace sitekeep {

// Writes a whole file through a temporary file in the same directory and renames it over the old one,
// so a crash or a full disk never leaves a half-written file. The file gets the given mode (files
// that hold passwords use 0600). Returns false and leaves the old file untouched on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// Reads a whole file. Returns false when it does not exist or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// True when something exists at path (a file that may or may not be readable).
bool PathExists(const std::string& path);

} // namespace sitekeep
