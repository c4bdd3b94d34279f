// The folder calls RemoveStaleTemporaries makes, defined once per platform
// (stale_temporaries_posix.cpp, _windows.cpp, _unsupported.cpp); the sweep itself is
// in stale_temporaries.cpp. Only base's sources include this.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// The names of the entries in the folder of `target`; none when it cannot be read.
std::vector<std::string> NamesBeside(const std::string& target);
// Whether `path` is a plain file (not a link, a folder or anything else) last changed
// more than `age` ago.
bool IsPlainFileOlderThan(const std::string& path, std::chrono::seconds age);
// Removes the file `path`; true when it went.
bool RemoveFile(const std::string& path);
