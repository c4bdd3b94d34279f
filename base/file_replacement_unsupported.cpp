// FileReplacement where the safe replacement has no back end (WebAssembly, which plays
// and reads songs but does not save them to files): every replacement fails, with a
// reason, and nothing is written, so a save reports failure rather than leaving a
// half-written file.
#include <cerrno>

#include "base/file_replacement.h"

FileReplacement::FileReplacement(const std::string& path, OtherTarget) : target_(path) {
    refusal_ = "saving is not supported on this platform";
    Fail(ENOTSUP);
}

FileReplacement::~FileReplacement() = default;

std::FILE* FileReplacement::Stream() {
    return stream_;
}  // never opened

bool FileReplacement::Commit() {
    return false;
}

void FileReplacement::Discard() {
    writeThrough_ = toStandardOutput_ = false;
}  // nothing to write into

bool FileReplacement::CopyThrough() {
    return false;
}

std::string ResolveSaveTarget(const std::string& path) {
    return path;
}
