// FileReplacement on a host with plain files and nothing of POSIX's rest (WebAssembly
// under WASI, where the browser page keeps the files): a temporary file beside the
// target, synced and renamed over it. No links, pipes, devices or permissions exist
// there, so only the regular-file path of the POSIX version remains.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/file_replacement.h"
#include "base/stale_temporaries.h"

namespace {

// Creates a new file beside `target` under the temporary name a POSIX save would use.
// The host has no entropy worth asking for; a counter and the target's own attempts
// make the name free.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
    const auto slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = TemporaryNamePrefix(name, kDefaultNameMax);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%016x.tmp", attempt);
        tempPath = folder + prefix + suffix;
        const int fd = open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, OtherTarget) : target_(path) {
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
        Refuse(S_ISDIR(old.st_mode) ? "it is a folder" : "it is not a regular file");
        return;
    }
    fd_ = CreateTemporaryBeside(target_, tempPath_);
    if (fd_ < 0) {
        Fail(errno);
        tempPath_.clear();
    }
}

FileReplacement::~FileReplacement() {
    Discard();
}

std::FILE* FileReplacement::Stream() {
    if (!stream_ && fd_ >= 0) {
        stream_ = fdopen(fd_, "w+b");
        if (!stream_) Fail(errno);
    }
    return stream_;
}

bool FileReplacement::Commit() {
    if (fd_ < 0) {
        if (error_ == 0) error_ = EBADF;
        Discard();
        return false;
    }
    bool ok = true;
    if (stream_ && (std::fflush(stream_) != 0 || std::ferror(stream_))) {
        ok = false;
        Fail(errno ? errno : EIO);
    }
    if (ok && fsync(fd_) != 0) {
        ok = false;
        Fail(errno);
    }
    const int closed = stream_ ? std::fclose(stream_) : close(fd_);
    stream_ = nullptr;
    fd_ = -1;
    if (ok && closed != 0) {
        ok = false;
        Fail(errno);
    }
    if (ok && std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        ok = false;
        Fail(errno);
    }
    if (!ok) {
        Discard();
        return false;
    }
    tempPath_.clear();
    return true;
}

bool FileReplacement::CopyThrough() {  // nothing to write through into here
    writeThrough_ = toStandardOutput_ = false;
    return false;
}

void FileReplacement::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
        fd_ = -1;
    } else if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

std::string ResolveSaveTarget(const std::string& path) {
    return path;
}
