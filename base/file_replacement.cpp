// What every FileReplacement shares: how it records and tells its first failure.
#include "base/file_replacement.h"

#include <cctype>
#include <cerrno>
#include <cstring>

void FileReplacement::Abandon(int error) {
    Fail(error);
    Discard();
}

void FileReplacement::Fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
}

void FileReplacement::Refuse(const std::string& why) {
    if (error_ == 0) refusal_ = why;
    Fail(EINVAL);
}

std::string FileReplacement::ErrorText() const {
    if (error_ == 0) return "";
    if (!refusal_.empty()) return refusal_;
    std::string text = std::strerror(error_);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
