// Leftover temporary files of killed saves: only exact names of the same song, only
// plain files, only when older than an hour; a save removes them.
#include "base/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "base/file_replacement.h"
#include "song/song_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(StaleTemporaries, NamesMatchExactly) {
    const struct {
        const char* file;
        bool match;
    } cases[] = {
        {".song.zqk.0123456789abcdef.tmp", true},
        {".song.zqk.0123456789ABCDEF.tmp", false},  // the random part is lower-case hex
        {".song.zqk.0123456789abcde.tmp", false},   // 15 digits
        {".song.zqk.0123456789abcdef0.tmp", false},
        {"song.zqk.0123456789abcdef.tmp", false},
        {".other.zqk.0123456789abcdef.tmp", false},
        {".song.zqk.0123456789abcdef.tmp~", false},
        {".song.zqk.0123456789abcdefXtmp", false},
        {".song.zqk", false},
    };
    // Each wrong case breaks one rule: the digits' case, their count, the leading dot, the song's
    // name, or the exact ".tmp" ending.
    for (const auto& c : cases) EXPECT_EQ(IsTemporaryOf(c.file, "song.zqk"), c.match) << c.file;
    // The names FileReplacement really gives.
    const TempFolder folder("zqk-stale-name");
    const auto dir = folder.Dir();
    {
        // Checks the pattern against a name that FileReplacement really made. The object is gone
        // at the end of the block.
        FileReplacement replacement((dir / "song.zqk").string());
        ASSERT_TRUE(replacement.IsOpen());
        EXPECT_TRUE(
            IsTemporaryOf(fs::path(replacement.TemporaryPath()).filename().string(), "song.zqk"));
    }
}

class StaleFolder : public ::testing::Test {
  protected:
    // Writes one byte, then sets both access and modification time back `ageSeconds`, so the file
    // looks that old to the mtime check.
    std::string Make(const std::string& name, std::time_t ageSeconds) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << "x";
        const std::time_t when = std::time(nullptr) - ageSeconds;
        const utimbuf times{when, when};
        utime(path.c_str(), &times);
        return path;
    }
    TempFolder folder{"zqk-stale"};
    fs::path dir = folder.Dir();
};

TEST_F(StaleFolder, ASaveRemovesOnlyOldTemporariesOfTheSameSong) {
    // At 7200 seconds this file is past the one-hour default; at 60 seconds the next one is not.
    const std::string old = Make(".song.zqk.00000000000000aa.tmp", 7200);
    const std::string fresh = Make(".song.zqk.00000000000000bb.tmp", 60);
    const std::string otherSong = Make(".tune.zqk.00000000000000cc.tmp", 7200);
    const std::string lookalike = Make(".song.zqk.00000000000000dd.tmp.keep", 7200);
    // A directory and a dangling symlink carry matching names. lstat shows that neither is a
    // regular file, so both must survive.
    fs::create_directory(dir / ".song.zqk.00000000000000ee.tmp");
    fs::create_symlink(old + "-target", dir / ".song.zqk.00000000000000ff.tmp");
    Song song;
    InitNewSong(song);
    // The save alone must clear the old temporary, with no explicit call to
    // RemoveStaleTemporaries.
    ASSERT_EQ(SaveSong(song, (dir / "song.zqk").string()), 1);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(otherSong));
    EXPECT_TRUE(fs::exists(lookalike));
    EXPECT_TRUE(fs::is_directory(dir / ".song.zqk.00000000000000ee.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / ".song.zqk.00000000000000ff.tmp"));
    // Nothing left matches and is old, so a second sweep removes nothing.
    EXPECT_EQ(RemoveStaleTemporaries((dir / "song.zqk").string()), 0);
}

}  // namespace
