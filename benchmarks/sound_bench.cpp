// Throughput of voice rendering, mixing and whole-song rendering.
#include <benchmark/benchmark.h>

#include <vector>

#include "song/song_file.h"
#include "sound/editor_playback.h"
#include "sound/offline_render.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

Song LongNotesSong() {
    Song song;
    InitNewSong(song);
    for (int t = 0; t < 3; ++t) song.header.instruments[t].length = 44100;
    song.header.instruments[1].octave = 5;
    for (int i = 0; i < 256; ++i)
        song.header.instruments[2].waveform[i] = static_cast<std::int8_t>((i * 37) % 199 - 99);
    return song;
}

// The whole rebuild of three instruments at the panel's longest note: 3.2 million samples.
void BM_RebuildVoices(benchmark::State& state) {
    Song song = LongNotesSong();
    SoundSlotBank bank;
    bank.InitSound(true);
    for (auto _ : state) {
        RebuildVoices(bank, song, VoiceOptions{.centrePans = true});
        benchmark::ClobberMemory();
    }
    const double samples = 3.0 * 24 * 44100;
    state.counters["ns_per_sample"] =
        benchmark::Counter(samples * double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RebuildVoices)->Unit(benchmark::kMillisecond);

// One key of one instrument, without the bank.
void BM_RenderKeySamples(benchmark::State& state) {
    Song song = LongNotesSong();
    InstrumentTables tables;
    const TrackInstrument& in = song.header.instruments[0];
    BuildInstrumentTables(in.waveform, in.envelope, tables);
    std::vector<std::uint8_t> out(44100);
    for (auto _ : state) {
        RenderKeySamples(tables, KeyStep(9, 8), 44100, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ns_per_sample"] =
        benchmark::Counter(44100.0 * double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderKeySamples);

// 96 voices sounding at once, each at its own volume and pan, mixed in 512-frame blocks.
// Argument 0: the fastest mixer this processor has; 1: the table mixer every processor
// has; 2: the AVX2 kernel, which processors without AVX-512 take.
void BM_Mix96Voices(benchmark::State& state) {
    Song song = LongNotesSong();
    const MixPath paths[] = {MixPath::Fastest, MixPath::Table, MixPath::Avx2};
    SoundSlotBank bank(BankAccess::Shared, paths[state.range(0)]);
    if (state.range(0) == 2 && !bank.MixesWithVectors()) {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    const std::optional<VectorKernel> kernel = bank.MixKernel();
    state.SetLabel(!kernel                            ? "table"
                   : *kernel == VectorKernel::Avx2    ? "AVX2"
                   : *kernel == VectorKernel::Simd128 ? "SIMD128"
                                                      : "AVX-512");
    bank.InitSound(true);
    RebuildVoices(bank, song, VoiceOptions{.centrePans = true});
    std::vector<std::uint8_t> drum(44100);
    for (std::size_t i = 0; i < drum.size(); ++i)
        drum[i] = static_cast<std::uint8_t>(128 + (i * 7) % 61 - 30);
    for (int slot = 472; slot < 496; ++slot) {
        bank.CreateSlotBuffer(slot, 44100, kVoiceFormat);
        bank.FillSlot(slot, drum.data(), 44100);
    }
    for (int slot = 400; slot < 496; ++slot) {
        bank.SetSlotVolume(slot, 100 + slot % 200);
        bank.SetSlotPan(slot, (slot * 37) % 513);
        bank.PlaySlot(slot, kPlayLooping);
    }
    std::vector<std::int16_t> out(2 * 512);
    for (auto _ : state) {
        bank.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(512.0 / 22050.0 * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix96Voices)->ArgName("path")->Arg(0)->Arg(1)->Arg(2);

// The editor's audio callback: one 256-frame buffer (11.6 ms) with 96 voices sounding
// and a step in every buffer. budget_fraction is the share of the buffer's period used.
void BM_EditorCallback96Voices(benchmark::State& state) {
    Song song = LongNotesSong();
    song.header.musicWait = 10;
    for (std::uint32_t s = 0; s < song.header.musicSize; ++s) {
        for (int t = 0; t < 3; ++t) song.tracks[t][s] = 0x111111u << (s % 4);
        song.tracks[3][s] = 0x3FFFu;
    }
    SoundSlotBank bank;
    bank.InitSound(true);
    RebuildVoices(bank, song, VoiceOptions{});
    std::vector<std::uint8_t> drum(44100);
    for (std::size_t i = 0; i < drum.size(); ++i)
        drum[i] = static_cast<std::uint8_t>(128 + (i * 7) % 61 - 30);
    for (int slot = 472; slot < 496; ++slot) {
        bank.CreateSlotBuffer(slot, 44100, kVoiceFormat);
        bank.FillSlot(slot, drum.data(), 44100);
    }
    for (int slot = 400; slot < 496; ++slot) bank.PlaySlot(slot, kPlayLooping);
    EditorPlayback playback(bank, song);
    playback.Play(-1, 1);
    std::vector<std::int16_t> out(2 * 256);
    for (auto _ : state) {
        playback.RenderAudio(out.data(), 256);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["budget_fraction"] =
        benchmark::Counter(double(state.iterations()) * (256.0 / 22050.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditorCallback96Voices)->Unit(benchmark::kMicrosecond);

// A dense 4096-step song (three keys per track at every step) rendered offline. The
// argument pans the melodic tracks every that many steps (0: never; 1: on every step,
// as a song that auto-pans does, each pan a change).
void BM_RenderDenseSong(benchmark::State& state) {
    const auto panEvery = static_cast<std::uint32_t>(state.range(0));
    Song song;
    InitNewSong(song);
    song.header.musicSize = 4096;
    song.header.loopEnd = 4096;
    ResizeTracks(song);
    for (std::uint32_t s = 0; s < 4096; ++s) {
        for (int t = 0; t < 4; ++t) {
            const int a = static_cast<int>((s + 5 * t) % 24);
            song.tracks[t][s] = (1u << a) | (1u << ((a + 4) % 24)) | (1u << ((a + 7) % 24));
            if (t < kMelodicTrackCount && panEvery > 0 && s % panEvery == 0)
                song.tracks[t][s] =
                    WithPan(song.tracks[t][s], static_cast<PanCode>(1 + (s / panEvery + t) % 7));
        }
    }
    const DrumLookup noDrums = [](std::string_view) { return std::span<const std::uint8_t>(); };
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frames += RenderSong(song, noDrums, 4096, [](const std::int16_t* d, std::size_t) {
            benchmark::DoNotOptimize(d);
        });
    }
    state.counters["x_realtime"] =
        benchmark::Counter(double(frames) / 22050.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderDenseSong)
    ->ArgName("pan_every")
    ->Arg(0)
    ->Arg(8)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
