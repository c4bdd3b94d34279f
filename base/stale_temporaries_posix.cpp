// The folder calls of the stale-temporary sweep, on POSIX.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>

#include "base/stale_temporaries.h"
#include "stale_temporaries_steps.h"

namespace {

// Gives the folder for pathconf and opendir: "." when there is no slash, "/" for a name under the
// root ("/a.zqk"), and otherwise everything before the last slash ("songs/a.zqk" gives "songs").
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

std::size_t NameMaxBeside(const std::string& path) {
    // Any non-positive answer, such as -1 for an unknown limit or a failed call, falls back to
    // kDefaultNameMax.
    const long most = pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : kDefaultNameMax;
}

std::vector<std::string> NamesBeside(const std::string& target) {
    struct Closer {
        void operator()(DIR* d) const { closedir(d); }
    };
    std::vector<std::string> names;
    std::unique_ptr<DIR, Closer> dir(opendir(FolderOf(target).c_str()));
    if (!dir) return names;
    while (const dirent* entry = readdir(dir.get())) names.emplace_back(entry->d_name);
    return names;
}

bool IsPlainFileOlderThan(const std::string& path, std::chrono::seconds age) {
    struct stat info {};
    // lstat describes a link itself, so a link that bears a temporary's name is never taken for a
    // plain file.
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return std::time(nullptr) - info.st_mtime > age.count();
}

bool RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}
