/*
 * Opens a path as a read-only stdio stream and refuses empty paths and folders. OpensForReading
 * keeps only whether that open succeeded, and the stream closes at once.
 */
#include "base/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FilePtr OpenForReading(const std::string& path) {
    if (path.empty()) return nullptr;
    // Without O_NONBLOCK, opening a pipe that nobody writes would wait forever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    // Blocking is turned back on so that later reads of a pipe wait for data instead of failing
    // with EAGAIN.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FilePtr file(fdopen(fd, "rb"));
    if (!file) close(fd);
    return file;
}

bool OpensForReading(const std::string& path) {
    return OpenForReading(path) != nullptr;
}
