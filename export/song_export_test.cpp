// Audio export: formats, rates, seamless loops, listening copies, stems and tags.
#include "export/song_export.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "export/loop_plan.h"
#include "sound/offline_render.h"
#include "sound/player_engine.h"
#include "tests/support/export/test_audio.h"
#include "tests/support/song/test_songs.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Wraps drum_samples::Find in a lambda so the tests pass a DrumLookup, as ExportSong and
// PlanSeamlessLoop take.
DrumLookup Drums() {
    return [](std::string_view name) { return drum_samples::Find(name); };
}

// The first `frames` frames of the endless playback (no ring-out at the end).
std::vector<std::int16_t> Endless(const Song& song, std::uint64_t frames) {
    // Doubles the step count until the frames that StepSample gives for that many steps reach
    // `frames`, so one render covers the span; the later resize then drops the extra steps and the
    // ring-out.
    std::uint64_t steps = 1;
    while (StepSample(steps, song.header.musicWait) < frames) steps *= 2;
    std::vector<std::int16_t> all =
        RenderSongFrames(song, drum_samples::Find, static_cast<std::uint32_t>(steps));
    // Samples are interleaved stereo, two per frame.
    all.resize(2 * frames);
    return all;
}

// A song with a few notes on every track, panned, looping over steps 4..12.
Song BusySong() {
    // The song is 16 steps with the loop over steps 4..12, so every loop case below also has a
    // 4-step intro; the lengths make notes ring past their steps.
    Song song = SongBuilder()
                    .Size(16)
                    .Loop(4, 12)
                    .Wait(100)
                    .Key(0, 0, 0)
                    .Key(0, 5, 7)
                    .Key(1, 2, 3)
                    .Pan(1, 6, 2)
                    .Key(2, 9, 12)
                    .Key(3, 4, 0)
                    .Key(3, 8, 10)
                    .Length(0, 3000)
                    .Length(1, 5000)
                    .Length(2, 2000)
                    .Build();
    return song;
}

class ExportTest : public ::testing::Test {
  protected:
    // Every output goes into this test's own temporary folder, so the tests can check that folder
    // for leftover files.
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    ExportResult Export(const Song& song, const std::string& name, ExportOptions options) {
        return ExportSong(song, Drums(), PathOf(name), options);
    }
    // A rate of 0 picks the format's default rate; any other rate is passed as given, even one the
    // format refuses.
    static ExportOptions Format(AudioFormat format, std::uint32_t rate = 0) {
        ExportOptions o;
        o.layout.format = format;
        o.layout.rate = rate == 0 ? DefaultRate(format) : rate;
        return o;
    }

    // temp_ is declared before folder_ so that it exists when folder_ is initialised from it;
    // swapping the two lines would read an unbuilt member.
    TempFolder temp_{"export_test"};
    fs::path folder_ = temp_.Dir();
};

// ---- formats and rates ----

struct FormatCase {
    const char* name;
    AudioFormat format;
    std::uint32_t rate;
    // Only lossless output at the native rate can match the render sample for sample; the other
    // cases check rate, channels and length only.
    bool exact;  // decodes to exactly the 22050 Hz render
};

class FormatTest : public ExportTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, OpensWithTheRightRateChannelsAndLength) {
    const FormatCase& c = GetParam();
    const Song song = BusySong();
    const std::string name = std::string("out.") + FormatName(c.format);
    const ExportResult r = Export(song, name, Format(c.format, c.rate));
    ASSERT_TRUE(r.Ok()) << r.problem;
    // Twelve steps, with the ring-out, is what the default options export, since they play one
    // pass.
    const std::vector<std::int16_t> render = RenderSongFrames(song, drum_samples::Find, 12);
    const std::uint64_t frames = render.size() / 2;
    const auto audio = DecodeAudio(PathOf(name));
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->rate, static_cast<int>(c.rate));
    EXPECT_EQ(audio->channels, 2);
    // This is frames × rate / 22050 rounded half up. At 22050 Hz it gives frames itself,
    // (2·f·22050 + 22050) / 44100 = f; at 44100 Hz it gives 2·f.
    EXPECT_EQ(audio->frames, (frames * c.rate * 2 + 22050) / 44100);
    EXPECT_EQ(r.frames, audio->frames);
    // The title tag is left out when ExportOptions::title is empty.
    EXPECT_EQ(audio->title, "");  // none asked for
    if (c.exact) {
        EXPECT_EQ(audio->samples, render);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(FormatCase{"Wav", AudioFormat::Wav, 22050, true},
                      FormatCase{"Flac", AudioFormat::Flac, 22050, true},
                      FormatCase{"Ogg", AudioFormat::Ogg, 22050, false},
                      FormatCase{"Opus", AudioFormat::Opus, 48000, false},
                      FormatCase{"Mp3", AudioFormat::Mp3, 22050, false},
                      FormatCase{"WavAt44100", AudioFormat::Wav, 44100, false},
                      FormatCase{"FlacAt192000", AudioFormat::Flac, 192000, false},
                      FormatCase{"OggAt8000", AudioFormat::Ogg, 8000, false},
                      FormatCase{"Mp3At48000", AudioFormat::Mp3, 48000, false}),
    [](const auto& info) { return info.param.name; });

// The decoded floats are compared to the 16-bit render values with exact equality, so a float WAV
// neither rescales nor dithers the mix.
TEST_F(ExportTest, FloatWavHoldsTheRenderExactly) {
    const Song song = BusySong();
    ExportOptions o = Format(AudioFormat::Wav);
    o.layout.floatSamples = true;
    ASSERT_TRUE(Export(song, "f.wav", o).Ok());
    const auto audio = DecodeAudio(PathOf("f.wav"));
    ASSERT_TRUE(audio);
    const std::vector<std::int16_t> render = RenderSongFrames(song, drum_samples::Find, 12);
    ASSERT_EQ(audio->floats.size(), render.size());
    for (std::size_t i = 0; i < render.size(); ++i) ASSERT_EQ(audio->floats[i], render[i]) << i;
}

// Frequency of the left channel from its upward zero crossings.
double Frequency(const std::vector<std::int16_t>& stereo, int rate, std::size_t from,
                 std::size_t to) {
    // Each upward crossing is placed between frames i-1 and i by linear interpolation, at i-1 +
    // (-a)/(b-a). For a = -30 and b = 10 that is i-1 + 0.75.
    std::vector<double> crossings;
    for (std::size_t i = from + 1; i < to; ++i) {
        const double a = stereo[2 * (i - 1)], b = stereo[2 * i];
        if (a < 0 && b >= 0) crossings.push_back(static_cast<double>(i - 1) + (-a / (b - a)));
    }
    // With fewer than two crossings there is no whole period to measure, so the result is 0 and
    // the caller's EXPECT_NEAR fails.
    if (crossings.size() < 2) return 0;
    // The crossings span crossings.size()-1 whole periods; dividing that count by the span in
    // frames and multiplying by the rate gives Hz.
    return (crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

TEST_F(ExportTest, ConvertedRatesKeepThePitch) {
    // One long sine-like note (the default waveform) at key 9 of octave 3, about 440 Hz.
    Song song = SongBuilder().Size(4).Loop(0, 4).Wait(250).Key(0, 0, 9).Length(0, 20000).Build();
    // The instrument's 256-entry waveform becomes one sine cycle of amplitude 100, and the
    // envelope is held at 127, so the note has a single steady frequency to measure.
    for (int i = 0; i < 256; ++i)
        song.header.instruments[0].waveform[i] =
            static_cast<std::int8_t>(std::lround(100 * std::sin(i * 2 * M_PI / 256)));
    for (auto& e : song.header.instruments[0].envelope) e = 127;
    const std::vector<std::int16_t> render = RenderSongFrames(song, drum_samples::Find, 4);
    // Frames 1000..19000 skip the note's attack and stay inside the 20000-frame note.
    const double native = Frequency(render, 22050, 1000, 19000);
    EXPECT_NEAR(native, 440.0, 2.0);
    for (std::uint32_t rate : {8000u, 44100u, 48000u, 96000u}) {
        ASSERT_TRUE(Export(song, "r.wav", Format(AudioFormat::Wav, rate)).Ok());
        const auto audio = DecodeAudio(PathOf("r.wav"));
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->frames, (render.size() / 2 * rate * 2 + 22050) / 44100) << rate;
        // The same stretch of the note is measured at each rate by scaling the frame bounds by
        // rate / 22050.
        const double scale = rate / 22050.0;
        const double converted = Frequency(audio->samples, static_cast<int>(rate),
                                           static_cast<std::size_t>(1000 * scale),
                                           static_cast<std::size_t>(19000 * scale));
        // The pitch may drift by at most 0.1 % through the rate conversion.
        EXPECT_NEAR(converted, native, native * 0.001) << rate;
    }
}

// ---- seamless loops ----

struct LoopCase {
    const char* name;
    Song song;
};

// Takes the song by value, so the loop cases can set one instrument's length on a freshly built
// song.
Song WithLength(Song song, int track, std::int32_t length) {
    song.header.instruments[track].length = length;
    return song;
}

std::vector<LoopCase> LoopCases() {
    return {
        {"LoopStartZero",
         SongBuilder().Size(8).Loop(0, 8).Wait(100).Key(0, 0, 0).Key(3, 3, 4).Key(1, 7, 5).Build()},
        // Two steps of 150 ms are 6615 frames: the pass lands on a whole frame.
        {"ShortLoop", SongBuilder().Size(8).Loop(5, 7).Wait(150).Key(0, 5, 2).Key(3, 6, 0).Build()},
        // One step of 150 ms is 3307.5 frames: the region takes two passes.
        {"HalfFramePass", SongBuilder().Size(8).Loop(6, 7).Wait(150).Key(0, 6, 2).Build()},
        {"NotesLongerThanTheLoop", WithLength(SongBuilder()
                                                  .Size(8)
                                                  .Loop(2, 4)
                                                  .Wait(60)
                                                  .Key(0, 2, 0)
                                                  .Key(0, 3, 5)
                                                  .Pan(0, 3, 7)
                                                  .Build(),
                                              0, 20000)},
        {"LoopStartBeforeTheFirstNote",
         SongBuilder().Size(16).Loop(1, 16).Wait(90).Key(2, 9, 3).Key(3, 12, 12).Build()},
        // The intro's note rings through two passes of the loop.
        {"IntroRingsOn",
         WithLength(SongBuilder().Size(8).Loop(4, 6).Wait(50).Key(1, 0, 0).Key(0, 4, 1).Build(), 1,
                    30000)},
        {"BusySong", BusySong()},
    };
}

class SeamlessLoopTest : public ExportTest, public ::testing::WithParamInterface<LoopCase> {};

// ExportSeamlessLoop must write exactly one forward smpl loop that ends at the file's last frame,
// and the same points in ExportResult::loop.
TEST_P(SeamlessLoopTest, PlayingTheFileThenItsRegionIsTheEndlessPlayback) {
    const Song& song = GetParam().song;
    const ExportResult r = ExportSeamlessLoop(song, Drums(), PathOf("loop.wav"), "loop");
    ASSERT_TRUE(r.Ok()) << r.problem;
    const auto audio = DecodeAudio(PathOf("loop.wav"));
    ASSERT_TRUE(audio && audio->instrument);
    ASSERT_EQ(audio->instrument->loop_count, 1);
    const auto& loop = audio->instrument->loops[0];
    EXPECT_EQ(loop.mode, SF_LOOP_FORWARD);
    ASSERT_LT(loop.start, loop.end);
    EXPECT_EQ(loop.end, audio->frames);  // the file ends with the region
    ASSERT_TRUE(r.loop);
    EXPECT_EQ(r.loop->start, loop.start);
    EXPECT_EQ(r.loop->length, loop.end - loop.start);

    // A game engine: the file once, then the region over and over.
    const std::uint64_t length = loop.end - loop.start;
    // Seven extra passes plus 1234 frames carry the check past several joins and through part of a
    // pass.
    const std::uint64_t total = audio->frames + 7 * length + 1234;
    std::vector<std::int16_t> played = audio->samples;
    // The whole file is followed by copies of [start, end) until the total is reached, as a game
    // engine plays it, and then cut to length.
    while (played.size() < 2 * total) {
        played.insert(played.end(), audio->samples.begin() + 2 * loop.start,
                      audio->samples.begin() + 2 * loop.end);
    }
    played.resize(2 * total);
    // The endless render has no ring-out, so any tail carried across a join must already be inside
    // the region for the two to match.
    const std::vector<std::int16_t> endless = Endless(song, total);
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], endless[i])
            << "frame " << i / 2 << " of a region " << loop.start << ".." << loop.end;
}

INSTANTIATE_TEST_SUITE_P(Songs, SeamlessLoopTest, ::testing::ValuesIn(LoopCases()),
                         [](const auto& info) { return info.param.name; });

TEST(LoopPlan, StartsWithTheSecondPassAndSpansWholeFrames) {
    std::string why;
    // A one-step region at 150 ms lasts 3307.5 frames, which is not a whole frame count.
    const Song odd = SongBuilder().Size(8).Loop(6, 7).Wait(150).Key(0, 6, 2).Length(0, 100).Build();
    const auto plan = PlanSeamlessLoop(odd, Drums(), kMaxExportFrames, why);
    ASSERT_TRUE(plan) << why;
    // The plan skips the first pass, so the intro is steps 0..6 plus one pass, 7 steps. The region
    // then doubles to 2 steps, 6615 whole frames.
    EXPECT_EQ(plan->introSteps, 7u);
    EXPECT_EQ(plan->regionSteps, 2u);  // 3307.5 frames a step
    EXPECT_EQ(plan->start, StepSample(7, 150));
    EXPECT_EQ(plan->length, 6615u);
}

TEST(LoopPlan, RefusesSongsThatDoNotLoop) {
    struct Case {
        std::int32_t start, end;
        std::uint32_t size;
    };
    // These are an empty loop, an empty loop at the song's end, a negative start (which wraps
    // through the unsigned cast), an end before the start, and a loop past the song's 8 steps.
    // Each must be refused with "does not loop".
    for (const Case c :
         {Case{0, 0, 8}, Case{8, 8, 8}, Case{-2, 8, 8}, Case{5, 3, 8}, Case{9, 20, 8}}) {
        Song song = SongBuilder().Size(c.size).Build();
        song.header.loopStart = static_cast<std::uint32_t>(c.start);
        song.header.loopEnd = static_cast<std::uint32_t>(c.end);
        std::string why;
        EXPECT_FALSE(PlanSeamlessLoop(song, Drums(), kMaxExportFrames, why))
            << c.start << " " << c.end;
        EXPECT_NE(why.find("does not loop"), std::string::npos) << why;
    }
}

std::string CommandOutput(const std::string& command) {
    // An empty string from a failed popen makes the tag expectations fail and show that empty
    // output.
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    return text;
}

TEST_F(ExportTest, LoopCommentsAreReadByTheFormatsOwnTools) {
    const Song song = BusySong();
    struct Case {
        AudioFormat format;
        const char* reader;
    };
    // Each reader is one of the format's own command-line tools, with the file path appended. Its
    // stderr is merged so that any error appears in the failure message.
    for (const Case c :
         {Case{AudioFormat::Flac, "metaflac --export-tags-to=- "},
          Case{AudioFormat::Ogg, "vorbiscomment -l "},
          Case{AudioFormat::Opus, "ffprobe -v error -show_entries stream_tags -of flat "}}) {
        ExportOptions o = Format(c.format);
        o.seamlessLoop = true;
        o.title = "busy";
        const std::string name = std::string("loop.") + FormatName(c.format);
        const ExportResult r = Export(song, name, o);
        ASSERT_TRUE(r.Ok()) << r.problem;
        ASSERT_TRUE(r.loop);
        std::string tags = CommandOutput(std::string(c.reader) + PathOf(name) + " 2>&1");
        // Upper-casing the text and removing its quotes lets one pattern, NAME=value followed by a
        // newline, match the output of all three tools.
        std::transform(tags.begin(), tags.end(), tags.begin(), ::toupper);
        std::erase(tags, '"');
        EXPECT_NE(tags.find("LOOPSTART=" + std::to_string(r.loop->start) + "\n"), std::string::npos)
            << tags;
        EXPECT_NE(tags.find("LOOPLENGTH=" + std::to_string(r.loop->length) + "\n"),
                  std::string::npos)
            << tags;
        EXPECT_NE(tags.find("TITLE=BUSY\n"), std::string::npos) << tags;
        // The file still decodes whole after its headers were rewritten.
        const auto audio = DecodeAudio(PathOf(name));
        ASSERT_TRUE(audio) << name;
        // A seamless loop file ends where its region ends, so its length is start + length.
        EXPECT_EQ(audio->frames, r.loop->start + r.loop->length) << name;
    }
}

TEST_F(ExportTest, AConvertedLoopRepeatsWithoutAClick) {
    const Song song = BusySong();
    for (std::uint32_t rate : {44100u, 48000u, 11025u}) {
        ExportOptions o = Format(AudioFormat::Wav, rate);
        o.seamlessLoop = true;
        const ExportResult r = Export(song, "loop.wav", o);
        ASSERT_TRUE(r.Ok()) << r.problem;
        const auto audio = DecodeAudio(PathOf("loop.wav"));
        ASSERT_TRUE(audio && audio->instrument);
        const std::uint64_t start = audio->instrument->loops[0].start;
        const std::uint64_t end = audio->instrument->loops[0].end;
        EXPECT_EQ(end, audio->frames);
        // BusySong's loop covers steps 4..12, so one pass is 8 steps of 100 ms at the native rate.
        const std::uint64_t native = StepSample(8, 100);  // one pass of the loop
        // The region is one pass converted to the output rate and rounded half up, as for whole
        // files.
        EXPECT_EQ(end - start, (native * rate * 2 + 22050) / 44100) << rate;
        const auto& x = audio->samples;
        for (int ch = 0; ch < 2; ++ch) {
            auto at = [&](std::uint64_t frame) { return static_cast<int>(x[2 * frame + ch]); };
            // neighbours is the largest jump between adjacent frames inside the region; the join
            // from end-1 back to start may be no larger.
            int neighbours = 0;
            for (std::uint64_t i = start; i + 1 < end; ++i)
                neighbours = std::max(neighbours, std::abs(at(i + 1) - at(i)));
            EXPECT_LE(std::abs(at(start) - at(end - 1)), neighbours) << rate << " channel " << ch;
            // And the region's start continues what precedes its end, as the endless playback
            // would.
            EXPECT_LE(std::abs(at(start - 1) - at(end - 1)), std::max(64, neighbours / 8)) << rate;
        }
    }
}

TEST_F(ExportTest, LoopsAndFadeMakeAListeningCopy) {
    // With 3 loop passes the copy plays 4 + 3·8 = 28 steps.
    const Song song = BusySong();  // intro of 4 steps, a loop of 8
    ExportOptions o = Format(AudioFormat::Wav);
    o.loops = 3;
    ExportResult r = Export(song, "three.wav", o);
    ASSERT_TRUE(r.Ok()) << r.problem;
    EXPECT_EQ(r.steps, 28u);
    auto audio = DecodeAudio(PathOf("three.wav"));
    ASSERT_TRUE(audio);
    // Without a fade the listening copy keeps the ring-out after step 28, exactly as
    // RenderSongFrames(28) does.
    EXPECT_EQ(audio->samples, RenderSongFrames(song, drum_samples::Find, 28));

    o.fadeSeconds = 1.0;
    r = Export(song, "faded.wav", o);
    ASSERT_TRUE(r.Ok()) << r.problem;
    audio = DecodeAudio(PathOf("faded.wav"));
    ASSERT_TRUE(audio);
    // With a fade the file stops at the start of step 28, with no ring-out.
    const std::uint64_t end = StepSample(28, 100);
    ASSERT_EQ(audio->frames, end);  // the fade ends the file: no ring-out
    const std::vector<std::int16_t> endless = Endless(song, end);
    // All but the last second (22050 frames) must match the endless playback untouched.
    for (std::uint64_t i = 0; i < 2 * (end - 22050); ++i)
        ASSERT_EQ(audio->samples[i], endless[i]) << i;
    for (std::uint64_t f = end - 22050; f < end; ++f) {
        // The gain falls linearly from 1 to 1/22050 over the last second; 0.5001 allows for
        // rounding each faded sample to an integer.
        const double gain = static_cast<double>(end - f) / 22050;
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_NEAR(audio->samples[2 * f + ch], endless[2 * f + ch] * gain, 0.5001) << f;
    }
}

TEST_F(ExportTest, StemsAddUpToTheMix) {
    const Song song = BusySong();
    for (bool loop : {false, true}) {
        ExportOptions o = Format(AudioFormat::Flac);
        o.stems = true;
        o.seamlessLoop = loop;
        const ExportResult r = Export(song, "mix.flac", o);
        ASSERT_TRUE(r.Ok()) << r.problem;
        // Four stems follow the mix, which comes first in ExportResult::files, with the drums stem
        // last.
        ASSERT_EQ(r.files.size(), 5u);
        EXPECT_EQ(r.files[4], PathOf("mix-drums.flac"));
        const auto mix = DecodeAudio(PathOf("mix.flac"));
        ASSERT_TRUE(mix);
        // Stem samples are summed in int so that four 16-bit values cannot overflow.
        std::vector<int> sum(mix->samples.size(), 0);
        for (const char* stem : {"mix-1.flac", "mix-2.flac", "mix-3.flac", "mix-drums.flac"}) {
            const auto audio = DecodeAudio(PathOf(stem));
            ASSERT_TRUE(audio) << stem;
            ASSERT_EQ(audio->frames, mix->frames) << stem;  // same length and loop as the mix
            bool sounds = false;
            for (std::size_t i = 0; i < sum.size(); ++i) {
                sum[i] += audio->samples[i];
                sounds = sounds || audio->samples[i] != 0;
            }
            // Each stem must hold some non-zero sample, so an all-silent stem fails the test.
            EXPECT_TRUE(sounds) << stem;
        }
        for (std::size_t i = 0; i < sum.size(); ++i) {
            // Mix samples saturated at full scale cannot equal the stems' sum, so they are
            // skipped; elsewhere each stem's rounding allows a difference of up to 2.
            if (std::abs(mix->samples[i]) >= 32767) continue;
            ASSERT_LE(std::abs(sum[i] - mix->samples[i]), 2) << "sample " << i;
        }
    }
}

TEST_F(ExportTest, TagsNameTheSongAndTheProgram) {
    for (AudioFormat f :
         {AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Ogg, AudioFormat::Mp3}) {
        ExportOptions o = Format(f);
        o.title = "sunrise";
        const std::string name = std::string("t.") + FormatName(f);
        ASSERT_TRUE(Export(BusySong(), name, o).Ok());
        const auto audio = DecodeAudio(PathOf(name));
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->title, "sunrise") << name;
        // Only a prefix is checked, so the software tag may carry more after SoftwareTag().
        EXPECT_TRUE(audio->software.starts_with(SoftwareTag())) << name << ": " << audio->software;
    }
}

TEST(ExportPaths, StemsAndTheLoopExportLieBesideTheirFile) {
    // Tracks 0..2 get -1..-3 and track 3 gets -drums, before the file's extension.
    EXPECT_EQ(StemPath("out/mix.flac", 0), "out/mix-1.flac");
    EXPECT_EQ(StemPath("out/mix.flac", 3), "out/mix-drums.flac");
    // The dot in the folder name is not read as an extension, so an extensionless file keeps none.
    EXPECT_EQ(StemPath("a.b/mix", 2), "a.b/mix-3");
    EXPECT_EQ(LoopExportPath("tunes/sunrise.zqk"), "tunes/sunrise.wav");
    EXPECT_EQ(LoopExportPath("sunrise.zqk"), "sunrise.wav");
    EXPECT_EQ(LoopExportPath("v1.2/song"), "v1.2/song.wav");
    // Only a trailing lower-case .zqk is replaced; any other name keeps its extension and gains
    // .wav.
    EXPECT_EQ(LoopExportPath("song.ZQK.bak"), "song.ZQK.bak.wav");
}

TEST_F(ExportTest, RefusalsAndFailuresLeaveNoFile) {
    // Loop(0, 0) gives an empty loop region, so a seamless export is refused as a Song failure.
    Song still = SongBuilder().Size(8).Loop(0, 0).Wait(100).Key(0, 0, 0).Build();
    ExportOptions loop = Format(AudioFormat::Wav);
    loop.seamlessLoop = true;
    ExportResult r = Export(still, "a.wav", loop);
    EXPECT_EQ(r.failure, ExportFailure::Song);
    EXPECT_NE(r.problem.find("does not loop"), std::string::npos) << r.problem;

    ExportOptions mp3 = Format(AudioFormat::Mp3);
    mp3.seamlessLoop = true;
    // MP3 cannot carry loop points, so it is refused with seamlessLoop, and the reason names the
    // format.
    EXPECT_NE(CheckExportOptions(mp3).find("mp3"), std::string::npos);
    ExportOptions opus = Format(AudioFormat::Opus, 44100);
    // An Opus rate outside the listed ones is refused, and the reason lists the allowed rates.
    EXPECT_NE(CheckExportOptions(opus).find("8000, 12000, 16000, 24000, 48000"), std::string::npos);
    ExportOptions flacFloat = Format(AudioFormat::Flac);
    flacFloat.layout.floatSamples = true;
    EXPECT_FALSE(CheckExportOptions(flacFloat).empty());

    // The folder "missing" does not exist, so the write fails as Output and names that path.
    r = ExportSong(BusySong(), Drums(), PathOf("missing/out.flac"), Format(AudioFormat::Flac));
    EXPECT_EQ(r.failure, ExportFailure::Output);
    EXPECT_EQ(r.path, PathOf("missing/out.flac"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
    // The message is built only when the expectation fails, that is, when names is not empty, so
    // front() then has an element.
    EXPECT_TRUE(names.empty()) << names.front();
}

// Every documented quality, 0 to 1, for every lossy format.
TEST_F(ExportTest, EveryLossyFormatTakesTheWholeQualityRange) {
    for (AudioFormat format : {AudioFormat::Ogg, AudioFormat::Opus, AudioFormat::Mp3}) {
        for (double quality : {0.0, 0.5, 1.0}) {
            ExportOptions o = Format(format);
            o.layout.quality = quality;
            // Eight steps keep each of the nine exports short.
            o.steps = 8;
            const ExportResult r = Export(BusySong(), "q." + std::string(FormatName(format)), o);
            EXPECT_TRUE(r.Ok()) << FormatName(format) << " at " << quality << ": " << r.problem;
        }
    }
}

// The song's numbers alone refuse what could never fit in an hour, before any sound.
TEST_F(ExportTest, HugeStepTimesAreRefusedFromTheHeader) {
    // The largest 32-bit step time makes even one step longer than any allowed export, so
    // CheckSongForExport refuses it from the header alone.
    Song slow = SongBuilder().Size(8).Loop(0, 8).Wait(0xFFFFFFFFu).Key(0, 0, 0).Build();
    ExportOptions loop = Format(AudioFormat::Wav);
    loop.seamlessLoop = true;
    EXPECT_NE(CheckSongForExport(slow.header, loop).find("longer than 60 minutes"),
              std::string::npos);
    ExportOptions loops = Format(AudioFormat::Wav);
    loops.loops = 3;
    EXPECT_NE(CheckSongForExport(slow.header, loops).find("more than one hour"), std::string::npos);
    // ExportSong makes the same refusal as CheckSongForExport, as a Song failure.
    EXPECT_EQ(Export(slow, "slow.wav", loop).failure, ExportFailure::Song);
    // A stop asked for before the start writes nothing.
    CancelFlag cancel;
    // The flag is set before the call, so Cancelled() is true on its first check and no file is
    // made.
    cancel.Cancel();
    ExportOptions stopped = Format(AudioFormat::Wav);
    stopped.cancel = &cancel;
    EXPECT_EQ(Export(BusySong(), "stopped.wav", stopped).failure, ExportFailure::Cancelled);
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ExportTest, AnExportCutShortByAFullDiskLeavesTheOldFile) {
    // One pre-existing 3-byte file is shared by every case; each export targets the same path
    // whatever the format, so the file must survive every one of them.
    const std::string out = PathOf("song.flac");
    {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fputs("old", f);
        std::fclose(f);
    }
    for (AudioFormat format : {AudioFormat::Flac, AudioFormat::Wav, AudioFormat::Ogg,
                               AudioFormat::Opus, AudioFormat::Mp3}) {
        for (bool loop : {false, true}) {
            if (loop && format == AudioFormat::Mp3) continue;
            // A child whose files may not grow past 3000 bytes, as on a full disk.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // SIGXFSZ is ignored, so a write past the limit fails with an error instead of
                // killing the child, and the export has to handle that failure.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{3000, 3000};
                setrlimit(RLIMIT_FSIZE, &limit);
                ExportOptions o = Format(format);
                o.seamlessLoop = loop;
                const ExportResult r = ExportSong(BusySong(), Drums(), out, o);
                // _exit ends the child without running the parent's exit handlers or flushing its
                // stdio. It exits 0 only if the export reported an Output failure.
                _exit(r.failure == ExportFailure::Output ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << FormatName(format) << loop;
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(folder_))
                names.push_back(e.path().filename());
            // After each failure only the old file may remain: no temporary file and no stem is
            // left behind.
            EXPECT_EQ(names, std::vector<std::string>{"song.flac"}) << FormatName(format) << loop;
            EXPECT_EQ(fs::file_size(out), 3u);
        }
    }
}

}  // namespace
