// Replacing a file whole or not at all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// What a replacement does with a target that exists and is not a regular file.
enum class OtherTarget : std::uint8_t {
    Refuse,        // nothing is written; ErrorText says what the target is
    WriteThrough,  // "-" (standard output), a pipe, our own standard output or error, or
                   // /dev/null: the finished file is written into it; anything else is refused
};

// Writes a new version of a file through a hidden temporary file beside it
// (".<name>.<random>.tmp", the name cut short where the file system needs it), synced
// and renamed over the target by Commit. Until then, and on any failure, the old file
// stays exactly as it was; an unfinished replacement removes its temporary file when
// destroyed. A symbolic link is followed: the file it points to is replaced, or created
// when the link dangles, and the link stays. A link loop is refused.
//
// Only a regular file (or a missing one) is ever replaced: a folder, a device, a pipe or
// a socket is refused, or with OtherTarget::WriteThrough the complete file is written
// into it at Commit (it is made in a scratch file of the temporary folder first, since
// writers seek back to fill in headers).
//
// An existing target that the user may not write is refused before anything is
// created: a rename needs only the folder's permission, and a read-only file is one
// its owner wants kept. (Root may write any file, so for root this changes nothing.)
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& path, OtherTarget other = OtherTarget::Refuse);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // True while the temporary file is open for writing.
    bool IsOpen() const { return fd_ >= 0; }
    // The temporary file's descriptor, open for reading and writing (-1 when not open);
    // Commit closes it.
    int Descriptor() const { return fd_; }
    // A buffered stream over the descriptor, made on first use; Commit flushes and closes it.
    std::FILE* Stream();
    // The file that Commit replaces (the link's target for a symbolic link), or what it
    // writes through to.
    const std::string& Target() const { return target_; }
    const std::string& TemporaryPath() const { return tempPath_; }
    // True when Commit writes into an existing pipe or device instead of renaming.
    bool WritesThrough() const { return writeThrough_; }

    // Syncs the temporary file and renames it over the target (or copies it into the
    // pipe or device). False, with the temporary file removed and the target untouched,
    // when any of it fails.
    bool Commit();
    // Gives up: removes the temporary file. Commit afterwards fails.
    void Discard();
    // Gives up because writing failed with `error` (an errno value), kept for ErrorText.
    void Abandon(int error);

    // The errno of the first failure (0 when none), and it as a short lower-case text
    // such as "permission denied" (or what kind of file was refused).
    int Error() const { return error_; }
    std::string ErrorText() const;

  private:
    void Fail(int error);

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int error_ = 0;
    std::string refusal_;        // why the target was refused, when it was for what it is
    bool writeThrough_ = false;  // Commit copies into target_ instead of renaming
    bool toStandardOutput_ = false;
};

// The path a save to `path` really writes: the file a symbolic link points to (also
// when that file does not exist yet), or `path` itself.
std::string ResolveSaveTarget(const std::string& path);
