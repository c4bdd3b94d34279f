// The file system questions on Windows.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "base/file_system.h"
#include "base/wide_paths.h"

bool IsPathSeparator(char c) {
    // Both separators are accepted, so mixed paths like "C:/a\b" split at each one.
    return c == '/' || c == '\\';
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES ||
           GetLastError() != ERROR_FILE_NOT_FOUND;
}

bool CreatePrivateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    // A folder under the user's profile is the user's alone by its inherited rights.
    for (std::size_t at = 0; at <= folder.size(); ++at) {
        // Creates each prefix ending before a separator, skipping the separator right after a
        // drive colon, and finally the whole name. For "C:\a\b" it tries "C:\a" and then "C:\a\b".
        // Failures are ignored and the attribute check below decides.
        if (at == folder.size() || (at > 0 && IsPathSeparator(folder[at]) && folder[at - 1] != ':'))
            CreateDirectoryW(WidePath(folder.substr(0, at)).c_str(), nullptr);
    }
    const DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CanonicalPath(const std::string& path) {
    if (path.empty()) return path;
    const std::wstring wide = WidePath(path);
    // Called with size 0, the function returns the length needed including the terminator. The
    // second call returns the length without it, so a value not below size means the result no
    // longer fits.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::vector<wchar_t> full(size);
    const DWORD got = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (got == 0 || got >= size) return path;
    return NarrowPath(std::wstring(full.data(), got));
}

MoveResult MoveToFreeName(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_COPY_ALLOWED) != 0)
        return MoveResult::Moved;
    const DWORD error = GetLastError();
    // Both "exists" codes map to NameTaken; every other error is Failed.
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveResult::NameTaken
                                                                       : MoveResult::Failed;
}
