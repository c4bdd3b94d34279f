// Finding and removing a killed save's leftovers with the POSIX folder calls.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>

#include "base/stale_temporaries.h"

std::size_t NameMaxBeside(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : kDefaultNameMax;
}

int RemoveStaleTemporaries(const std::string& target, std::chrono::seconds age) {
    const auto slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    struct Closer {
        void operator()(DIR* d) const { closedir(d); }
    };
    const std::size_t nameMax = NameMaxBeside(target);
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
        if (now - info.st_mtime <= age.count()) continue;
        if (unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}
