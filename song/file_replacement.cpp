// Whole-or-nothing file replacement: temporary file, sync, rename.
#include "song/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace {

// For example, "songs/a.zqk" gives "songs", "/a.zqk" gives "/", and a bare "a.zqk" gives ".", so
// the folder can always be opened for its sync.
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates a new file beside `target` with a name nobody else uses.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
    std::random_device entropy;
    // The seed mixes two random_device draws with the process id, so processes started together
    // still pick different names.
    std::mt19937_64 pick((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^
                         static_cast<std::uint64_t>(getpid()));
    auto slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(pick()));
        // The file goes in the target's own folder, for example "songs/.a.zqk.<16 hex
        // digits>.tmp". This keeps the later rename within one file system, where it can replace
        // the target in one step.
        tempPath = folder + "." + name + suffix;
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes open fail when the name already exists. Only that case tries another name;
        // any other error returns -1 with errno as left by open.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string ResolveSaveTarget(const std::string& path) {
    struct stat info {};
    // Only a symbolic link is resolved. If realpath fails, as for a dangling link, the path itself
    // is used.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

FileReplacement::FileReplacement(const std::string& path) : target_(ResolveSaveTarget(path)) {
    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    // Checked with the effective ids, as opening the file for writing would be.
    if (exists && S_ISREG(old.st_mode) &&
        faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(errno);
        return;
    }
    fd_ = CreateTemporaryBeside(target_, tempPath_);
    if (fd_ < 0) {
        Fail(errno);
        tempPath_.clear();
        return;
    }
    // The new version keeps the permissions of the file it replaces.
    if (exists && S_ISREG(old.st_mode)) fchmod(fd_, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() { Discard(); }

std::FILE* FileReplacement::Stream() {
    // The stream is made once. If fdopen fails, the descriptor stays open, Stream returns null,
    // and the error is recorded.
    if (!stream_ && fd_ >= 0) {
        stream_ = fdopen(fd_, "wb");
        if (!stream_) Fail(errno);
    }
    return stream_;
}

bool FileReplacement::Commit() {
    if (fd_ < 0) {
        // A replacement that never opened may already hold the reason from its constructor; EBADF
        // is recorded only when none is.
        if (error_ == 0) error_ = EBADF;
        Discard();
        return false;
    }
    bool ok = true;
    if (stream_) {
        if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
            ok = false;
            Fail(errno ? errno : EIO);
        }
    }
    if (ok && fsync(fd_) != 0) {
        ok = false;
        Fail(errno);
    }
    // fclose also closes the descriptor under the stream, so exactly one of the two calls runs.
    const int closed = stream_ ? std::fclose(stream_) : close(fd_);
    stream_ = nullptr;
    fd_ = -1;
    if (ok && closed != 0) {
        ok = false;
        Fail(errno);
    }
    // The rename runs only after the data was flushed, synced and closed, so the target is
    // replaced only by a complete file.
    if (ok && std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        ok = false;
        Fail(errno);
    }
    if (!ok) {
        Discard();
        return false;
    }
    // Clearing the path after the rename means a later Discard, including the destructor's, has
    // nothing left to unlink.
    tempPath_.clear();
    // Make the rename itself durable; the file is already complete either way.
    int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void FileReplacement::Discard() {
    if (stream_) {
        // fclose already closed fd_, so it is only reset.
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

void FileReplacement::Abandon(int error) {
    Fail(error);
    Discard();
}

void FileReplacement::Fail(int error) {
    // Only the first failure is kept, so later cleanup errors do not hide its cause; an error of 0
    // is stored as EIO.
    if (error_ == 0) error_ = error ? error : EIO;
}

std::string FileReplacement::ErrorText() const {
    if (error_ == 0) return "";
    std::string text = std::strerror(error_);
    // strerror texts start with a capital letter; lowering it lets the text follow a phrase such
    // as "cannot be written: ".
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
