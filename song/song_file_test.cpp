// Song file layout, round trips, short and damaged files, checking, saving failures, resizing.
#include "song/song_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/file_replacement.h"
#include "base/stale_temporaries.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "tests/support/unprivileged_child.h"

namespace fs = std::filesystem;

namespace {

using test_bytes::Bytes;

using test_bytes::PutU32;
using test_bytes::RandomSongBytes;
using test_bytes::ReadFile;
using test_bytes::U32At;
using test_bytes::WriteFile;

// Each test gets its own temporary folder. FolderEntries lists its names, so tests can check that
// no temporary file is left behind.
class SongFileTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
        return names;
    }

    // Declared before folder_, because members are initialised in declaration order and folder_
    // reads temp_.Dir().
    TempFolder temp_{"song_file_test"};
    fs::path folder_ = temp_.Dir();
};

// A new song takes 1048 + 4 tracks × 256 steps × 4 bytes = 5144 bytes.
TEST_F(SongFileTest, NewSongFileHasTheLiteralLayout) {
    Song song;
    InitNewSong(song);
    ASSERT_EQ(SaveSong(song, PathOf("new.zqk")), 1);
    Bytes b = ReadFile(PathOf("new.zqk"));
    ASSERT_EQ(b.size(), 5144u);
    EXPECT_EQ(b[0], 0x5A);
    EXPECT_EQ(b[1], 0x51);
    EXPECT_EQ(b[2], 0x4B);
    EXPECT_EQ(b[3], 0x80);
    EXPECT_EQ(b[4], 0x18);  // 1048 = 0x418, little-endian
    EXPECT_EQ(b[5], 0x04);
    EXPECT_EQ(b[6], 0x00);
    EXPECT_EQ(b[7], 0x00);
    EXPECT_EQ(U32At(b, 8), 150u);   // musicWait
    EXPECT_EQ(U32At(b, 12), 0u);    // loopStart
    EXPECT_EQ(U32At(b, 16), 256u);  // loopEnd
    EXPECT_EQ(U32At(b, 20), 256u);  // musicSize
    // Instrument t begins at 24 + 340 × t, as the SongHeader offsets require.
    for (int t = 0; t < 3; ++t) {
        std::size_t at = 24 + 340 * t;
        SCOPED_TRACE(t);
        EXPECT_EQ(b[at + 0], 3 - t);  // octave
        EXPECT_EQ(b[at + 1], t);      // icon
        EXPECT_EQ(b[at + 2], 0);
        EXPECT_EQ(b[at + 3], 0);
        EXPECT_EQ(U32At(b, at + 4), 11000u);
        EXPECT_EQ(U32At(b, at + 8), 250u);
        EXPECT_EQ(U32At(b, at + 12), 0u);
        EXPECT_EQ(U32At(b, at + 16), 0u);
        // Sample 64 is a quarter period, where sin = 1, so 49; sample 192 gives −49. Envelope
        // point 30 lies in the flat middle at 117.
        EXPECT_EQ(b[at + 20 + 64], 49);  // waveform peak
        EXPECT_EQ(static_cast<std::int8_t>(b[at + 20 + 192]), -49);
        EXPECT_EQ(b[at + 276], 24);  // envelope start
        EXPECT_EQ(b[at + 276 + 30], 117);
    }
    EXPECT_EQ(U32At(b, 1044), 250u);  // drumVolume
    // All four tracks of a new song are empty steps.
    for (std::size_t i = kHeaderBytes; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "track byte " << i;
}

// The step count and headerSize to write, and the file size they must give: 1048 + 16 × musicSize.
struct RoundTripCase {
    std::uint32_t musicSize;
    std::uint32_t headerSize;
    std::size_t fileSize;
};

class RoundTripTest : public SongFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Reserved fields, reserved flag bits and any headerSize come back byte for byte.
TEST_P(RoundTripTest, LoadThenSaveReproducesTheFile) {
    const RoundTripCase c = GetParam();
    Bytes original = RandomSongBytes(c.musicSize, c.musicSize * 7 + c.headerSize, c.headerSize);
    ASSERT_EQ(original.size(), c.fileSize);
    WriteFile(PathOf("in.zqk"), original);

    Song song;
    std::string error;
    // Load then save must reproduce every byte, including reserved fields and flag bits.
    ASSERT_EQ(LoadSong(song, PathOf("in.zqk"), &error), 1) << error;
    EXPECT_EQ(song.header.musicSize, c.musicSize);
    EXPECT_EQ(song.header.headerSize, c.headerSize);
    for (const auto& track : song.tracks) EXPECT_EQ(track.size(), c.musicSize);
    ASSERT_EQ(SaveSong(song, PathOf("out.zqk")), 1);
    EXPECT_EQ(ReadFile(PathOf("out.zqk")), original);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RoundTripTest,
    ::testing::Values(RoundTripCase{256, 1048, 5144}, RoundTripCase{16, 1048, 1304},
                      RoundTripCase{4096, 1048, 66584}, RoundTripCase{37, 12, 1640},
                      RoundTripCase{100, 0xFFFFFFFF, 2648}, RoundTripCase{0, 1048, 1048}));

// The old 9000-byte file is longer than the new one, so a 5144-byte result shows no old tail
// remains.
TEST_F(SongFileTest, SaveReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    WriteFile(PathOf("song.zqk"), Bytes(9000, 0xEE));
    Song song;
    InitNewSong(song);
    song.tracks[3][255] = 0x07000001u;
    ASSERT_EQ(SaveSong(song, PathOf("song.zqk")), 1);
    Bytes b = ReadFile(PathOf("song.zqk"));
    ASSERT_EQ(b.size(), 5144u);
    // Track 3, step 255 is the last word: 1048 + 3 × 1024 + 255 × 4 = 5140.
    EXPECT_EQ(U32At(b, 5140), 0x07000001u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"song.zqk"});
    // Saving keeps the arrays, so the song can be saved again.
    EXPECT_EQ(song.tracks[3].size(), 256u);
}

// The replaced file keeps its mode (owner read/write, group read) rather than taking a new file's
// default.
TEST_F(SongFileTest, SaveKeepsThePermissionsOfTheReplacedFile) {
    WriteFile(PathOf("song.zqk"), Bytes(10, 1));
    fs::permissions(PathOf("song.zqk"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Song song;
    InitNewSong(song);
    ASSERT_EQ(SaveSong(song, PathOf("song.zqk")), 1);
    EXPECT_EQ(fs::status(PathOf("song.zqk")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The link stays a link, and the file it points to receives the 5144-byte song.
TEST_F(SongFileTest, SaveThroughASymbolicLinkWritesTheLinkedFile) {
    WriteFile(PathOf("real.zqk"), Bytes(10, 1));
    fs::create_symlink(PathOf("real.zqk"), PathOf("link.zqk"));
    Song song;
    InitNewSong(song);
    ASSERT_EQ(SaveSong(song, PathOf("link.zqk")), 1);
    EXPECT_TRUE(fs::is_symlink(PathOf("link.zqk")));
    EXPECT_EQ(ReadFile(PathOf("real.zqk")).size(), 5144u);
}

// What a save does with each kind of target: regular files (or none) are replaced, a
// link is followed (a dangling one creates its target), anything else is refused and
// left exactly as it was.
TEST_F(SongFileTest, SaveTargetsOfEveryKind) {
    // One kind of target: how to make it, whether the save must succeed, what a refusal says, and
    // which file holds the song afterwards.
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        bool saved;
        const char* says;  // part of the error, when refused
        fs::path written;  // relative: the file holding the song after
    };
    // 251 + 4 = 255 characters, the longest name common Linux file systems allow, so a temporary
    // cannot simply append to it.
    const std::string longName = std::string(255 - 4, 'n') + ".zqk";
    const Case cases[] = {
        {"missing", [](const fs::path&) { return true; }, true, "", "t"},
        {"regular",
         [](const fs::path& t) {
             WriteFile(t, Bytes(7, 1));
             return true;
         },
         true, "", "t"},
        {"dangling link",
         [](const fs::path& t) {
             fs::create_symlink("made.zqk", t);
             return true;
         },
         true, "", "made.zqk"},
        {"dangling link into a missing folder",
         [](const fs::path& t) {
             fs::create_symlink("nowhere/made.zqk", t);
             return true;
         },
         false, "no such file", ""},
        {"link loop",
         [](const fs::path& t) {
             fs::create_symlink("u", t);
             fs::create_symlink("t", t.parent_path() / "u");
             return true;
         },
         false, "too many levels of symbolic links", ""},
        {"folder", [](const fs::path& t) { return fs::create_directory(t); }, false, "a folder",
         ""},
        {"fifo", [](const fs::path& t) { return mkfifo(t.c_str(), 0644) == 0; }, false, "a pipe",
         ""},
        {"character device",
         [](const fs::path& t) { return mknod(t.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0; },
         false, "a character device", ""},
        {"longest name", [](const fs::path&) { return true; }, true, "", ""},
    };
    Song song;
    InitNewSong(song);
    // A plain save gives the bytes every successful case must reproduce.
    const Bytes expected = [&] {
        EXPECT_EQ(SaveSong(song, PathOf("expected.zqk")), 1);
        return ReadFile(PathOf("expected.zqk"));
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder_ / "case";
        fs::create_directories(dir);
        // Each case builds its target in an emptied "case" folder.
        const fs::path target = dir / (std::string(c.name) == "longest name" ? longName : "t");
        // Some kinds, such as a device node, need privileges. A case that cannot be made is
        // reported and skipped.
        if (!c.make(target)) {
            std::cout << "skipped: cannot make a " << c.name << " here\n";
            fs::remove_all(dir);
            continue;
        }
        // symlink_status records the target's own type, without following links.
        const auto before = fs::symlink_status(target).type();
        std::string error;
        EXPECT_EQ(SaveSong(song, target.string(), &error), c.saved ? 1 : 0) << error;
        if (c.saved) {
            const fs::path holder = c.written.empty() ? target : dir / c.written;
            EXPECT_EQ(ReadFile(holder.string()), expected);
            // A missing target becomes a regular file, and any other target keeps its type, so a
            // link stays a link.
            EXPECT_EQ(fs::symlink_status(target).type(),
                      before == fs::file_type::not_found ? fs::file_type::regular : before)
                << "a link stays a link";
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_EQ(fs::symlink_status(target).type(), before) << "the target is left as it was";
        }
        // In every case, saved or refused, no name containing ".tmp" may remain.
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
        fs::remove_all(dir);
    }
}

// A long name's temporaries are cut short, and only those are taken for its leftovers.
TEST_F(SongFileTest, TemporariesOfTheLongestNameAreCutShortAndRecognised) {
    // A 255-character name, whose temporary must also fit in 255 characters.
    const std::string name = std::string(251, 'x') + ".zqk";
    FileReplacement replacement(PathOf(name));
    ASSERT_TRUE(replacement.IsOpen()) << replacement.ErrorText();
    const std::string temporary = fs::path(replacement.TemporaryPath()).filename();
    EXPECT_EQ(temporary.size(), 255u);
    EXPECT_TRUE(IsTemporaryOf(temporary, name));
    // A name that shares the cut prefix but differs after it must not be taken for this song's
    // temporary.
    EXPECT_FALSE(IsTemporaryOf(temporary, std::string(251, 'x') + ".zqw"))
        << "a sibling sharing the cut prefix";
    // A name longer than 255 characters can never be one of this name's temporaries.
    EXPECT_FALSE(IsTemporaryOf("." + name + ".0123456789abcdef.tmp", name))
        << "longer than any name";
}

// The editor and the player read only regular files and never wait on a pipe; zqk
// also reads pipes and standard input, once.
TEST_F(SongFileTest, SongSourcesOfEveryKind) {
    Song song;
    InitNewSong(song);
    ASSERT_EQ(SaveSong(song, PathOf("s.zqk")), 1);
    const Bytes bytes = ReadFile(PathOf("s.zqk"));
    ASSERT_EQ(mkfifo(PathOf("fifo.zqk").c_str(), 0644), 0);
    // Nobody writes the FIFO: the open must not wait, and it is no song.
    EXPECT_EQ(CheckSongFile(PathOf("fifo.zqk")), SongCheck::NotASong);
    std::string error;
    EXPECT_EQ(LoadSong(song, PathOf("fifo.zqk"), &error), 0);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(ReadSongFile(PathOf("fifo.zqk"), SongSource::ToolInput).check, SongCheck::NotASong);
    // An endless device is no song for the tools either.
    EXPECT_EQ(ReadSongFile("/dev/zero", SongSource::ToolInput).check, SongCheck::NotASong);

    // A pipe with a writer is read to its end by the tools, once.
    int ends[2];
    // The whole song is in the pipe and the write end is closed before reading, so the tool read
    // sees the end of input.
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    // The read end is reached through its /proc path, as a tool would open a named input.
    const SongFileRead piped =
        ReadSongFile("/proc/self/fd/" + std::to_string(ends[0]), SongSource::ToolInput);
    close(ends[0]);
    EXPECT_EQ(piped.check, SongCheck::Song);
    EXPECT_EQ(piped.bytes, bytes);
    EXPECT_EQ(piped.fileSize, bytes.size());

    // "-" is standard input for the tools, and a file named "-" for the rest.
    const SongFileRead regular = ReadSongFile(PathOf("s.zqk"), SongSource::ToolInput);
    EXPECT_EQ(regular.bytes, bytes);
    // Without ToolInput, "-" is an ordinary file name that does not exist here, so it is
    // Unreadable.
    EXPECT_EQ(ReadSongFile("-").check, SongCheck::Unreadable);
}

// The file size follows musicSize, not the arrays. Track 0 is cut from 256 to 20 words and keeps
// step 19 at 1048 + 76. Track 1 is padded from 3 to 20.
TEST_F(SongFileTest, SaveWritesTracksAtMusicSizeEvenWhenArraysDiffer) {
    Song song;
    InitNewSong(song);
    song.header.musicSize = 20;  // as left by the settings panel before a resize
    song.tracks[0][19] = 5;
    song.tracks[1].resize(3);
    ASSERT_EQ(SaveSong(song, PathOf("song.zqk")), 1);
    Bytes b = ReadFile(PathOf("song.zqk"));
    // 1048 + 4 tracks × 20 steps × 4 bytes = 1368.
    ASSERT_EQ(b.size(), 1048u + 16 * 20);
    EXPECT_EQ(U32At(b, kHeaderBytes + 76), 5u);
    for (std::size_t i = kHeaderBytes + 80; i < b.size(); ++i) ASSERT_EQ(b[i], 0);
}

TEST_F(SongFileTest, SaveIntoAMissingFolderFails) {
    Song song;
    InitNewSong(song);
    EXPECT_EQ(SaveSong(song, PathOf("no/such/folder.zqk")), 0);
    // A failed save into a missing folder creates nothing in the parent folder.
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(SongFileTest, SaveOverAFolderFailsAndCleansUp) {
    fs::create_directory(PathOf("taken.zqk"));
    Song song;
    InitNewSong(song);
    EXPECT_EQ(SaveSong(song, PathOf("taken.zqk")), 0);
    EXPECT_TRUE(fs::is_directory(PathOf("taken.zqk")));
    // The folder is kept, and no temporary file remains beside it.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"taken.zqk"});
}

// Makes a folder refuse new files, for root as well where the file system allows it.
bool LockFolder(const fs::path& folder, bool lock) {
    std::error_code ignored;
    // Errors are ignored: a file system without the immutable flag leaves only the mode change.
    auto setImmutable = [&](bool on) {
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        close(fd);
    };
    // Locking changes the mode before setting the immutable flag, and unlocking clears the flag
    // first, because an immutable folder's mode cannot be changed.
    if (lock) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ignored);
        setImmutable(true);
    } else {
        setImmutable(false);
        fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    // A lock returns true only when creating a file now fails; an unlock returns true in either
    // outcome.
    int probe = open((folder / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (probe < 0) return true;
    close(probe);
    unlink((folder / "probe").c_str());
    return !lock;
}

TEST_F(SongFileTest, SaveIntoAnUnwritableFolderFailsAndKeepsTheOldFile) {
    fs::path locked = folder_ / "locked";
    fs::create_directory(locked);
    Bytes old(300, 0xAB);
    WriteFile(locked / "song.zqk", old);
    // Root can still write a folder that is only read-only by mode. When the probe shows that, the
    // folder is unlocked and the test skipped.
    if (!LockFolder(locked, true)) {
        LockFolder(locked, false);
        GTEST_SKIP() << "cannot make a folder unwritable here";
    }
    Song song;
    InitNewSong(song);
    int result = SaveSong(song, (locked / "song.zqk").string());
    // The folder is unlocked before the checks, so the temporary folder can be removed even when a
    // check fails.
    LockFolder(locked, false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(locked / "song.zqk"), old);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(locked)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"song.zqk"});
}

// A write that fails part-way (here: the file size limit) keeps the old file whole.
TEST_F(SongFileTest, SaveThatFailsWhileWritingKeepsTheOldFile) {
    Bytes old = RandomSongBytes(16, 11);
    WriteFile(PathOf("song.zqk"), old);
    Song song;
    InitNewSong(song);
    // 4096 steps make 1048 + 16 × 4096 = 66584 bytes, well over the 20000-byte limit set below.
    song.header.musicSize = 4096;
    ResizeTracks(song);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = SaveSong(song, PathOf("song.zqk"));
    // The limit and the handler are restored before any check, so a failure cannot leave them set.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(PathOf("song.zqk")), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"song.zqk"});
}

// Saving as an ordinary user: permissions on the file are honoured, not just the
// folder's. Each case runs in a child that has given up root.
struct PermissionCase {
    const char* name;
    fs::perms fileMode;    // the existing song's mode
    fs::perms folderMode;  // the folder's mode while saving
    bool saved;            // whether the save replaces the file
};

// Gives gtest the case's name when it prints a parameter.
void PrintTo(const PermissionCase& c, std::ostream* out) {
    *out << c.name;
}

class SavePermissionTest : public SongFileTest,
                           public ::testing::WithParamInterface<PermissionCase> {};

// The folder is handed to the test user, and the song too when running as root. The folder's mode
// is set only afterwards, because handing it over needs it open.
TEST_P(SavePermissionTest, ReadOnlySongsAreNeverReplaced) {
    const PermissionCase& c = GetParam();
    fs::path folder = folder_ / "mine";
    fs::create_directory(folder);
    const Bytes old = RandomSongBytes(16, 5);
    WriteFile(folder / "song.zqk", old);
    fs::permissions(folder / "song.zqk", c.fileMode);
    unprivileged_child::GiveFolder(folder);
    if (geteuid() == 0 && chown((folder / "song.zqk").c_str(), unprivileged_child::kUser,
                                unprivileged_child::kGroup) != 0) {
        FAIL() << "cannot hand the song to the test user";
    }
    fs::permissions(folder, c.folderMode);

    const std::string target = (folder / "song.zqk").string();
    // The child's return value is the number of its first failed check, or 0 when all passed.
    auto outcome = unprivileged_child::RunAsOrdinaryUser([&] {
        Song song;
        InitNewSong(song);
        std::string why;
        const int result = SaveSong(song, target, &why);
        if (result != (c.saved ? 1 : 0)) return 1;
        // A refusal must report exactly "permission denied".
        if (!c.saved && why != "permission denied") return 2;
        return 0;
    });
    // The folder is reopened before any skip or check, so the temporary folder can be removed.
    fs::permissions(folder, fs::perms::owner_all);
    if (!outcome.ran) GTEST_SKIP() << "cannot run as an ordinary user: " << outcome.whyNot;
    EXPECT_EQ(outcome.failedCheck, 0) << "check " << outcome.failedCheck << " failed";

    const Bytes now = ReadFile(folder / "song.zqk");
    if (c.saved) {
        EXPECT_NE(now, old);
        // A replaced file holds the new default song: 1048 + 16 × 256 bytes.
        EXPECT_EQ(now.size(), kHeaderBytes + 16u * 256u);
    } else {
        EXPECT_EQ(now, old);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"song.zqk"}) << "a temporary file was left";
}

// Modes: read-only file 0444, writable file 0644, open folder 0700, closed folder 0500.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kReadWrite = kReadOnly | fs::perms::owner_write;
constexpr auto kOpenFolder = fs::perms::owner_all;
constexpr auto kClosedFolder = fs::perms::owner_read | fs::perms::owner_exec;

// Each instance is named after its case, so a failure names the permission setup.
INSTANTIATE_TEST_SUITE_P(
    AsOrdinaryUser, SavePermissionTest,
    ::testing::Values(PermissionCase{"ReadOnlyFile", kReadOnly, kOpenFolder, false},
                      PermissionCase{"WritableFile", kReadWrite, kOpenFolder, true},
                      PermissionCase{"ReadOnlyFolder", kReadWrite, kClosedFolder, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Root may write any file, as opening it for writing would allow: its saves are unchanged.
TEST_F(SongFileTest, RootStillReplacesAReadOnlySong) {
    // Root bypasses file permission checks, so a read-only song is still replaced when saved as
    // root.
    if (geteuid() != 0) GTEST_SKIP() << "only root can show this";
    WriteFile(PathOf("song.zqk"), RandomSongBytes(16, 6));
    fs::permissions(PathOf("song.zqk"), kReadOnly);
    Song song;
    InitNewSong(song);
    EXPECT_EQ(SaveSong(song, PathOf("song.zqk")), 1);
    EXPECT_EQ(ReadFile(PathOf("song.zqk")).size(), kHeaderBytes + 16u * 256u);
}

}  // namespace
