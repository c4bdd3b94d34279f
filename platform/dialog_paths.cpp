// Default extension, result classification and proposed-name splitting for the choosers.
#include "platform/dialog_paths.h"

#include <cstdio>

#include "platform/file_dialogs.h"

std::string WithDefaultExtension(const std::string& path, bool songFilterActive) {
    if (!songFilterActive || path.empty() || path.back() == '/') return path;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A leading dot marks a hidden file, not an extension.
    if (name.find('.', 1) != std::string::npos) return path;
    return path + ".zqk";
}

int ClassifyChosenPath(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return kDialogNewFile;
    std::fclose(f);
    return kDialogReadable;
}

void SplitProposedPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}
