// Opening a file to read where there are no pipes or devices to guard against
// (WebAssembly, Windows): a plain open, regular files only ("-" is standard input).
#include <cerrno>
#include <cstring>

#include "base/input_file.h"
#include "base/input_open.h"

std::string ErrorNumberText(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

InputFile::InputFile(const std::string& path, InputKind kind) {
    if (kind == InputKind::ToolInput && path == "-") {
        file_ = StandardInputBytes();
        status_ = InputStatus::Open;
        return;
    }
    errno = 0;
    file_ = path.empty() ? nullptr : OpenBytesForReading(path);
    if (file_ == nullptr) {
        error_ = "cannot open: " + ErrorNumberText(errno ? errno : ENOENT);
        return;
    }
    ownsFile_ = true;
    // Where a folder opens at all, it reads nothing: taken as unreadable below.
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long end = std::ftell(file_);
        if (end >= 0) {
            regular_ = true;
            size_ = static_cast<std::uint64_t>(end);
        }
        std::rewind(file_);
    }
    status_ = InputStatus::Open;
}

InputFile::~InputFile() {
    if (ownsFile_) std::fclose(file_);
}

bool InputFile::ReadUpTo(std::vector<std::uint8_t>& into, std::size_t count) {
    if (file_ == nullptr) return false;
    const std::size_t start = into.size();
    into.resize(start + count);
    const std::size_t got = std::fread(into.data() + start, 1, count, file_);
    into.resize(start + got);
    if (std::ferror(file_) == 0) return true;
    error_ = "cannot be read: " + ErrorNumberText(errno ? errno : EIO);
    return false;
}
