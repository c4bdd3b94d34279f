// FileReplacement's steps on POSIX: links followed, pipes and devices written through,
// the temporary file synced and renamed, the folder synced.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "base/file_replacement.h"
#include "base/stale_temporaries.h"
#include "file_replacement_steps.h"

namespace {

// As many links as the kernel follows before it says ELOOP.
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates a new file beside `target` with a name nobody else uses.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
    std::random_device entropy;
    std::mt19937_64 pick((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^
                         static_cast<std::uint64_t>(getpid()));
    auto slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = TemporaryNamePrefix(name, NameMaxBeside(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%016llx.tmp",
                      static_cast<unsigned long long>(pick()));
        tempPath = folder + prefix + suffix;
        int fd = open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A scratch file in the temporary folder, for a file written through into a pipe.
int CreateScratchFile(std::string& scratchPath) {
    const char* folder = std::getenv("TMPDIR");
    scratchPath = std::string(folder && *folder ? folder : "/tmp") + "/zqk-out-XXXXXX";
    int fd = mkostemp(scratchPath.data(), O_CLOEXEC);
    if (fd < 0) scratchPath.clear();
    return fd;
}

// Where a path leads: the file to replace or create, or why it cannot be.
struct ResolvedTarget {
    std::string path;
    bool exists = false;
    struct stat info {};
    int error = 0;
};

// Follows the links of a path whose end is missing, to the name a save creates.
ResolvedTarget FollowDanglingLink(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char to[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), to, sizeof to - 1);
        if (n <= 0) return {at, false, {}, n == 0 ? ENOENT : errno};
        std::string next(to, static_cast<std::size_t>(n));
        if (next[0] != '/') next = FolderOf(at) + "/" + next;
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0) {
            if (errno == ENOENT) return {next, false, {}, 0};
            return {next, false, {}, errno};
        }
        // Something appeared there meanwhile, or a folder on the way is itself missing.
        if (!S_ISLNK(info.st_mode)) return {next, false, {}, ENOENT};
        at = next;
    }
    return {path, false, {}, ELOOP};
}

ResolvedTarget ResolveTarget(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
        // A missing file is created; a missing folder shows when the temporary is made.
        if (errno == ENOENT) return {path, false, {}, 0};
        return {path, false, {}, errno};
    }
    if (!S_ISLNK(link.st_mode)) return {path, true, link, 0};
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return {path, true, info, 0};
        std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
        return {real ? std::string(real.get()) : path, true, info, 0};
    }
    if (errno != ENOENT) return {path, false, {}, errno};
    return FollowDanglingLink(path);
}

// "a character device" and so on, for the refusal.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

bool SameFile(const struct stat& a, int fd) {
    struct stat b {};
    return fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A target the user evidently means the file to flow into: a pipe, /dev/null, or the
// terminal or file behind our own standard output or error (/dev/stdout).
bool TakesWritesThrough(const struct stat& info) {
    if (S_ISFIFO(info.st_mode)) return true;
    if (!S_ISCHR(info.st_mode)) return false;
    if (major(info.st_rdev) == 1 && minor(info.st_rdev) == 3) return true;  // /dev/null
    return SameFile(info, STDOUT_FILENO) || SameFile(info, STDERR_FILENO);
}

// errno, or EIO where a failing call left none.
int LastError() {
    return errno ? errno : EIO;
}

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string ResolveSaveTarget(const std::string& path) {
    const ResolvedTarget resolved = ResolveTarget(path);
    return resolved.error == 0 ? resolved.path : path;
}

ReplacementStart StartReplacement(const std::string& path, OtherTarget other) {
    ReplacementStart start;
    start.target = path;
    if (other == OtherTarget::WriteThrough && path == "-") {
        start.writeThrough = true;
        start.toStandardOutput = true;
        start.fd = CreateScratchFile(start.tempPath);
        if (start.fd < 0) start.error = errno;
        return start;
    }
    ResolvedTarget resolved = ResolveTarget(path);
    start.target.swap(resolved.path);
    if (resolved.error != 0) {
        start.error = resolved.error;
        return start;
    }
    const struct stat& old = resolved.info;
    if (resolved.exists && !S_ISREG(old.st_mode)) {
        if (other == OtherTarget::WriteThrough && TakesWritesThrough(old)) {
            start.writeThrough = true;
            start.fd = CreateScratchFile(start.tempPath);
            if (start.fd < 0) start.error = errno;
            return start;
        }
        start.refusal = std::string("not a regular file (") + KindOf(old.st_mode) +
                        "); only regular files are replaced";
        start.error = EINVAL;
        return start;
    }
    // Checked with the effective ids, as opening the file for writing would be.
    if (resolved.exists && faccessat(AT_FDCWD, start.target.c_str(), W_OK, AT_EACCESS) != 0) {
        start.error = errno;
        return start;
    }
    start.fd = CreateTemporaryBeside(start.target, start.tempPath);
    if (start.fd < 0) {
        start.error = errno;
        return start;
    }
    // The new version keeps the permissions of the file it replaces.
    if (resolved.exists) fchmod(start.fd, old.st_mode & 07777);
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
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) return false;
    // Make the rename itself durable; the file is already complete either way.
    int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool CopyThrough(const std::string& scratchPath, const std::string& target, bool toStandardOutput) {
    // By name: a writer may have put a new file under the scratch file's name.
    const int from = open(scratchPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    // A pipe's open waits for its reader, as any writer into a pipe does.
    const int to = toStandardOutput ? STDOUT_FILENO : open(target.c_str(), O_WRONLY | O_CLOEXEC);
    int error = to >= 0 ? 0 : LastError();
    char buffer[1 << 16];
    while (error == 0) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !WriteAll(to, buffer, static_cast<std::size_t>(n))) error = LastError();
    }
    close(from);
    if (to >= 0 && !toStandardOutput && close(to) != 0 && error == 0) error = LastError();
    errno = error;
    return error == 0;
}

void RemoveTemporary(const std::string& tempPath) {
    unlink(tempPath.c_str());
}
