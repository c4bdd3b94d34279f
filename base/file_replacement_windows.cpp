// FileReplacement's steps on Windows: a temporary file beside the target,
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
#include "file_replacement_steps.h"

namespace {

// Creates `path` only when it is absent (_O_EXCL), as a binary file that child processes do not
// inherit and others may not write. _wsopen_s returns its error instead of setting errno, so it is
// copied into errno for callers that test for EEXIST.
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
    // The seed mixes two 32-bit entropy draws with the process id.
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^ GetCurrentProcessId();
}

// Creates a new file beside `target` with a name nobody else uses.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
    // The split falls after the last '/' or '\'. The folder part keeps its separator and only the
    // file name gets the prefix: "C:\a\song.zqk" gives "C:\a\" plus the prefix made from
    // "song.zqk".
    std::size_t slash = target.size();
    while (slash > 0 && !IsPathSeparator(target[slash - 1])) --slash;
    const std::string prefix = target.substr(0, slash) + TemporaryNamePrefix(target.substr(slash));
    std::mt19937_64 pick(RandomNumber());
    // Up to 100 random names are tried. Any error other than EEXIST ends the search at once, and
    // after 100 collisions the result is EEXIST.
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
    // GetTempPathW returns the length without the terminator, or the size it needs when the buffer
    // is too small, so 0 or more than MAX_PATH means no usable folder.
    if (length == 0 || length > MAX_PATH) {
        errno = ENOENT;
        return -1;
    }
    std::mt19937_64 pick(RandomNumber());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "zqk-out-%016llx.tmp",
                      static_cast<unsigned long long>(pick()));
        // The folder GetTempPathW returns ends with a separator, so the name is appended directly.
        scratchPath = NarrowPath(std::wstring(folder, length)) + name;
        const int fd = OpenNew(scratchPath);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // Cleared so that Discard does not remove a name that was never created by this process.
    scratchPath.clear();
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string ResolveSaveTarget(const std::string& path) {
    return path;
}

ReplacementStart StartReplacement(const std::string& path, OtherTarget other) {
    ReplacementStart start;
    start.target = path;
    // "-" is written into a scratch file first and copied to standard output at Commit.
    if (other == OtherTarget::WriteThrough && path == "-") {
        start.writeThrough = true;
        start.toStandardOutput = true;
        start.fd = CreateScratchFile(start.tempPath);
        if (start.fd < 0) start.error = errno;
        return start;
    }
    // A missing target has no attributes and is simply created. An existing folder is refused with
    // a reason, and a read-only file with EACCES, before any temporary file exists.
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            start.refusal = "not a regular file (a folder); only regular files are replaced";
            start.error = EINVAL;
            return start;
        }
        // A read-only file is one its owner wants kept.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            start.error = EACCES;
            return start;
        }
    }
    start.fd = CreateTemporaryBeside(start.target, start.tempPath);
    if (start.fd < 0) start.error = errno;
    return start;
}

std::FILE* StreamOverDescriptor(int fd) {
    return _fdopen(fd, "w+b");
}

// _commit flushes the file to the disk, as fsync does.
bool SyncDescriptor(int fd) {
    return _commit(fd) == 0;
}

bool CloseDescriptor(int fd) {
    return _close(fd) == 0;
}

bool MoveOverTarget(const std::string& tempPath, const std::string& target) {
    const std::wstring from = WidePath(tempPath);
    const std::wstring to = WidePath(target);
    // ReplaceFileW goes first so the new file takes the old file's attributes and rights. It fails
    // when there is no old file, and then MoveFileExW renames instead, replacing whatever is there
    // and returning only after the move is on the disk.
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr) != 0 ||
        MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
            0)
        return true;
    // GetLastError comes from the last call that failed, and ErrorNumberOf maps it to an errno
    // value for Commit.
    errno = ErrorNumberOf(GetLastError());
    return false;
}

// Only standard output is written through here.
bool CopyThrough(const std::string& scratchPath, const std::string&, bool) {
    std::FILE* from = _wfopen(WidePath(scratchPath).c_str(), L"rb");
    if (!from) return false;
    // Binary mode stops the runtime from turning "\n" bytes into "\r\n" on their way to standard
    // output.
    _setmode(_fileno(stdout), _O_BINARY);
    int error = 0;
    char buffer[1 << 16];
    std::size_t got = 0;
    while (error == 0 && (got = std::fread(buffer, 1, sizeof buffer, from)) > 0) {
        if (std::fwrite(buffer, 1, got, stdout) != got) error = errno ? errno : EIO;
    }
    // A fread of 0 means either the end of the file or an error, and ferror tells them apart.
    // Standard output is flushed so that a failure to deliver the data is reported here.
    if (error == 0 && (std::ferror(from) || std::fflush(stdout) != 0)) error = errno ? errno : EIO;
    std::fclose(from);
    errno = error;
    return error == 0;
}

void RemoveTemporary(const std::string& tempPath) {
    // A failed delete is ignored, since a discard has no way to report it.
    DeleteFileW(WidePath(tempPath).c_str());
}
