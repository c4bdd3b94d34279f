// What every FileReplacement shares: its life from the temporary file to the rename, and
// how it records and tells its first failure. The platform steps it takes are in
// file_replacement_steps.h.
#include "base/file_replacement.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "file_replacement_steps.h"

// The platform's StartReplacement does all the opening; this only copies its result into the
// members.
FileReplacement::FileReplacement(const std::string& path, OtherTarget other) {
    ReplacementStart start = StartReplacement(path, other);
    target_ = std::move(start.target);
    tempPath_ = std::move(start.tempPath);
    fd_ = start.fd;
    refusal_ = std::move(start.refusal);
    writeThrough_ = start.writeThrough;
    toStandardOutput_ = start.toStandardOutput;
    if (fd_ < 0) {
        Fail(start.error);
        // A failed start may still leave the last name it tried, which is not ours, so it is
        // cleared to keep Discard from removing it.
        tempPath_.clear();
    }
}

FileReplacement::~FileReplacement() {
    Discard();
}

// The stream is made only once; if fdopen fails, errno is recorded and a later call tries again.
std::FILE* FileReplacement::Stream() {
    if (!stream_ && fd_ >= 0) {
        stream_ = StreamOverDescriptor(fd_);
        if (!stream_) Fail(errno);
    }
    return stream_;
}

bool FileReplacement::Commit() {
    if (fd_ < 0) {
        // Reached after a failed start or a Discard; an earlier error is kept, otherwise EBADF is
        // recorded.
        if (error_ == 0) error_ = EBADF;
        Discard();
        return false;
    }
    bool ok = true;
    // Buffered bytes must reach the descriptor before the sync, or the file on disk would be
    // short.
    if (stream_ && (std::fflush(stream_) != 0 || std::ferror(stream_))) {
        ok = false;
        Fail(errno ? errno : EIO);
    }
    // A write-through's scratch file is thrown away; only what it goes into matters.
    if (ok && !writeThrough_ && !SyncDescriptor(fd_)) {
        ok = false;
        Fail(errno);
    }
    // fclose also closes the descriptor, so only one of the two closes runs; both are reset so
    // Discard cannot close them again.
    const bool closed = stream_ ? std::fclose(stream_) == 0 : CloseDescriptor(fd_);
    stream_ = nullptr;
    fd_ = -1;
    if (ok && !closed) {
        ok = false;
        Fail(errno);
    }
    if (writeThrough_) {
        if (ok && !CopyThrough(tempPath_, target_, toStandardOutput_)) {
            ok = false;
            Fail(errno);
        }
        // The scratch file is removed whether or not the copy succeeded.
        Discard();
        return ok;
    }
    if (ok && !MoveOverTarget(tempPath_, target_)) {
        ok = false;
        Fail(errno);
    }
    if (!ok) {
        Discard();
        return false;
    }
    // The temporary name now belongs to the target, so it is cleared to keep the destructor's
    // Discard from removing anything.
    tempPath_.clear();
    return true;
}

void FileReplacement::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
        fd_ = -1;
    } else if (fd_ >= 0) {
        CloseDescriptor(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        RemoveTemporary(tempPath_);
        tempPath_.clear();
    }
}

void FileReplacement::Abandon(int error) {
    Fail(error);
    Discard();
}

void FileReplacement::Fail(int error) {
    // Only the first failure is kept, and an errno of 0 becomes EIO, so a failure is never
    // recorded as none.
    if (error_ == 0) error_ = error ? error : EIO;
}

std::string FileReplacement::ErrorText() const {
    if (error_ == 0) return "";
    if (!refusal_.empty()) return refusal_;
    std::string text = std::strerror(error_);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
