// Finding and removing a killed save's leftovers with the Windows folder calls.
#include <windows.h>

#include "base/file_system.h"
#include "base/stale_temporaries.h"
#include "base/wide_paths.h"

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

int RemoveStaleTemporaries(const std::string& target, std::chrono::seconds age) {
    std::size_t slash = target.size();
    while (slash > 0 && !IsPathSeparator(target[slash - 1])) --slash;
    const std::string folder = slash == 0 ? std::string(".\\") : target.substr(0, slash);
    const std::string name = target.substr(slash);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(WidePath(folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const std::uint64_t now = TicksOf(nowTime);
    const std::uint64_t ageTicks = static_cast<std::uint64_t>(age.count()) * 10'000'000u;
    int removed = 0;
    do {
        const std::string file = NarrowPath(found.cFileName);
        if (!IsTemporaryOf(file, name)) continue;
        // Only plain files: never a link, a folder or anything else with that name.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
            0)
            continue;
        const std::uint64_t changed = TicksOf(found.ftLastWriteTime);
        if (now < changed || now - changed <= ageTicks) continue;
        if (DeleteFileW(WidePath(folder + file).c_str()) != 0) ++removed;
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
    return removed;
}
