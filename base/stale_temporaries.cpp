// The names of save temporaries: what they look like, which belong to a file, and the
// sweep that removes a killed save's leftovers through the platform's folder calls.
#include "base/stale_temporaries.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/file_system.h"
#include "stale_temporaries_steps.h"

namespace {
constexpr std::size_t kRandomDigits = 16;
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kCutMark = 9;  // "~" and 8 hex digits of the whole name's hash

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
}  // namespace

std::string TemporaryNamePrefix(const std::string& targetName, std::size_t nameMax) {
    const std::size_t room =
        nameMax > kTemporaryNameExtra + kCutMark ? nameMax - kTemporaryNameExtra : kCutMark + 1;
    std::string prefix(1, '.');
    if (targetName.size() <= room) {
        prefix.append(targetName);
    } else {
        // Cut short, with a hash of the whole name, so that two long names sharing
        // their beginning still have temporaries of their own.
        std::uint32_t hash = 2166136261u;  // FNV-1a
        for (unsigned char c : targetName) hash = (hash ^ c) * 16777619u;
        char mark[16];
        std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hash));
        prefix.append(targetName, 0, room - kCutMark);
        prefix.append(mark);
    }
    prefix.push_back('.');
    return prefix;
}

bool IsTemporaryOf(const std::string& fileName, const std::string& targetName,
                   std::size_t nameMax) {
    // ".<name>." + 16 hex digits + ".tmp", the name cut short for a long one
    if (targetName.empty()) return false;
    const std::string prefix = TemporaryNamePrefix(targetName, nameMax);
    if (fileName.size() != prefix.size() + kRandomDigits + kSuffix.size()) return false;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    for (std::size_t i = 0; i < kRandomDigits; ++i) {
        if (!IsLowerHex(fileName[at++])) return false;
    }
    return fileName.compare(at, kSuffix.size(), kSuffix) == 0;
}

int RemoveStaleTemporaries(const std::string& target, std::chrono::seconds age) {
    std::size_t slash = target.size();
    while (slash > 0 && !IsPathSeparator(target[slash - 1])) --slash;
    const std::string folder = target.substr(0, slash);  // with its separator; empty for "."
    const std::string name = target.substr(slash);
    const std::size_t nameMax = NameMaxBeside(target);
    int removed = 0;
    for (const std::string& file : NamesBeside(target)) {
        if (!IsTemporaryOf(file, name, nameMax)) continue;
        // Only plain files: never a link, a folder or anything else with that name.
        const std::string path = folder + file;
        if (IsPlainFileOlderThan(path, age) && RemoveFile(path)) ++removed;
    }
    return removed;
}
