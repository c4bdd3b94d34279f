// FileReplacement where the safe replacement has no back end yet (the WebAssembly and
// Windows builds, which play and read songs but do not save them): every replacement
// fails, with a reason, and nothing is written, so a save reports failure rather than
// leaving a half-written file.
#include <cerrno>

#include "song/file_replacement.h"
#include "song/stale_temporaries.h"

FileReplacement::FileReplacement(const std::string& path, OtherTarget) : target_(path) {
    Refuse("saving is not supported on this platform");
}

FileReplacement::~FileReplacement() = default;

std::FILE* FileReplacement::Stream() { return stream_; }  // never opened

bool FileReplacement::Commit() { return false; }

void FileReplacement::Discard() { writeThrough_ = toStandardOutput_ = false; }  // nothing to write into

void FileReplacement::Abandon(int error) { Fail(error); }

void FileReplacement::Fail(int error) {
    if (error_ == 0) error_ = error;
}

void FileReplacement::Refuse(const std::string& why) {
    Fail(ENOTSUP);
    if (refusal_.empty()) refusal_ = why;
}

bool FileReplacement::CopyThrough() { return false; }

std::string FileReplacement::ErrorText() const { return refusal_; }

std::string ResolveSaveTarget(const std::string& path) { return path; }

std::string TemporaryNamePrefix(const std::string& targetName, std::size_t) { return "." + targetName + "."; }

std::size_t NameMaxBeside(const std::string&) { return kDefaultNameMax; }

bool IsTemporaryOf(const std::string&, const std::string&, std::size_t) { return false; }

int RemoveStaleTemporaries(const std::string&, std::chrono::seconds) { return 0; }
