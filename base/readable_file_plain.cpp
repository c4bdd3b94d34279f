// The readable-file rule where there are no pipes to wait on (Windows): a plain open,
// refused for a folder.
#include <sys/stat.h>

#include <cerrno>

#include "base/readable_file.h"

FilePtr OpenForReading(const std::string& path) {
    if (path.empty()) return nullptr;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return file;
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode)) {
        file.reset();
        errno = EISDIR;
    }
    return file;
}

bool OpensForReading(const std::string& path) {
    return OpenForReading(path) != nullptr;
}
