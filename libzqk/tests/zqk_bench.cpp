// The library's speed through its C API: rendering a demo song at 22050 Hz and at
// 48000 Hz (with conversion), and creating a player for long notes.
#include <benchmark/benchmark.h>
#include <zqk.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> ReadSong(const char* path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

zqk_song* LoadDemo() {
    const std::vector<unsigned char> bytes = ReadSong(ZQK_EXAMPLES_DIR "/night-drive.zqk");
    zqk_song* song = nullptr;
    if (zqk_song_load_memory(bytes.data(), bytes.size(), &song) != ZQK_OK) return nullptr;
    return song;
}

// Reports "x real time": seconds of audio rendered per second of CPU.
void RenderDemo(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    zqk_song* song = LoadDemo();
    zqk_player* player = nullptr;
    if (!song || zqk_player_new(song, rate, &player) != ZQK_OK) {
        state.SkipWithError("cannot load the demo song");
        return;
    }
    constexpr std::size_t kFrames = 1024;  // a typical audio callback
    std::vector<std::int16_t> out(2 * kFrames);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zqk_player_render_s16(player, out.data(), kFrames));
    }
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrames / rate, benchmark::Counter::kIsRate);
    zqk_player_free(player);
    zqk_song_free(song);
}
BENCHMARK(RenderDemo)->Arg(22050)->Arg(48000)->Arg(44100);

// Three instruments of 44100 samples each: 3 x 24 notes to render.
void CreatePlayerForLongNotes(benchmark::State& state) {
    std::vector<unsigned char> bytes = ReadSong(ZQK_EXAMPLES_DIR "/night-drive.zqk");
    for (int t = 0; t < 3 && bytes.size() > 1048; ++t) {
        const std::int32_t length = 44100;
        std::memcpy(bytes.data() + 24 + 340 * t + 4, &length, sizeof length);
    }
    zqk_song* song = nullptr;
    if (zqk_song_load_memory(bytes.data(), bytes.size(), &song) != ZQK_OK) {
        state.SkipWithError("cannot load the demo song");
        return;
    }
    const int rate = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zqk_player* player = nullptr;
        benchmark::DoNotOptimize(zqk_player_new(song, rate, &player));
        zqk_player_free(player);
    }
    zqk_song_free(song);
}
BENCHMARK(CreatePlayerForLongNotes)->Arg(22050)->Arg(48000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
