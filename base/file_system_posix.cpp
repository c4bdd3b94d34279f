// The file system questions on POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/file_system.h"

namespace {

// Returns "" when realpath fails (for example, a name that does not exist), and CanonicalPath
// takes that as "not resolvable yet". realpath allocates the buffer with malloc, so it is released
// with std::free.
std::string Resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

bool IsPathSeparator(char c) {
    return c == '/';
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat info {};
    // Any lstat failure other than ENOENT counts as existing, so a name that cannot be checked is
    // treated as taken. lstat looks at a link itself, so a dangling link exists.
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool CreatePrivateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    // Makes each folder above, one prefix per slash after the first character, ignoring failures.
    // For "/a/b/c" it tries "/a" and then "/a/b". Only the stat at the end decides the result.
    for (std::size_t at = folder.find('/', 1); at != std::string::npos;
         at = folder.find('/', at + 1))
        mkdir(folder.substr(0, at).c_str(), 0777);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Sets 0700 even when the folder already existed, so an earlier folder with wider rights is
    // narrowed too.
    chmod(folder.c_str(), 0700);
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CanonicalPath(const std::string& path) {
    if (path.empty()) return path;
    std::string absolute = path;
    if (path[0] != '/') {
        std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
        if (!here) return path;
        absolute = std::string(here.get()) + "/" + path;
    }
    // The longest existing beginning resolved; the rest kept as written, less "." and "..".
    std::string head = absolute;
    std::string tail;
    // Strips the last name from head into tail until head resolves. For "/d/sub/../new/x.zqk",
    // where new does not exist, head becomes "/d/sub/..", which resolves to "/d", and tail is
    // "new/x.zqk".
    while (true) {
        const std::string real = Resolved(head);
        if (!real.empty()) {
            // "/" becomes "" so that appending "/part" cannot give "//part". An empty result is
            // turned back into "/" at the end.
            std::string result = real == "/" ? std::string() : real;
            std::size_t at = 0;
            while (at < tail.size()) {
                std::size_t end = tail.find('/', at);
                if (end == std::string::npos) end = tail.size();
                const std::string part = tail.substr(at, end - at);
                if (part == "..") {
                    const std::size_t slash = result.find_last_of('/');
                    // A ".." in the unresolved tail is lexical: it drops the last name of the
                    // result, and at the root it leaves the result empty.
                    result.erase(slash == std::string::npos ? 0 : slash);
                } else if (!part.empty() && part != ".") {
                    result += "/" + part;
                }
                at = end + 1;
            }
            return result.empty() ? "/" : result;
        }
        const std::size_t slash = head.find_last_of('/');
        // Not even "/" resolved, so the caller gets the path back exactly as given.
        if (slash == std::string::npos || head.size() <= 1) return path;
        tail = head.substr(slash + 1) + (tail.empty() ? "" : "/" + tail);
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

MoveResult MoveToFreeName(const std::string& from, const std::string& to) {
    // A hard link never replaces an existing name, so no file there is lost.
    if (link(from.c_str(), to.c_str()) == 0) {
        // The new name is in place before the old one is removed.
        std::remove(from.c_str());
        return MoveResult::Moved;
    }
    if (errno == EEXIST) return MoveResult::NameTaken;
    // A file system without hard links: a rename onto a name seen free.
    if (PathExists(to)) return MoveResult::NameTaken;
    return std::rename(from.c_str(), to.c_str()) == 0 ? MoveResult::Moved : MoveResult::Failed;
}
