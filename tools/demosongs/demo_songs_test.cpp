// Every demo song keeps the editor's bounds, uses everything a song can do, and
// sounds: not silent, not clipping.
#include "tools/demosongs/demo_songs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "drum_samples.h"
#include "song/song_file.h"
#include "sound/offline_render.h"
#include "tests/support/temp_folder.h"

namespace {

// Each test runs once per entry of DemoSongs() and builds a fresh song through that entry's make
// function.
class DemoSongTest : public ::testing::TestWithParam<DemoSong> {};

TEST_P(DemoSongTest, KeepsTheEditorsBounds) {
    const Song song = GetParam().make();
    const SongHeader& h = song.header;
    EXPECT_EQ(std::memcmp(h.magic, "ZQK", 3), 0);
    EXPECT_EQ(h.flags, 0x80);
    EXPECT_EQ(h.headerSize, 1048u);
    EXPECT_GE(h.musicWait, 20u);
    EXPECT_LE(h.musicWait, 1000u);
    EXPECT_GE(h.musicSize, 16u);
    EXPECT_LE(h.musicSize, 4096u);
    // The loop must be non-empty and end inside the song, though loopEnd may equal musicSize.
    EXPECT_LT(h.loopStart, h.loopEnd);
    EXPECT_LE(h.loopEnd, h.musicSize);
    EXPECT_GE(h.drumVolume, 1);
    EXPECT_LE(h.drumVolume, 300);
    for (const auto& track : song.tracks) EXPECT_EQ(track.size(), h.musicSize);
    for (const TrackInstrument& inst : h.instruments) {
        EXPECT_LE(inst.octave, 5);
        EXPECT_LE(inst.icon, 99);
        EXPECT_GE(inst.length, 40);
        EXPECT_LE(inst.length, 44100);
        // Lengths must be multiples of 20 from 40 to 44100.
        EXPECT_EQ(inst.length % 20, 0);
        EXPECT_GE(inst.volume, 1);
        EXPECT_LE(inst.volume, 300);
        for (std::int8_t w : inst.waveform) EXPECT_LE(std::abs(w), 99);
        for (std::int8_t e : inst.envelope) EXPECT_GE(e, 1);
        // Neither the waveform nor the envelope may equal the defaults, so every instrument must
        // have been drawn.
        EXPECT_FALSE(std::equal(DefaultWaveform().begin(), DefaultWaveform().end(), inst.waveform));
        EXPECT_FALSE(std::equal(DefaultEnvelope().begin(), DefaultEnvelope().end(), inst.envelope));
    }
}

TEST_P(DemoSongTest, HasMelodyBassDrumsAndMovingPans) {
    const Song song = GetParam().make();
    std::set<int> pans;
    for (int t = 0; t < kTrackCount; ++t) {
        int notes = 0;
        for (StepWord w : song.tracks[t]) {
            // Notes are counted by key, not by step, so a step holding a three-key chord adds 3.
            notes += std::popcount(KeyMask(w));
            EXPECT_LE(PanOf(w), 7);
            // Pan code 0 is left out because it is the word with no pan. The three distinct codes
            // may come from any of the tracks.
            if (PanOf(w) != 0) pans.insert(PanOf(w));
        }
        EXPECT_GE(notes, 16) << "track " << t;
    }
    EXPECT_GE(pans.size(), 3u);
    std::uint32_t drums = 0;
    for (StepWord w : song.tracks[kPercussionTrack]) drums |= KeyMask(w);
    // 0x1555 holds the even bits 0 to 12, which include the uppercase letters of PutDrums. 0x2AAA
    // holds the odd bits 1 to 13, the lowercase ones. 0xFFC0C0 covers bits 6, 7 and 14 to 23,
    // which no drum letter sets.
    EXPECT_NE(drums & 0x1555, 0u) << "loud hits";
    EXPECT_NE(drums & 0x2AAA, 0u) << "soft hits";
    EXPECT_EQ(drums & 0xFFC0C0, 0u) << "only keys that sound in both programs";
}

TEST_P(DemoSongTest, SoundsWithoutClipping) {
    const Song song = GetParam().make();
    // Only the span up to loopEnd is rendered, and drum samples are looked up by name.
    const std::vector<std::int16_t> samples = RenderSongFrames(
        song, [](std::string_view name) { return drum_samples::Find(name); }, song.header.loopEnd);
    ASSERT_FALSE(samples.empty());
    double energy = 0;
    int peak = 0;
    for (std::int16_t s : samples) {
        energy += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    // The peak is measured against the 32767 that a 16-bit sample can reach. The RMS bound catches
    // a song that is loud only in brief spikes.
    EXPECT_LT(peak, 31000) << "the mix comes too close to saturating";
    EXPECT_GT(peak, 8000) << "too quiet";
    EXPECT_GT(rms, 1500) << "too quiet";
}

TEST_P(DemoSongTest, SavesAndLoadsUnchanged) {
    const Song song = GetParam().make();
    const TempFolder folder("demo");
    const std::string path = folder.Path(std::string(GetParam().fileName));
    ASSERT_EQ(SaveSong(song, path), 1);
    Song loaded;
    ASSERT_EQ(LoadSong(loaded, path), 1);
    // memcmp compares every byte of the header struct, so any field the file drops or alters fails
    // here.
    EXPECT_EQ(std::memcmp(&loaded.header, &song.header, sizeof song.header), 0);
    EXPECT_EQ(loaded.tracks, song.tracks);
}

INSTANTIATE_TEST_SUITE_P(Songs, DemoSongTest,
                         ::testing::ValuesIn(DemoSongs().begin(), DemoSongs().end()),
                         [](const auto& info) {
                             // The test name is the file name up to its first dot, with '-' turned
                             // into '_', since gtest names take only letters, digits and
                             // underscores. For example, "a-b.x" becomes "a_b".
                             std::string name(
                                 info.param.fileName.substr(0, info.param.fileName.find('.')));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
