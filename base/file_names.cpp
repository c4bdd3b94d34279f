// The parts of a path, as the platform separates them.
#include "base/file_system.h"

std::string FileNameOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && IsPathSeparator(path[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
    return path.substr(start, end - start);
}

std::string FolderOfPath(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
    if (end == 0) return {};
    // "/song.zqk" lies in "/": only separators that are not the first go.
    std::size_t keep = end - 1;
    while (keep > 0 && IsPathSeparator(path[keep - 1])) --keep;
    return path.substr(0, keep == 0 ? 1 : keep);
}

std::string FileStemOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    if (name == "." || name == "..") return name;
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
