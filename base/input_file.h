// Opening a file to be read once, into memory, without ever waiting on a pipe or a
// device that has nothing to give.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Which files a reader takes.
enum class InputKind : std::uint8_t {
    RegularFile,  // regular files only
    ToolInput,    // also "-" (standard input) and pipes, read to their end
};

// What opening found.
enum class InputStatus : std::uint8_t {
    Open,        // ready to read
    NotRegular,  // opens but is no file we read (a device, a socket, a pipe for RegularFile)
    Unreadable,  // does not open, or is a folder
};

// One file open for reading. The open never blocks; a regular file or a pipe is then
// read normally.
class InputFile {
  public:
    InputFile(const std::string& path, InputKind kind);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    InputStatus Status() const { return status_; }
    // Why, unless Open: "cannot open: no such file or directory", "not a regular file (a pipe)".
    const std::string& Error() const { return error_; }
    // Appends up to `count` bytes, stopping early at the end of the file; false when
    // reading failed, with Error() set to "cannot be read: ...".
    bool ReadUpTo(std::vector<std::uint8_t>& into, std::size_t count);
    // The size of a regular file; for standard input or a pipe, `bytesRead`.
    std::uint64_t SizeOr(std::uint64_t bytesRead) const { return regular_ ? size_ : bytesRead; }

  private:
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;  // false for standard input
    bool regular_ = false;
    std::uint64_t size_ = 0;
    InputStatus status_ = InputStatus::Unreadable;
    std::string error_;
};

// strerror's text starting in lower case, as the programs' messages print it.
std::string ErrorNumberText(int error);
