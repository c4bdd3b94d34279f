// FileReplacement where the safe replacement has no back end (WebAssembly, which plays
// and reads songs but does not save them to files): every replacement fails, with a
// reason, and nothing is written, so a save reports failure rather than leaving a
// half-written file. No temporary file is ever made, so the steps after the start
// never run.
#include <cerrno>

#include "base/file_replacement.h"
#include "file_replacement_steps.h"

ReplacementStart StartReplacement(const std::string& path, OtherTarget) {
    ReplacementStart start;
    start.target = path;
    start.refusal = "saving is not supported on this platform";
    start.error = ENOTSUP;
    return start;
}

std::FILE* StreamOverDescriptor(int) {
    errno = ENOTSUP;
    return nullptr;
}

bool SyncDescriptor(int) {
    errno = ENOTSUP;
    return false;
}

bool CloseDescriptor(int) {
    errno = ENOTSUP;
    return false;
}

bool MoveOverTarget(const std::string&, const std::string&) {
    errno = ENOTSUP;
    return false;
}

bool CopyThrough(const std::string&, const std::string&, bool) {
    errno = ENOTSUP;
    return false;
}

void RemoveTemporary(const std::string&) {}

std::string ResolveSaveTarget(const std::string& path) {
    return path;
}
