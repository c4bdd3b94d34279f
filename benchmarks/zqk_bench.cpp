// How much faster than real time `zqk render` runs on a dense song, and how long
// a three-minute export takes in each format.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "song/song_file.h"
#include "sound/offline_render.h"
#include "tools/zqk/zqk_cli.h"

namespace {

// 4096 steps, three keys in every track at every step, the pans changing every
// `panEvery` steps (0: never).
Song DenseSong(std::uint32_t panEvery = 8) {
    Song song;
    InitNewSong(song);
    song.header.musicSize = 4096;
    song.header.loopEnd = 4096;
    ResizeTracks(song);
    const std::uint32_t drumKeys[] = {0x111, 0x412, 0x1024, 0x0C01, 0x2110};  // 3 bits each
    for (std::uint32_t s = 0; s < 4096; ++s) {
        for (int t = 0; t < kMelodicTrackCount; ++t) {
            const std::uint32_t root = (s * 5 + 7 * t) % 16;
            const std::uint32_t keys = (1u << root) | (1u << (root + 4)) | (1u << (root + 7));
            song.tracks[t][s] = WithPan(keys, static_cast<PanCode>(panEvery > 0 && s % panEvery == 0
                                                                       ? 1 + (s / panEvery + t) % 7
                                                                       : 0));
        }
        song.tracks[kPercussionTrack][s] = drumKeys[s % 5];
    }
    return song;
}

// The argument: steps between pans (0: none; 1: a pan on every step of every track).
void BM_ZqkRenderDenseSong(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zqk_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string songPath = (folder / "dense.zqk").string();
    const std::string wavPath = (folder / "dense.wav").string();
    Song song = DenseSong(static_cast<std::uint32_t>(state.range(0)));
    SaveSong(song, songPath);
    const double audioSeconds = static_cast<double>(StepFrames(song, 4096)) / 22050.0;
    std::ostringstream out, err;
    ToolIo io{out, err, false, std::chrono::milliseconds(0)};
    auto drums = [](std::string_view name) { return drum_samples::Find(name); };
    for (auto _ : state) {
        if (RunZqk({"render", songPath, wavPath}, io, drums) != 0)
            state.SkipWithError("render failed");
    }
    // Seconds of audio per second of rendering: how many times faster than real time.
    state.counters["realtime_x"] = benchmark::Counter(
        audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ZqkRenderDenseSong)
    ->ArgName("pan_every")
    ->Arg(0)
    ->Arg(8)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The engine alone (no file, no checks): what the command adds on top of it.
void BM_RenderSongOnly(benchmark::State& state) {
    const Song song = DenseSong();
    const double audioSeconds = static_cast<double>(StepFrames(song, 4096)) / 22050.0;
    auto drums = [](std::string_view name) { return drum_samples::Find(name); };
    std::int64_t sum = 0;
    for (auto _ : state) {
        RenderSong(song, drums, 4096, [&](const std::int16_t* frames, std::size_t count) {
            sum += frames[0] + frames[2 * count - 1];
        });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["realtime_x"] = benchmark::Counter(
        audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSongOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// A three-minute export (1200 steps of 150 ms) of the dense song, per format.
struct ExportCase {
    const char* name;
    std::vector<std::string> args;
};
const ExportCase kExportCases[] = {
    {"wav", {"out.wav"}},
    {"flac", {"out.flac"}},
    {"ogg", {"out.ogg"}},
    {"opus_48000", {"out.opus"}},
    {"mp3", {"out.mp3"}},
    {"wav_44100", {"out.wav", "--rate", "44100"}},
    {"flac_stems", {"out.flac", "--stems"}},
};

void BM_ZqkExportThreeMinutes(benchmark::State& state) {
    const ExportCase& c = kExportCases[state.range(0)];
    state.SetLabel(c.name);
    const auto folder =
        std::filesystem::temp_directory_path() / ("zqk_bench_export_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string songPath = (folder / "dense.zqk").string();
    Song song = DenseSong();
    SaveSong(song, songPath);
    std::vector<std::string> args = {"render", songPath, (folder / c.args[0]).string(), "--ticks",
                                     "1200"};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    std::ostringstream out, err;
    ToolIo io{out, err, false, std::chrono::milliseconds(0)};
    auto drums = [](std::string_view name) { return drum_samples::Find(name); };
    for (auto _ : state) {
        if (RunZqk(args, io, drums) != 0) state.SkipWithError(err.str().c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ZqkExportThreeMinutes)
    ->DenseRange(0, std::size(kExportCases) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
