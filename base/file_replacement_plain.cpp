// FileReplacement's steps on a host with plain files and nothing of POSIX's rest
// (WebAssembly under WASI, where the browser page keeps the files): a temporary file
// beside the target, synced and renamed over it. No links, pipes, devices or permissions exist
// there, so only the regular-file path of the POSIX version remains.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/file_replacement.h"
#include "base/stale_temporaries.h"
#include "file_replacement_steps.h"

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

ReplacementStart StartReplacement(const std::string& path, OtherTarget) {
    ReplacementStart start;
    start.target = path;
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
        start.refusal = S_ISDIR(old.st_mode) ? "it is a folder" : "it is not a regular file";
        start.error = EINVAL;
        return start;
    }
    start.fd = CreateTemporaryBeside(start.target, start.tempPath);
    if (start.fd < 0) start.error = errno;
    return start;
}

std::FILE* StreamOverDescriptor(int fd) {
    return fdopen(fd, "w+b");
}

bool SyncDescriptor(int fd) {
    return fsync(fd) == 0;
}

bool CloseDescriptor(int fd) {
    return close(fd) == 0;
}

bool MoveOverTarget(const std::string& tempPath, const std::string& target) {
    return std::rename(tempPath.c_str(), target.c_str()) == 0;
}

// Nothing starts a write-through here, there being no pipes or devices to write into.
bool CopyThrough(const std::string&, const std::string&, bool) {
    errno = ENOTSUP;
    return false;
}

void RemoveTemporary(const std::string& tempPath) {
    unlink(tempPath.c_str());
}

std::string ResolveSaveTarget(const std::string& path) {
    return path;
}
