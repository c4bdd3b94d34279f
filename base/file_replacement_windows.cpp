// Whole-or-nothing file replacement on Windows: a temporary file beside the target,
// flushed to the disk, then moved over the target (ReplaceFileW keeps the old file's
// attributes and rights; MoveFileExW with MOVEFILE_REPLACE_EXISTING where there is none).
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#include "base/file_replacement.h"
#include "base/file_system.h"
#include "base/stale_temporaries.h"
#include "base/wide_paths.h"

namespace {

int OpenNew(const std::string& path) {
    int fd = -1;
    const errno_t failed = _wsopen_s(&fd, WidePath(path).c_str(),
                                     _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                     _SH_DENYWR, _S_IREAD | _S_IWRITE);
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    return fd;
}

std::uint64_t RandomNumber() {
    std::random_device entropy;
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^ GetCurrentProcessId();
}

// Creates a new file beside `target` with a name nobody else uses.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
    std::size_t slash = target.size();
    while (slash > 0 && !IsPathSeparator(target[slash - 1])) --slash;
    const std::string prefix = target.substr(0, slash) + TemporaryNamePrefix(target.substr(slash));
    std::mt19937_64 pick(RandomNumber());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%016llx.tmp",
                      static_cast<unsigned long long>(pick()));
        tempPath = prefix + suffix;
        const int fd = OpenNew(tempPath);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A scratch file in the user's temporary folder, for a file written to standard output.
int CreateScratchFile(std::string& scratchPath) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        errno = ENOENT;
        return -1;
    }
    std::mt19937_64 pick(RandomNumber());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "zqk-out-%016llx.tmp",
                      static_cast<unsigned long long>(pick()));
        scratchPath = NarrowPath(std::wstring(folder, length)) + name;
        const int fd = OpenNew(scratchPath);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    scratchPath.clear();
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string ResolveSaveTarget(const std::string& path) {
    return path;
}

FileReplacement::FileReplacement(const std::string& path, OtherTarget other) : target_(path) {
    if (other == OtherTarget::WriteThrough && path == "-") {
        writeThrough_ = true;
        toStandardOutput_ = true;
        fd_ = CreateScratchFile(tempPath_);
        if (fd_ < 0) Fail(errno);
        return;
    }
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            Refuse("not a regular file (a folder); only regular files are replaced");
            return;
        }
        // A read-only file is one its owner wants kept.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            Fail(EACCES);
            return;
        }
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
        stream_ = _fdopen(fd_, "w+b");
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
    // _commit flushes the file to the disk, as fsync does.
    if (ok && !writeThrough_ && _commit(fd_) != 0) {
        ok = false;
        Fail(errno);
    }
    const int closed = stream_ ? std::fclose(stream_) : _close(fd_);
    stream_ = nullptr;
    fd_ = -1;
    if (ok && closed != 0) {
        ok = false;
        Fail(errno);
    }
    if (writeThrough_) {
        ok = ok && CopyThrough();
        Discard();
        return ok;
    }
    if (ok) {
        const std::wstring from = WidePath(tempPath_);
        const std::wstring to = WidePath(target_);
        const bool replaced =
            ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr) != 0 ||
            MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!replaced) {
            ok = false;
            Fail(ErrorNumberOf(GetLastError()));
        }
    }
    if (!ok) {
        Discard();
        return false;
    }
    tempPath_.clear();
    return true;
}

bool FileReplacement::CopyThrough() {
    std::FILE* from = _wfopen(WidePath(tempPath_).c_str(), L"rb");
    if (!from) {
        Fail(errno);
        return false;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    bool ok = true;
    char buffer[1 << 16];
    std::size_t got = 0;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, from)) > 0) {
        if (std::fwrite(buffer, 1, got, stdout) != got) {
            ok = false;
            Fail(errno ? errno : EIO);
        }
    }
    if (ok && (std::ferror(from) || std::fflush(stdout) != 0)) {
        ok = false;
        Fail(errno ? errno : EIO);
    }
    std::fclose(from);
    return ok;
}

void FileReplacement::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
        fd_ = -1;
    } else if (fd_ >= 0) {
        _close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        DeleteFileW(WidePath(tempPath_).c_str());
        tempPath_.clear();
    }
}
