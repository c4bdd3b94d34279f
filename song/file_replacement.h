// Replacing a file whole or not at all.
#pragma once

#include <cstdio>
#include <string>

// Writes a new version of a file through a hidden temporary file beside it
// (".<name>.<random>.tmp"), synced and renamed over the target by Commit. Until then,
// and on any failure, the old file stays exactly as it was; an unfinished replacement
// removes its temporary file when destroyed. A symbolic link is followed: the file it
// points to is replaced, the link stays.
//
// An existing target that the user may not write is refused before anything is
// created: a rename needs only the folder's permission, and a read-only file is one
// its owner wants kept. (Root may write any file, so for root this changes nothing.)
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // True while the temporary file is open for writing.
    bool IsOpen() const { return fd_ >= 0; }
    // The temporary file's descriptor (-1 when not open); Commit closes it.
    int Descriptor() const { return fd_; }
    // A buffered stream over the descriptor, made on first use; Commit flushes and closes it.
    std::FILE* Stream();
    // The file that Commit replaces (the link's target for a symbolic link).
    const std::string& Target() const { return target_; }
    const std::string& TemporaryPath() const { return tempPath_; }

    // Syncs the temporary file and renames it over the target. False, with the
    // temporary file removed and the target untouched, when any of it fails.
    bool Commit();
    // Gives up: removes the temporary file. Commit afterwards fails.
    void Discard();
    // Gives up because writing failed with `error` (an errno value), kept for ErrorText.
    void Abandon(int error);

    // The errno of the first failure (0 when none), and it as a short lower-case text
    // such as "permission denied".
    int Error() const { return error_; }
    std::string ErrorText() const;

  private:
    void Fail(int error);

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int error_ = 0;
};

// The path a save to `path` really writes: the file a symbolic link points to, or
// `path` itself.
std::string ResolveSaveTarget(const std::string& path);
