// Where a program keeps no files of its own (WebAssembly): nothing is found and
// nothing is made, so a caller takes the path it has for the one it was given.
#include "base/file_system.h"

bool IsPathSeparator(char c) {
    return c == '/';
}

bool IsRegularFile(const std::string&) {
    return false;
}

bool PathExists(const std::string&) {
    return false;
}

bool CreatePrivateFolders(const std::string&) {
    return false;
}

std::string CanonicalPath(const std::string& path) {
    return path;
}

MoveResult MoveToFreeName(const std::string&, const std::string&) {
    return MoveResult::Failed;
}
