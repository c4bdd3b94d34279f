/*
 * Recognises and deletes temporary files that a save left beside its target. TemporaryNamePrefix
 * builds the ".<name>." start of such a name, cutting a name that is too long and marking it with
 * a hash. IsTemporaryOf checks a whole file name against that prefix, 16 lower-case hex digits and
 * ".tmp". RemoveStaleTemporaries scans the target's folder and unlinks each matching regular file
 * that is older than the given age. Both use the name limit from NameMaxBeside.
 */
#include "song/stale_temporaries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {
constexpr std::size_t kRandomDigits = 16;
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kCutMark = 9;  // "~" and 8 hex digits of the whole name's hash

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
}  // namespace

std::string TemporaryNamePrefix(const std::string& targetName, std::size_t nameMax) {
    // Room is at least kCutMark + 1, so a cut name keeps at least one character and room -
    // kCutMark never wraps.
    const std::size_t room = nameMax > kTemporaryNameExtra + kCutMark ? nameMax - kTemporaryNameExtra : kCutMark + 1;
    std::string prefix(1, '.');
    if (targetName.size() <= room) {
        prefix.append(targetName);
    } else {
        // Cut short, with a hash of the whole name, so that two long names sharing
        // their beginning still have temporaries of their own.
        std::uint32_t hash = 2166136261u;  // FNV-1a
        // Each byte is XORed in, then multiplied. The uint32_t wraps modulo 2^32, so two long
        // names that differ only past the cut still get different marks in most cases.
        for (unsigned char c : targetName) hash = (hash ^ c) * 16777619u;
        char mark[16];
        std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hash));
        // Example: with room 20 and a 30-character name, 11 characters are kept and the
        // 9-character mark follows, giving exactly 20.
        prefix.append(targetName, 0, room - kCutMark);
        prefix.append(mark);
    }
    prefix.push_back('.');
    return prefix;
}

std::size_t NameMaxBeside(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "a.zqk" is looked up in ".", "/a.zqk" in "/", and "x/a.zqk" in "x".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 on error or when there is no fixed limit; that and 0 both fall back to
    // kDefaultNameMax.
    return most > 0 ? static_cast<std::size_t>(most) : kDefaultNameMax;
}

bool IsTemporaryOf(const std::string& fileName, const std::string& targetName, std::size_t nameMax) {
    // ".<name>." + 16 hex digits + ".tmp", the name cut short for a long one
    if (targetName.empty()) return false;
    const std::string prefix = TemporaryNamePrefix(targetName, nameMax);
    // Checking the length first keeps the digit loop and the suffix compare inside fileName. It
    // also rejects "." and "..", since the shortest match is 22 characters.
    if (fileName.size() != prefix.size() + kRandomDigits + kSuffix.size()) return false;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    for (std::size_t i = 0; i < kRandomDigits; ++i) {
        if (!IsLowerHex(fileName[at++])) return false;
    }
    return fileName.compare(at, kSuffix.size(), kSuffix) == 0;
}

int RemoveStaleTemporaries(const std::string& target, std::chrono::seconds age) {
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    struct Closer {
        void operator()(DIR* d) const { closedir(d); }
    };
    const std::size_t nameMax = NameMaxBeside(target);
    // The Closer deleter closes the directory on every return, including an early one.
    std::unique_ptr<DIR, Closer> dir(opendir(folder.c_str()));
    if (!dir) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string file = entry->d_name;
        if (!IsTemporaryOf(file, name, nameMax)) continue;
        const std::string path = folder + "/" + file;
        struct stat info {};
        // Only plain files: never a link, a folder or anything else with that name.
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Only strictly older files go: a file exactly `age` old, or one whose modification time
        // lies in the future, stays.
        if (now - info.st_mtime <= age.count()) continue;
        // A failed unlink is not counted, and the scan goes on.
        if (unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}
