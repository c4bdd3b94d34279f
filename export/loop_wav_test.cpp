// The loop WAV made in memory (the browser's editor) equals, byte for byte, the one the
// desktop writes through libsndfile for the same song and title.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "export/loop_wav_file.h"
#include "export/loop_wav_render.h"
#include "export/song_export.h"
#include "song/song_file.h"
#include "tests/support/song/test_songs.h"
#include "tests/support/temp_folder.h"

namespace {

// Drum names resolve through the built-in drum_samples table, the same lookup for both exports.
DrumLookup Drums() {
    return [](std::string_view name) { return drum_samples::Find(name); };
}

// A load failure is recorded but the song is still returned, so the remaining cases run. `locked`
// clears kEditableFlag to cover songs that cannot be edited.
Song Demo(const std::string& name, bool locked = false) {
    Song song;
    std::string error;
    const std::string path = std::string(ZQK_EXAMPLES_DIR) + "/" + name + ".zqk";
    if (LoadSong(song, path, &error) == 0) ADD_FAILURE() << path << ": " << error;
    if (locked) song.header.flags &= static_cast<std::uint8_t>(~kEditableFlag);
    return song;
}

// Reads the whole file as raw bytes. A missing file yields an empty vector, which the size check
// then reports.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One parameterised case. `name` becomes the gtest suffix, so it must be a valid identifier.
struct WavCase {
    const char* name;
    Song song;
    std::string title;  // odd and even lengths: libsndfile pads its texts to even sizes
};

// Three example songs plus built songs. The titles cover an empty one, a two-byte one, a multibyte
// UTF-8 one and a 201-character one, so both padding parities and the no-title layout are
// compared.
std::vector<WavCase> Cases() {
    return {
        {"Sunrise", Demo("sunrise"), "sunrise"},
        {"NightDriveLoopMarkers", Demo("night-drive"), "night-drive"},
        {"ChiptuneMarchLocked", Demo("chiptune-march", true), "chiptune-march"},
        {"HalfFramePass", SongBuilder().Size(8).Loop(6, 7).Wait(150).Key(0, 6, 2).Build(), "ab"},
        {"NoTitle", SongBuilder().Size(8).Loop(5, 7).Wait(150).Key(0, 5, 2).Key(3, 6, 0).Build(),
         ""},
        {"JapaneseTitle", SongBuilder().Size(16).Loop(1, 16).Wait(90).Key(2, 9, 3).Build(),
         "\xe6\x9c\x9d\xe7\x84\xbc\xe3\x81\x91"},
        {"LongTitle", SongBuilder().Size(8).Loop(0, 8).Wait(100).Key(0, 0, 0).Build(),
         std::string(200, 'x') + "y"},
    };
}

class LoopWavTest : public ::testing::TestWithParam<WavCase> {};

// The desktop path writes through libsndfile to disk, while the in-memory path is tagged with
// WavSoftwareTag(sf_version_string()). Their software tags therefore match byte for byte.
TEST_P(LoopWavTest, EqualsTheDesktopsFile) {
    const WavCase& c = GetParam();
    TempFolder temp("loop_wav_test");
    const std::string path = (temp.Dir() / "loop.wav").string();
    const ExportResult desktop = ExportSeamlessLoop(c.song, Drums(), path, c.title);
    ASSERT_TRUE(desktop.Ok()) << desktop.problem;
    const LoopWav wav =
        RenderLoopWav(c.song, Drums(), c.title, WavSoftwareTag(sf_version_string()));
    ASSERT_TRUE(wav.Ok()) << wav.problem;
    const std::vector<std::uint8_t> expected = FileBytes(path);
    // Sizes are compared first, so the byte loop stays in range and a mismatch reports the first
    // differing offset.
    ASSERT_EQ(wav.bytes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(wav.bytes[i], expected[i]) << "byte " << i << " of " << expected.size();
    // The desktop result holds its loop as an optional, so its presence is asserted before the
    // fields are compared.
    ASSERT_TRUE(desktop.loop);
    EXPECT_EQ(wav.loop.start, desktop.loop->start);
    EXPECT_EQ(wav.loop.length, desktop.loop->length);
}

// Each instance is named after its case rather than its index.
INSTANTIATE_TEST_SUITE_P(Songs, LoopWavTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopWav, RefusesAsTheDesktopDoes) {
    // No loop: the markers enclose no steps.
    const Song none = SongBuilder().Size(8).Loop(4, 4).Wait(100).Key(0, 0, 0).Build();
    // Setting only seamlessLoop makes CheckSongForExport take its SeamlessLoopExportRefusal
    // branch, the same check RenderLoopWav makes first.
    ExportOptions loop;
    loop.seamlessLoop = true;
    const LoopWav wav = RenderLoopWav(none, Drums(), "none", SoftwareTag());
    EXPECT_FALSE(wav.Ok());
    EXPECT_TRUE(wav.bytes.empty());
    EXPECT_EQ(wav.problem, CheckSongForExport(none.header, loop));
}

// The flag is set before the call, so the render must report `cancelled` and produce no bytes,
// whatever planning managed to do.
TEST(LoopWav, StopsWhenAsked) {
    CancelFlag cancel;
    cancel.Cancel();
    const LoopWav wav = RenderLoopWav(Demo("sunrise"), Drums(), "s", SoftwareTag(), &cancel);
    EXPECT_TRUE(wav.cancelled);
    EXPECT_TRUE(wav.bytes.empty());
}

// Two stereo frames. A zero length or a start beyond the 32-bit loop fields must produce no file.
TEST(LoopWavFile, RefusesALoopPastItsFields) {
    const std::int16_t frames[4] = {1, -1, 2, -2};
    EXPECT_TRUE(LoopWavFile(frames, 2, 22050, LoopPoints{0, 2}, "t", "s"));
    EXPECT_FALSE(LoopWavFile(frames, 2, 22050, LoopPoints{0xFFFFFFFFull, 2}, "t", "s"));
    EXPECT_FALSE(LoopWavFile(frames, 2, 22050, LoopPoints{0, 0}, "t", "s"));
}

}  // namespace
