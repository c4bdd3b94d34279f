// The steps of a FileReplacement that each platform takes its own way, defined once per
// platform (file_replacement_posix.cpp, _windows.cpp, _plain.cpp, _unsupported.cpp);
// file_replacement.cpp does the rest. Only base's sources include this.
#pragma once

#include <cstdio>
#include <string>

#include "base/file_replacement.h"

// What starting a replacement made: its temporary file, or why there is none.
struct ReplacementStart {
    std::string target;             // the file Commit replaces, or what it writes through to
    std::string tempPath;           // the temporary (or scratch) file; empty when none exists
    int fd = -1;                    // the temporary, open for reading and writing; -1 on failure
    int error = 0;                  // the errno of the failure when fd is -1
    std::string refusal;            // why the target was refused, when it was for what it is
    bool writeThrough = false;      // Commit copies into target instead of renaming
    bool toStandardOutput = false;  // ... and target is standard output ("-")
};

// Finds what a save to `path` replaces, refuses what may not be replaced, and creates
// the temporary file beside it (or the scratch file for a write-through).
ReplacementStart StartReplacement(const std::string& path, OtherTarget other);

// The rest are false (nullptr) with errno set when they fail.

// A buffered stream over the temporary's descriptor; closing it closes the descriptor.
std::FILE* StreamOverDescriptor(int fd);
// Puts what was written to `fd` on the disk.
bool SyncDescriptor(int fd);
bool CloseDescriptor(int fd);
// Puts the finished, closed temporary in the target's place, durably.
bool MoveOverTarget(const std::string& tempPath, const std::string& target);
// Copies the finished scratch file into the pipe or device `target`, or into standard
// output.
bool CopyThrough(const std::string& scratchPath, const std::string& target, bool toStandardOutput);
// Removes an unfinished temporary or a used scratch file.
void RemoveTemporary(const std::string& tempPath);
