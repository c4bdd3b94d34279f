// Frame cost of the editor's drawing: a dense piano-roll page, the settings screen,
// and the conversion of the index page to 32-bit colour that every shown frame needs.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "editor/display/cursor_and_meter.h"
#include "editor/display/picture_sheets.h"
#include "editor/display/previews.h"
#include "editor/display/roll_screen.h"
#include "editor/display/settings_screen.h"
#include "editor_pictures.h"
#include "tests/support/recording_messages.h"

namespace {

// Every key and a pan on every step of every track: the most a page can show.
Song DenseSong() {
    Song song;
    SongHeader& h = song.header;
    // Each track is resized to these 4096 steps and every step is filled below.
    h.musicSize = 4096;
    h.musicWait = 100;
    h.loopStart = 4;
    h.loopEnd = 40;
    h.drumVolume = 300;
    for (int t = 0; t < 3; ++t) {
        TrackInstrument& ins = h.instruments[t];
        ins.octave = 3;
        ins.icon = static_cast<std::uint8_t>(t);
        ins.length = 22050;
        ins.volume = 300;
        // Waveform bytes run from -99 to 99, because i % 199 runs from 0 to 198. Envelope bytes
        // fall from 127 to 64.
        for (int i = 0; i < 256; ++i) ins.waveform[i] = static_cast<std::int8_t>(i % 199 - 99);
        for (int i = 0; i < 64; ++i) ins.envelope[i] = static_cast<std::int8_t>(127 - i);
    }
    for (auto& track : song.tracks) {
        track.resize(h.musicSize);
        // Every step gets the same value, with its pan cycling from 1 to 7.
        for (std::uint32_t s = 0; s < h.musicSize; ++s) track[s] = WithPan(0xFFFFFF, 1 + s % 7);
    }
    return song;
}

// Setup shared by each benchmark: a loaded bank, the dense song with its previews drawn, a playing
// state and a mid-screen cursor. messages is declared before bank, so it is destroyed after the
// bank it was handed to.
struct Scene {
    RecordingMessages messages;
    std::unique_ptr<SurfaceBank> bank;
    Song song = DenseSong();
    EditorState state;
    InputState input;
    // The 32-bit output of ConvertPage, one entry for each pixel of the 640 by 480 page.
    std::vector<std::uint32_t> argb = std::vector<std::uint32_t>(640 * 480);

    Scene() {
        bank = std::make_unique<SurfaceBank>(nullptr, messages, editor_pictures::Find);
        bank->InitDisplay(640, 480);
        LoadAllPictures(*bank);
        for (int t = 0; t < 3; ++t) RedrawPreviews(*bank, song, t);
        state.playing = 1;
        state.playCursor.position = 20;
        state.clipboard.start = 0;
        state.clipboard.end = 48;
        state.clipboard.count = 48;
        input.cursorX = 320;
        input.cursorY = 200;
    }
    // An empty PALETTE picture means the build embeds no artwork.
    bool HasArtwork() const { return !editor_pictures::Find("PALETTE").empty(); }
};

// What the display back end does with every presented page: each index through the
// 256-entry palette to a 32-bit pixel.
void ConvertPage(const std::uint8_t* page, const std::array<PaletteEntry, 256>& palette,
                 std::uint32_t* out) {
    // The 256 packed colours are built once per call, so each of the 307200 pixels costs one table
    // read. For example, red 1, green 2, blue 3 packs to 0xFF010203.
    std::array<std::uint32_t, 256> lookup;
    for (int i = 0; i < 256; ++i) {
        lookup[i] = 0xFF000000u | (std::uint32_t{palette[i].red} << 16) |
                    (std::uint32_t{palette[i].green} << 8) | palette[i].blue;
    }
    for (int i = 0; i < 640 * 480; ++i) out[i] = lookup[page[i]];
}

void BM_RollFrameDense(benchmark::State& st) {
    Scene scene;
    // Only this benchmark checks for artwork. Once it is skipped, the loop runs no iterations.
    if (!scene.HasArtwork()) st.SkipWithError("no artwork embedded");
    for (auto _ : st) {
        scene.bank->ClearBackBuffer();
        DrawRollScreen(*scene.bank, scene.song, scene.state);
        DrawCursor(*scene.bank, scene.input, 1);
        ConvertPage(scene.bank->BackPage(), scene.bank->Palette(), scene.argb.data());
        // DoNotOptimize on the output keeps the conversion from being dropped as unused work.
        benchmark::DoNotOptimize(scene.argb.data());
    }
}
BENCHMARK(BM_RollFrameDense)->Unit(benchmark::kMicrosecond);

// Times the roll drawing alone, without the cursor or the conversion, so their cost can be
// separated from BM_RollFrameDense.
void BM_RollScreenDrawingOnly(benchmark::State& st) {
    Scene scene;
    for (auto _ : st) {
        scene.bank->ClearBackBuffer();
        DrawRollScreen(*scene.bank, scene.song, scene.state);
        benchmark::DoNotOptimize(scene.bank->BackPage());
    }
}
BENCHMARK(BM_RollScreenDrawingOnly)->Unit(benchmark::kMicrosecond);

void BM_SettingsFrame(benchmark::State& st) {
    Scene scene;
    scene.state.playing = 0;
    for (auto _ : st) {
        scene.bank->ClearBackBuffer();
        DrawSettingsScreen(*scene.bank, scene.song, scene.state);
        DrawCursor(*scene.bank, scene.input, 0);
        ConvertPage(scene.bank->BackPage(), scene.bank->Palette(), scene.argb.data());
        benchmark::DoNotOptimize(scene.argb.data());
    }
}
BENCHMARK(BM_SettingsFrame)->Unit(benchmark::kMicrosecond);

void BM_PaletteConversion(benchmark::State& st) {
    Scene scene;
    for (auto _ : st) {
        // The conversion does one table read per pixel whatever the indices are, so the page is
        // not drawn first.
        ConvertPage(scene.bank->BackPage(), scene.bank->Palette(), scene.argb.data());
        benchmark::DoNotOptimize(scene.argb.data());
    }
}
BENCHMARK(BM_PaletteConversion)->Unit(benchmark::kMicrosecond);

void BM_RedrawPreviews(benchmark::State& st) {
    Scene scene;
    for (auto _ : st) {
        for (int t = 0; t < 3; ++t) RedrawPreviews(*scene.bank, scene.song, t);
        // RedrawPreviews returns nothing. ClobberMemory makes its writes count as visible, so the
        // calls are kept.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawPreviews)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
