// Default extension, result classification and proposed-name splitting for the choosers.
#include "platform/dialog_paths.h"

#include <filesystem>

#include "base/readable_file.h"
#include "platform/file_dialogs.h"

std::string WithDefaultExtension(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A leading dot marks a hidden file, not an extension.
    if (name.find('.', 1) != std::string::npos) return path;
    // A bare name that exists as typed (a file, or a folder to look into) stays as it is.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return path;
    return path + ".zqk";
}

int ClassifyChosenPath(const std::string& path) {
    return OpensForReading(path) ? kDialogReadable : kDialogNewFile;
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
