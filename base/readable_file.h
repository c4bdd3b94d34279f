// The one rule for "this path names a file we can read": it opens for reading and is
// not a folder (a folder opens on Linux but reads nothing). The open never waits: a pipe
// that nobody writes opens at once (what it holds is for the reader to judge).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The open file, or null (errno says why; EISDIR for a folder).
FilePtr OpenForReading(const std::string& path);

bool OpensForReading(const std::string& path);
