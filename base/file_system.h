// The few questions and changes of the file system the core needs, one source per
// platform (POSIX, Windows, and none where there are no files to keep).
#pragma once

#include <cstdint>
#include <string>

// Whether `c` separates folders in a path ('/', and on Windows also '\').
bool IsPathSeparator(char c);

// The last part of a path ("song.zqk" of "a/b/song.zqk"), and that without its
// extension ("song"; a name starting with its only dot keeps it: ".zqk").
std::string FileNameOf(const std::string& path);
std::string FileStemOf(const std::string& path);
// The folder part of a path ("a/b" of "a/b/song.zqk"), empty when it has none.
std::string FolderOfPath(const std::string& path);

// Whether `path` names an existing regular file (links followed).
bool IsRegularFile(const std::string& path);
// Whether anything at all exists under `path` (a dangling link counts).
bool PathExists(const std::string& path);

// Makes `folder` and the folders above it; the last one only its owner may enter.
// True when the folder exists afterwards.
bool CreatePrivateFolders(const std::string& folder);

// `path` made absolute, with the links and "." and ".." of the part that exists resolved,
// as one name for one file; `path` itself when that cannot be found out.
std::string CanonicalPath(const std::string& path);

// What MoveToFreeName did.
enum class MoveResult : std::uint8_t {
    Moved,      // `from` is now `to`
    NameTaken,  // `to` exists; nothing changed
    Failed,     // nothing changed
};
// Gives file `from` the name `to` without ever replacing a file already called `to`.
MoveResult MoveToFreeName(const std::string& from, const std::string& to);
