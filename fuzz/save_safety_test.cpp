// Saving never loses a song: a save killed at any moment, or one whose writes start
// failing at any byte, leaves the target file as the old song or the new one, complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "song/song.h"
#include "song/song_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Song MakeSong(std::uint32_t steps, std::uint32_t seed) {
    Song song;
    InitNewSong(song);
    song.header.musicSize = steps;
    song.header.loopEnd = steps;
    song.header.musicWait = 100 + seed;
    song.header.instruments[0].icon = static_cast<std::uint8_t>(seed);
    std::mt19937 rng(seed);
    for (auto& track : song.tracks) {
        track.resize(steps);
        for (StepWord& w : track) w = static_cast<StepWord>(rng());
    }
    return song;
}

// The file format written out independently of SaveSong.
Bytes FileOf(const Song& song) {
    Bytes bytes(sizeof song.header);
    std::memcpy(bytes.data(), &song.header, sizeof song.header);
    for (const auto& track : song.tracks) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(track.data());
        bytes.insert(bytes.end(), p, p + track.size() * sizeof(StepWord));
    }
    return bytes;
}

Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveSafety : public ::testing::Test {
  protected:
    // Every name in the folder but the song's.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path() != target) names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempFolder temp{"zqk-save"};
    fs::path folder = temp.Dir();
    fs::path target = folder / "song.zqk";
};

// A child saves two songs in turn without pause and is killed at a random moment.
TEST_F(SaveSafety, AKilledSaveLeavesTheOldSongOrTheNewOneComplete) {
    const Song a = MakeSong(4096, 1);
    const Song b = MakeSong(4096, 2);
    const Bytes fileA = FileOf(a);
    const Bytes fileB = FileOf(b);
    ASSERT_EQ(SaveSong(a, target), 1);
    ASSERT_EQ(Read(target), fileA);

    // How long one save takes here, to spread the kills over whole saves.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(SaveSong(i % 2 ? a : b, target), 1);
    const auto saveMicros =
        std::max<long long>(50, std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                        .count() /
                                    4);

    std::mt19937 rng(20261216);
    int sawA = 0, sawB = 0;
    constexpr int kKills = 100;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) SaveSong(i % 2 ? a : b, target);
        }
        usleep(static_cast<useconds_t>(
            std::uniform_int_distribution<long long>(0, 3 * saveMicros)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
        const Bytes now = Read(target);
        ASSERT_TRUE(now == fileA || now == fileB)
            << "round " << round << ": " << now.size() << " bytes";
        (now == fileA ? sawA : sawB)++;
    }
    // A killed save may leave its temporary file, always a hidden name beside the song.
    for (const std::string& name : Leftovers()) {
        EXPECT_EQ(name.rfind(".song.zqk.", 0), 0u) << name;
        EXPECT_TRUE(name.ends_with(".tmp")) << name;
    }
    RecordProperty("old_song_seen", sawA);
    RecordProperty("new_song_seen", sawB);
    EXPECT_EQ(sawA + sawB, kKills);
}

// While it lives, every write past `limit` bytes of a file fails (EFBIG), as on a full
// disk. The hard limit stays, so the old soft limit can be put back.
class WriteLimit {
  public:
    explicit WriteLimit(rlim_t limit) : previous_(signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit r{std::min(limit, old_.rlim_max), old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~WriteLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, previous_);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

  private:
    rlimit old_{};
    sighandler_t previous_;
};

int SaveWithWriteLimit(const Song& song, const fs::path& target, rlim_t limit) {
    WriteLimit cut(limit);
    return SaveSong(song, target);
}

TEST_F(SaveSafety, AWriteFailureAtAnyByteKeepsTheOldSongAndLeavesNothingBehind) {
    const Song a = MakeSong(16, 3);
    const Song b = MakeSong(16, 4);
    const Bytes fileA = FileOf(a);
    const Bytes fileB = FileOf(b);
    ASSERT_EQ(fileB.size(), 1304u);
    ASSERT_EQ(SaveSong(a, target), 1);
    for (rlim_t limit = 0; limit <= fileB.size(); ++limit) {
        const int result = SaveWithWriteLimit(b, target, limit);
        if (limit < fileB.size()) {
            ASSERT_EQ(result, 0) << "a save cut at byte " << limit << " reported success";
            ASSERT_EQ(Read(target), fileA) << "cut at byte " << limit;
        } else {
            ASSERT_EQ(result, 1);
            ASSERT_EQ(Read(target), fileB);
        }
        ASSERT_TRUE(Leftovers().empty())
            << "cut at byte " << limit << " left " << Leftovers().front();
    }
}

// A failed save keeps the song in memory, so it can be saved again elsewhere.
TEST_F(SaveSafety, AFailedSaveCanBeRepeatedOnceWritingWorksAgain) {
    const Song a = MakeSong(256, 5);
    ASSERT_EQ(SaveWithWriteLimit(a, target, 100), 0);
    EXPECT_FALSE(fs::exists(target));
    ASSERT_EQ(SaveSong(a, target), 1);
    EXPECT_EQ(Read(target), FileOf(a));
}

}  // namespace
