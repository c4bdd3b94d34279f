// FileReplacement where the safe replacement has no back end yet (the WebAssembly and
// Windows builds, which play and read songs but do not save them): every replacement
// fails, with a reason, and nothing is written, so a save reports failure rather than
// leaving a half-written file.
#include <cerrno>

#include "song/file_replacement.h"
#include "song/stale_temporaries.h"

FileReplacement::FileReplacement(const std::string& path) : target_(path) { Fail(ENOTSUP); }

FileReplacement::~FileReplacement() = default;

std::FILE* FileReplacement::Stream() { return stream_; }  // never opened

bool FileReplacement::Commit() { return false; }

void FileReplacement::Discard() {}

void FileReplacement::Abandon(int error) { Fail(error); }

void FileReplacement::Fail(int error) {
    if (error_ == 0) error_ = error;
}

std::string FileReplacement::ErrorText() const { return "saving is not supported on this platform"; }

std::string ResolveSaveTarget(const std::string& path) { return path; }

bool IsTemporaryOf(const std::string&, const std::string&) { return false; }

int RemoveStaleTemporaries(const std::string&, std::chrono::seconds) { return 0; }
