// The file system calls of the core on POSIX: names, one name for one file, folders
// only the user enters, and a move that never replaces.
#include "base/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FileNames, PartsOfAPath) {
    const struct {
        const char* path;
        const char* name;
        const char* stem;
        const char* folder;
    } cases[] = {
        {"a/b/song.zqk", "song.zqk", "song", "a/b"},
        {"song.zqk", "song.zqk", "song", ""},
        {"/song.zqk", "song.zqk", "song", "/"},
        {"a//song.zqk", "song.zqk", "song", "a"},
        {"a/b.c/song", "song", "song", "a/b.c"},
        {"a/song.tar.zqk", "song.tar.zqk", "song.tar", "a"},
        {"a/.zqk", ".zqk", ".zqk", "a"},
        {"a/b/", "b", "b", "a/b"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // A name ending in a slash is expected to yield its last folder: "a/b/" gives name "b" and
        // folder "a/b". Doubled separators are expected to vanish: "a//song.zqk" gives folder "a".
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(FileStemOf(c.path), c.stem) << c.path;
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    }
}

class FileSystemFolder : public ::testing::Test {
  protected:
    // Writes `text` to a new file in the temporary folder and returns its full path.
    std::string Make(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Declared before `dir` so that it is constructed first and `dir` can canonicalise its folder.
    TempFolder folder_{"zqk-file-system"};
    // Canonical, as the answers compared with it are.
    const fs::path dir = fs::canonical(folder_.Dir());
};

TEST_F(FileSystemFolder, OneNameForOneFile) {
    const std::string song = Make("song.zqk", "x");
    fs::create_directory(dir / "sub");
    // The link's target is the song, so the link must resolve to the song's own path.
    fs::create_symlink(song, dir / "link.zqk");
    const std::string expected = song;
    EXPECT_EQ(CanonicalPath(song), expected);
    EXPECT_EQ(CanonicalPath((dir / "sub" / ".." / "." / "song.zqk").string()), expected);
    EXPECT_EQ(CanonicalPath((dir / "link.zqk").string()), expected);
    // A file not made yet: the folder resolved, the rest as written.
    EXPECT_EQ(CanonicalPath((dir / "sub" / ".." / "new" / "x.zqk").string()),
              (dir / "new" / "x.zqk").string());
    // Relative to the working folder.
    const fs::path here = fs::current_path();
    // This changes the whole process's working folder. EXPECT (not ASSERT) at the next line makes
    // sure the restore below still runs if the check fails.
    fs::current_path(dir);
    EXPECT_EQ(CanonicalPath("song.zqk"), expected);
    fs::current_path(here);
}

TEST_F(FileSystemFolder, WhatIsThere) {
    const std::string song = Make("song.zqk", "x");
    // The link points at a name never created, which separates lstat-based PathExists from
    // stat-based IsRegularFile.
    fs::create_symlink(dir / "absent", dir / "dangling");
    EXPECT_TRUE(IsRegularFile(song));
    EXPECT_FALSE(IsRegularFile(dir.string()));
    EXPECT_FALSE(IsRegularFile((dir / "absent").string()));
    EXPECT_TRUE(PathExists((dir / "dangling").string()));
    EXPECT_FALSE(PathExists((dir / "absent").string()));
}

TEST_F(FileSystemFolder, PrivateFoldersAreMadeWithTheFoldersAbove) {
    const std::string folder = (dir / "state" / "zqk" / "recovery").string();
    ASSERT_TRUE(CreatePrivateFolders(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // Only the permission bits are compared, masked with 0777.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A second call on an existing folder still succeeds, because mkdir's EEXIST is accepted.
    EXPECT_TRUE(CreatePrivateFolders(folder));  // already there
    const std::string file = Make("file", "x");
    // mkdir fails with EEXIST on the file, but the final stat finds no folder, so the call reports
    // false.
    EXPECT_FALSE(CreatePrivateFolders(file));  // a file is in the way
}

TEST_F(FileSystemFolder, AMoveNeverReplaces) {
    const std::string from = Make("copy", "new");
    const std::string taken = Make("copy.broken", "old");
    // When the name is taken, neither file changes, as the two checks after this one show.
    EXPECT_EQ(MoveToFreeName(from, taken), MoveResult::NameTaken);
    EXPECT_EQ(Text(taken), "old");
    EXPECT_EQ(Text(from), "new");
    const std::string free = (dir / "copy.2.broken").string();
    EXPECT_EQ(MoveToFreeName(from, free), MoveResult::Moved);
    EXPECT_EQ(Text(free), "new");
    // After a successful move only the new name remains.
    EXPECT_FALSE(PathExists(from));
    // The source is already gone, so both the link and the rename fail and the result is Failed,
    // not NameTaken.
    EXPECT_EQ(MoveToFreeName(from, (dir / "elsewhere").string()), MoveResult::Failed);
}

}  // namespace
