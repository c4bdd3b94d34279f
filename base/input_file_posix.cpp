// Opening a file to read without blocking on pipes and devices (POSIX: the open is
// non-blocking, and fstat says what was opened).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/input_file.h"

namespace {

// Names the file type for the "not a regular file (...)" message.
const char* KindOf(mode_t mode) {
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string ErrorNumberText(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

InputFile::InputFile(const std::string& path, InputKind kind) {
    // "-" means standard input only for ToolInput; a RegularFile reader opens a file literally
    // named "-".
    const bool standardInput = kind == InputKind::ToolInput && path == "-";
    int fd = standardInput ? STDIN_FILENO : -1;
    if (!standardInput) {
        if (path.empty()) {
            error_ = "cannot open: " + ErrorNumberText(ENOENT);
            return;
        }
        // O_NONBLOCK: opening a pipe nobody writes, or some devices, would wait forever.
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            error_ = "cannot open: " + ErrorNumberText(errno);
            return;
        }
    }
    struct stat info {};
    // fstat on the opened descriptor checks what was actually opened, not whatever the name points
    // to later.
    const bool statted = fstat(fd, &info) == 0;
    const bool pipe = statted && S_ISFIFO(info.st_mode) && kind == InputKind::ToolInput;
    if (!statted) {
        error_ = "cannot open: " + ErrorNumberText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        error_ = "cannot open: " + ErrorNumberText(EISDIR);
    } else if (!standardInput && !S_ISREG(info.st_mode) && !pipe) {
        status_ = InputStatus::NotRegular;
        error_ = std::string("not a regular file (") + KindOf(info.st_mode) + ")";
    } else {
        // A regular file never blocks; a pipe is read to its end, as the user asked.
        if (!standardInput) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // After fdopen the FILE owns the descriptor, and fclose in the destructor closes both.
        file_ = standardInput ? stdin : fdopen(fd, "rb");
        if (file_ != nullptr) {
            ownsFile_ = !standardInput;
            regular_ = S_ISREG(info.st_mode);
            // For pipes the size stays 0, and SizeOr falls back to the number of bytes read.
            size_ = regular_ ? static_cast<std::uint64_t>(info.st_size) : 0;
            status_ = InputStatus::Open;
            return;
        }
        error_ = "cannot open: " + ErrorNumberText(errno);
    }
    // Reached only on failure: a descriptor this constructor opened is closed, while standard
    // input's is never closed.
    if (!standardInput) close(fd);
}

InputFile::~InputFile() {
    if (ownsFile_) std::fclose(file_);
}

bool InputFile::ReadUpTo(std::vector<std::uint8_t>& into, std::size_t count) {
    if (file_ == nullptr) return false;
    const std::size_t start = into.size();
    into.resize(start + count);
    std::size_t got = 0;
    while (got < count) {
        // Reads the descriptor directly with read, bypassing the FILE's buffer. It loops because a
        // pipe may return fewer bytes than asked, retries after EINTR, and stops at 0 (end of
        // file).
        const ssize_t n = read(fileno(file_), into.data() + start + got, count - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = "cannot be read: " + ErrorNumberText(errno);
            // Bytes already read stay appended, so `into` grows by exactly what arrived even when
            // false is returned.
            into.resize(start + got);
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    into.resize(start + got);
    return true;
}
