// UTF-8 paths to and from UTF-16 for the Windows file calls.
#include "base/wide_paths.h"

#include <windows.h>

#include <cerrno>

// Makes two calls: the first, with no buffer, returns the UTF-16 length needed, and the second
// fills a string of that length. A failed conversion reports size 0 and so gives an empty string.
std::wstring WidePath(const std::string& path) {
    if (path.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                            size);
    return wide;
}

// Works like WidePath, asking for the size first and then filling. An empty result means either
// empty input or a failed conversion.
std::string NarrowPath(const std::wstring& path) {
    if (path.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), narrow.data(),
                            size, nullptr, nullptr);
    return narrow;
}

// Codes not listed fall to EIO, so callers always get an errno value. For example,
// ERROR_SHARING_VIOLATION, a file held open by another program, becomes EBUSY.
int ErrorNumberOf(unsigned long windowsError) {
    switch (windowsError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        default:
            return EIO;
    }
}
