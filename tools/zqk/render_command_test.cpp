// zqk render: the player's output in every format, its loops, stems, gain and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "song/song_file.h"
#include "sound/offline_render.h"
#include "sound/player_engine.h"
#include "tests/support/zqk/zqk_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace zqk_tool_test;

// The format fields and data of a WAV file, the data kept as 16-bit values whatever the sample
// format.
struct WavInfo {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::vector<std::int16_t> samples;
};

// A PCM WAV file's format and data chunks, wherever they lie among the others.
WavInfo ReadStereoWav(const fs::path& path) {
    Bytes b = ReadFile(path);
    WavInfo w;
    // A file under 12 bytes gives an empty WavInfo without failing any check.
    if (b.size() < 12) return w;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size counts every byte after the "RIFF" tag and the size field itself.
    EXPECT_EQ(U32At(b, 4), b.size() - 8);
    // Chunks start at byte 12, each with an 8-byte head of tag and size; the walk stops when no
    // whole head remains.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at),
                             b.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = U32At(b, at + 4);
        if (id == "fmt ") {
            // Channels, rate and bits sit at offsets 2, 4 and 14 of the fmt chunk's body.
            w.channels = U16At(b, at + 10);
            w.rate = U32At(b, at + 12);
            w.bits = U16At(b, at + 22);
        } else if (id == "data") {
            EXPECT_LE(at + 8 + size, b.size());
            // Two bytes a value, so an odd trailing byte is dropped.
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), b.data() + at + 8, w.samples.size() * 2);
        }
        // A chunk of odd size is followed by one pad byte, as RIFF requires.
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST_F(ZqkTest, RenderWritesThePlayersOutput) {
    SongBuilder b;
    b.Size(8).Loop(0, 6).Wait(100).Step(0, 0, 0x1, 2).Step(3, 2, 0x11).Step(1, 5, 0x800);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Not a terminal: no progress. The new song's drums clip where two sound together.
    EXPECT_EQ(r.err, "87 samples clipped; try --gain -3\n");

    WavInfo w = ReadStereoWav(PathOf("out.wav"));
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 22050u);
    EXPECT_EQ(w.bits, 16);
    // One pass is min(loopEnd, musicSize) = 6 steps; the same engine gives the same samples.
    const std::vector<std::int16_t> expected = RenderSongFrames(b.song, BuiltInDrums(), 6);
    EXPECT_EQ(w.samples, expected);
    // The last note (track 1, 11000 samples) starts at step 5 and rings out completely.
    EXPECT_EQ(w.samples.size() / 2, StepSample(5, 100) + 11000);
    const std::size_t frames = w.samples.size() / 2;
    // The summary's seconds are frames over 22050 with two decimals, built the same way the tool
    // prints them.
    EXPECT_EQ(r.out, PathOf("out.wav") + ": 6 steps, " + std::to_string(frames) + " frames (" +
                         (std::ostringstream() << std::fixed << std::setprecision(2)
                                               << static_cast<double>(frames) / 22050)
                             .str() +
                         " s)\n");
    // Not silent.
    EXPECT_NE(std::count(w.samples.begin(), w.samples.end(), 0),
              static_cast<long>(w.samples.size()));
}

TEST_F(ZqkTest, RenderTicksLoopsPastTheEnd) {
    SongBuilder b;
    b.Size(4).Wait(20).Step(3, 0, 0x400);  // HAT2 at step 0 only
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    // Nine steps of a four-step song with no loop set: the count runs past the end and wraps
    // around.
    ASSERT_EQ(Run({"render", PathOf("in.zqk"), PathOf("out.wav"), "--ticks", "9"}).status, 0);
    WavInfo w = ReadStereoWav(PathOf("out.wav"));
    EXPECT_EQ(w.samples, RenderSongFrames(b.song, BuiltInDrums(), 9));
    // Step 8 plays step 0 again, and the hat rings out after it.
    auto hat = drum_samples::Find("HAT2");
    // The little-endian 16-bit value at bytes 54 and 55 of the HAT2 sample is taken as the hat's
    // length in frames, added after step 8 begins.
    const std::uint32_t hatBytes = hat[54] | (hat[55] << 8);
    EXPECT_EQ(w.samples.size() / 2, StepSample(8, 20) + hatBytes);
}

TEST_F(ZqkTest, RenderOfASilentSongLastsItsSteps) {
    SongBuilder b;
    b.Size(16).Wait(20);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    ASSERT_EQ(Run({"render", PathOf("in.zqk"), PathOf("out.wav")}).status, 0);
    WavInfo w = ReadStereoWav(PathOf("out.wav"));
    // With no notes the file is exactly 16 steps long and every sample is zero.
    EXPECT_EQ(w.samples.size() / 2, StepSample(16, 20));
    EXPECT_EQ(std::count(w.samples.begin(), w.samples.end(), 0),
              static_cast<long>(w.samples.size()));
}

TEST_F(ZqkTest, RenderOfAnEmptyLoopPlaysOneStep) {
    SongBuilder b;
    // An empty loop from 0 to 0 still renders one step.
    b.Size(16).Loop(0, 0).Wait(100).Step(0, 0, 1);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav")});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(": 1 steps, "), std::string::npos) << r.out;
}

TEST_F(ZqkTest, RenderRefusesAWaitOfZero) {
    SongBuilder b;
    b.Wait(0);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav")});
    EXPECT_EQ(r.status, 1);
    // The wait of 0 is refused from the header, before any audio file exists.
    EXPECT_NE(r.err.find(PathOf("in.zqk") + ": musicWait is 0"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(PathOf("out.wav")));
}

TEST_F(ZqkTest, RenderRefusesMoreThanAnHour) {
    SongBuilder b;
    b.Size(16).Wait(1000).Step(0, 0, 1);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    // 3600 steps of a second plus the ringing of the last note.
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav"), "--ticks", "3600"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("3600 steps of 1000 ms would make more than one hour of audio"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(PathOf("out.wav")));
    // A huge wait: a single step is already too long.
    b.Wait(4000000);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    EXPECT_EQ(Run({"render", PathOf("in.zqk"), PathOf("out.wav")}).status, 1);
}

TEST_F(ZqkTest, RenderShowsProgressOnlyOnATerminal) {
    SongBuilder b;
    b.Size(64).Wait(100).Step(0, 0, 1);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    // The second argument of Run decides whether standard error counts as a terminal.
    RunResult quiet = Run({"render", PathOf("in.zqk"), PathOf("a.wav")}, false);
    EXPECT_TRUE(quiet.err.empty());
    RunResult shown = Run({"render", PathOf("in.zqk"), PathOf("b.wav")}, true);
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.err.find("\rrendering " + PathOf("b.wav") + ": "), std::string::npos)
        << shown.err;
    EXPECT_NE(shown.err.find("%"), std::string::npos);
    // The last thing written is the finished progress line.
    EXPECT_TRUE(shown.err.ends_with(": done\n")) << shown.err;
    // Showing progress changes nothing in the audio.
    EXPECT_EQ(ReadFile(PathOf("a.wav")), ReadFile(PathOf("b.wav")));
}

TEST_F(ZqkTest, RenderFailureLeavesNoFile) {
    // The song is fine but the folder is missing, so the output path is named.
    RunResult r = Run({"render", NewSong(), PathOf("gone/out.wav")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("gone/out.wav") + ": cannot be written"), std::string::npos);
    // An existing output is replaced only by a complete render.
    WriteFile(PathOf("keep.wav"), Bytes{7});
    SongBuilder b;
    b.Wait(0);
    ASSERT_TRUE(b.Save(PathOf("zero.zqk")));
    EXPECT_EQ(Run({"render", PathOf("zero.zqk"), PathOf("keep.wav")}).status, 1);
    EXPECT_EQ(ReadFile(PathOf("keep.wav")), Bytes{7});
    std::vector<std::string> names;
    // Listing the folder shows that neither failed render left a temporary or partial file behind.
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keep.wav", "song.zqk", "zero.zqk"}));
}

TEST_F(ZqkTest, RenderWritesTheFormatItsExtensionOrFormatNames) {
    // Each case is an output name, extra options, and the bytes expected at offset `at`.
    struct Case {
        const char* out;
        std::vector<std::string> options;
        std::string magic;  // the file's first bytes
        std::size_t at;
    };
    const std::string song = NewSong();
    // a.WAV shows the extension is read in any case, a.data with --format flac that the option
    // covers an unknown extension, and b.wav with --format OGG that the option beats a known one
    // and is itself read in any case.
    for (const Case& c : {Case{"a.wav", {}, "WAVE", 8}, Case{"a.flac", {}, "fLaC", 0},
                          Case{"a.ogg", {}, "\x01vorbis", 28}, Case{"a.opus", {}, "OpusHead", 28},
                          Case{"a.mp3", {}, "\xFF\xF3", 0}, Case{"a.WAV", {}, "WAVE", 8},
                          Case{"a.data", {"--format", "flac"}, "fLaC", 0},
                          Case{"b.wav", {"--format", "OGG"}, "OggS", 0}}) {
        std::vector<std::string> args = {"render", song, PathOf(c.out)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RunResult r = Run(args);
        ASSERT_EQ(r.status, 0) << c.out << ": " << r.err;
        const Bytes b = ReadFile(PathOf(c.out));
        ASSERT_GE(b.size(), c.at + c.magic.size()) << c.out;
        EXPECT_EQ(std::string(b.begin() + static_cast<long>(c.at),
                              b.begin() + static_cast<long>(c.at + c.magic.size())),
                  c.magic)
            << c.out;
    }
    // Opus renders at 48000 Hz by default, so its summary names the rate.
    RunResult opus = Run({"render", song, PathOf("c.opus")});
    EXPECT_NE(opus.out.find(" at 48000 Hz"), std::string::npos) << opus.out;
}

TEST_F(ZqkTest, RenderLoopTellsWhereTheLoopIs) {
    SongBuilder b;
    b.Size(8).Loop(2, 6).Wait(100).Step(0, 0, 0x1).Step(3, 3, 0x1);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    // With --loop the render plays to loopEnd and then the body once more, 6 + 4 = 10 steps; the
    // loop starts at step 6's sample and lasts four steps, 0.40 s at 100 ms a step.
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("loop.wav"), "--loop"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::uint64_t start = StepSample(6, 100), length = StepSample(4, 100);
    EXPECT_EQ(r.out, PathOf("loop.wav") + ": 10 steps, " + std::to_string(start + length) +
                         " frames (" +
                         (std::ostringstream()
                          << std::fixed << std::setprecision(2) << (start + length) / 22050.0)
                             .str() +
                         " s)\nloop: frames " + std::to_string(start) + " to " +
                         std::to_string(start + length) + " (" + std::to_string(length) +
                         " frames, 0.40 s) repeat forever\n");
    const Bytes wav = ReadFile(PathOf("loop.wav"));
    // The WAV carries a smpl chunk; std::end minus one leaves out the string's terminating zero.
    EXPECT_NE(std::search(wav.begin(), wav.end(), std::begin("smpl"), std::end("smpl") - 1),
              wav.end());

    // A loop from 6 to 6 is empty, so --loop is refused and no ogg file is left.
    b.Loop(6, 6);
    ASSERT_TRUE(b.Save(PathOf("still.zqk")));
    r = Run({"render", PathOf("still.zqk"), PathOf("still.ogg"), "--loop"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zqk: " + PathOf("still.zqk") + ": the song does not loop"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(PathOf("still.ogg")));
}

TEST_F(ZqkTest, RenderStemsListsTheFilesBesideTheMix) {
    RunResult r = Run({"render", NewSong(), PathOf("mix.ogg"), "--stems"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each stem is named after the mix, with the track number or "drums" before the extension.
    for (const char* stem : {"mix-1.ogg", "mix-2.ogg", "mix-3.ogg", "mix-drums.ogg"}) {
        EXPECT_TRUE(fs::exists(PathOf(stem))) << stem;
        EXPECT_NE(r.out.find("stem: " + PathOf(stem) + "\n"), std::string::npos) << r.out;
    }
}

// A new song's instruments and drums at full volume, three keys a track at every step:
// its mix goes past 16-bit full scale.
SongBuilder LoudSong() {
    SongBuilder b;
    b.Size(16).Wait(100);
    for (std::uint32_t s = 0; s < 16; ++s) {
        // 0x91 has three bits set; shifting it by s % 4 moves the three keys from step to step.
        for (int t = 0; t < kTrackCount; ++t) b.Step(t, s, 0x91u << (s % 4));
    }
    for (TrackInstrument& in : b.song.header.instruments) in.volume = 300;
    b.song.header.drumVolume = 300;
    return b;
}

// The samples of a 32-bit float WAV on the 16-bit scale.
std::vector<double> FloatSamples(const WavInfo& w) {
    // The 16-bit values hold the float data's bytes; two of them make one float, and copying the
    // bytes reads them as floats.
    std::vector<float> floats(w.samples.size() / 2);
    std::memcpy(floats.data(), w.samples.data(), floats.size() * sizeof(float));
    return std::vector<double>(floats.begin(), floats.end());
}

std::int16_t Saturated(double v) {
    // Clamps to the 16-bit range, then truncates toward zero.
    return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// The gain scales the mix before it saturates; a render that clips says how many
// samples did and which gain would not have; a float WAV keeps every value.
TEST_F(ZqkTest, RenderGainComesBeforeSaturationAndClippingIsCounted) {
    ASSERT_TRUE(LoudSong().Save(PathOf("loud.zqk")));
    RunResult r = Run({"render", PathOf("loud.zqk"), PathOf("f.wav"), "--float"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");  // nothing clips in floats
    const std::vector<double> mix = FloatSamples(ReadStereoWav(PathOf("f.wav")));
    std::uint64_t beyond = 0;
    double peak = 0;
    for (const double v : mix) {
        // Floats at full scale 1.0, times 32768, give back the mix's sample values.
        const double scaled = v * 32768.0;
        ASSERT_EQ(scaled, std::floor(scaled));  // the mix's own integers, unclipped
        // Counts the values outside the 16-bit range; asking for more than 1000 makes sure the
        // rest of the test sees real clipping.
        beyond += scaled > 32767 || scaled < -32768 ? 1 : 0;
        peak = std::max(peak, std::fabs(scaled));
    }
    ASSERT_GT(beyond, 1000u);

    r = Run({"render", PathOf("loud.zqk"), PathOf("out.wav")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        r.err, m, std::regex("([0-9]{1,3}(,[0-9]{3})*) samples clipped; try --gain (-[0-9]+)\n")))
        << r.err;
    // The clipped count, printed with commas, equals the float mix's count of values out of range.
    EXPECT_EQ(std::regex_replace(m[1].str(), std::regex(","), ""), std::to_string(beyond));
    const int suggested = std::stoi(m[3].str());
    // The suggestion is the whole decibels that bring the peak down to 32767, rounded down: a peak
    // of 46000 gives 20 × log10(32767 / 46000), about -2.95, so -3.
    EXPECT_EQ(suggested, static_cast<int>(std::floor(20 * std::log10(32767 / peak))));
    const WavInfo plain = ReadStereoWav(PathOf("out.wav"));
    ASSERT_EQ(plain.samples.size(), mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(plain.samples[i], Saturated(mix[i] * 32768.0)) << i;

    r = Run({"render", PathOf("loud.zqk"), PathOf("quiet.wav"), "--gain", "-6"});
    ASSERT_EQ(r.status, 0) << r.err;
    const WavInfo quiet = ReadStereoWav(PathOf("quiet.wav"));
    ASSERT_EQ(quiet.samples.size(), mix.size());
    // -6 dB as a float factor, about 0.501; each expected sample applies it in float, rounds to
    // the nearest integer and only then saturates.
    const auto level = static_cast<float>(std::pow(10.0, -6 / 20.0));
    std::int16_t loudest = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        ASSERT_EQ(quiet.samples[i],
                  Saturated(std::nearbyint(static_cast<float>(mix[i] * 32768.0) * level)))
            << i;
        loudest = std::max(loudest, quiet.samples[i]);
    }
    // Samples above half scale show the gain came before saturation: turning down already clipped
    // values would leave at most about 32767 / 2.
    EXPECT_GT(loudest, 32767 / 2 + 1000);  // not the clipped peaks turned down

    r = Run(
        {"render", PathOf("loud.zqk"), PathOf("fits.wav"), "--gain=" + std::to_string(suggested)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = Run({"render", PathOf("loud.zqk"), PathOf("louder.wav"), "--gain", "+1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The suggestion is the whole gain, whatever gain the render had.
    EXPECT_NE(r.err.find(" samples clipped; try --gain " + std::to_string(suggested) + "\n"),
              std::string::npos)
        << r.err;
    // A word, a value below -60, one above 24, a unit suffix and an empty value all fail as usage
    // errors with status 2.
    for (const char* bad : {"loud", "-61", "25", "3dB", ""}) {
        r = Run({"render", PathOf("loud.zqk"), PathOf("bad.wav"), "--gain", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--gain takes dB from -60 to 24"), std::string::npos) << r.err;
    }
}

}  // namespace
