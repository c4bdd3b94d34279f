// The folder calls of the stale-temporary sweep, on Windows.
#include <windows.h>

#include <cstdint>

#include "base/file_system.h"
#include "base/stale_temporaries.h"
#include "base/wide_paths.h"
#include "stale_temporaries_steps.h"

namespace {

// 100-ns ticks of a FILETIME.
std::uint64_t TicksOf(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

}  // namespace

// NTFS, FAT32 and exFAT all allow 255 UTF-16 units; counted in UTF-8 bytes that is
// at least 255.
std::size_t NameMaxBeside(const std::string&) {
    return kDefaultNameMax;
}

std::vector<std::string> NamesBeside(const std::string& target) {
    std::size_t slash = target.size();
    while (slash > 0 && !IsPathSeparator(target[slash - 1])) --slash;
    const std::string folder = slash == 0 ? std::string(".\\") : target.substr(0, slash);
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(WidePath(folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(NarrowPath(found.cFileName));
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
    return names;
}

// A link's own attributes and times: GetFileAttributesExW does not follow it.
bool IsPlainFileOlderThan(const std::string& path, std::chrono::seconds age) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &info) == 0)
        return false;
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return false;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const std::uint64_t now = TicksOf(nowTime);
    const std::uint64_t changed = TicksOf(info.ftLastWriteTime);
    const std::uint64_t ageTicks = static_cast<std::uint64_t>(age.count()) * 10'000'000u;
    return now >= changed && now - changed > ageTicks;
}

bool RemoveFile(const std::string& path) {
    return DeleteFileW(WidePath(path).c_str()) != 0;
}
