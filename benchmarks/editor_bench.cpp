// Frame cost of the editor's drawing: a dense piano-roll page, the settings screen, the
// compare that tells a still frame from a changed one, and the display's own conversion
// of a changed page to 32-bit screen pixels at the scales of common screens.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "editor/display/cursor_and_meter.h"
#include "editor/display/help_page.h"
#include "editor/display/page_changes.h"
#include "editor/display/picture_sheets.h"
#include "editor/display/previews.h"
#include "editor/display/roll_screen.h"
#include "editor/display/settings_screen.h"
#include "editor_pictures.h"
#include "platform/page_conversion.h"
#include "tests/support/recording_messages.h"

namespace {

// Every key and a pan on every step of every track: the most a page can show.
Song DenseSong() {
    Song song;
    SongHeader& h = song.header;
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
        for (int i = 0; i < 256; ++i) ins.waveform[i] = static_cast<std::int8_t>(i % 199 - 99);
        for (int i = 0; i < 64; ++i) ins.envelope[i] = static_cast<std::int8_t>(127 - i);
    }
    for (auto& track : song.tracks) {
        track.resize(h.musicSize);
        for (std::uint32_t s = 0; s < h.musicSize; ++s) track[s] = WithPan(0xFFFFFF, 1 + s % 7);
    }
    return song;
}

struct Scene {
    RecordingMessages messages;
    std::unique_ptr<SurfaceBank> bank;
    Song song = DenseSong();
    EditorState state;
    InputState input;
    std::vector<std::uint32_t> argb = std::vector<std::uint32_t>(640 * 480);
    ColourLookup lookup{};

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
        lookup = MakeColourLookup(bank->Palette().data(), kArgb8888Layout);
    }
    void Convert() {
        ConvertPageRect(bank->BackPage(), lookup, kWholePage, 1, argb.data(), kScreenWidth * 4);
    }
    bool HasArtwork() const { return !editor_pictures::Find("PALETTE").empty(); }
};

void BM_RollFrameDense(benchmark::State& st) {
    Scene scene;
    if (!scene.HasArtwork()) st.SkipWithError("no artwork embedded");
    for (auto _ : st) {
        scene.bank->ClearBackBuffer();
        DrawRollScreen(*scene.bank, scene.song, scene.state);
        DrawCursor(*scene.bank, scene.input, kLoopStartHeld);
        scene.Convert();
        benchmark::DoNotOptimize(scene.argb.data());
    }
}
BENCHMARK(BM_RollFrameDense)->Unit(benchmark::kMicrosecond);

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
        DrawCursor(*scene.bank, scene.input, kNoMarkerHeld);
        scene.Convert();
        benchmark::DoNotOptimize(scene.argb.data());
    }
}
BENCHMARK(BM_SettingsFrame)->Unit(benchmark::kMicrosecond);

// A still frame: the page drawn again, then compared with the one on screen (and found
// the same, so nothing is converted or presented).
void BM_StillRollFrame(benchmark::State& st) {
    Scene scene;
    scene.bank->ClearBackBuffer();
    DrawRollScreen(*scene.bank, scene.song, scene.state);
    DrawCursor(*scene.bank, scene.input, kLoopStartHeld);
    const std::vector<std::uint8_t> shown(scene.bank->BackPage(),
                                          scene.bank->BackPage() + 640 * 480);
    for (auto _ : st) {
        scene.bank->ClearBackBuffer();
        DrawRollScreen(*scene.bank, scene.song, scene.state);
        DrawCursor(*scene.bank, scene.input, kLoopStartHeld);
        const PageRect changed = ChangedRect(shown.data(), scene.bank->BackPage(), 640, 480);
        if (!changed.Empty()) st.SkipWithError("a still frame changed");
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_StillRollFrame)->Unit(benchmark::kMicrosecond);

// The display's conversion of a whole changed page into screen pixels, at the whole scale
// of a screen: 1 (640 x 480 window), 2 (1280 x 1024), 4 (3840 x 2160).
void BM_PageConversion(benchmark::State& st) {
    Scene scene;
    scene.bank->ClearBackBuffer();
    DrawRollScreen(*scene.bank, scene.song, scene.state);
    const int scale = static_cast<int>(st.range(0));
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(640 * scale) *
                                      static_cast<std::size_t>(480 * scale));
    for (auto _ : st) {
        ConvertPageRect(scene.bank->BackPage(), scene.lookup, kWholePage, scale, screen.data(),
                        640 * scale * 4);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_PageConversion)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Every text of the page as a long Japanese line, the most wrapping a translation asks.
std::string LongJapanese(std::string_view) {
    return "再生中に弾いた音を一番近いステップに置く、ステップのコピー・切り取り・貼り付け";
}

// The help page over the roll, drawn each frame while it is open: English (0) and with
// every text Japanese (1).
void BM_HelpFrame(benchmark::State& st) {
    Scene scene;
    const ScreenLanguage language{st.range(0) == 0 ? nullptr : LongJapanese};
    for (auto _ : st) {
        scene.bank->ClearBackBuffer();
        DrawRollScreen(*scene.bank, scene.song, scene.state);
        DrawHelpPage(*scene.bank, language);
        benchmark::DoNotOptimize(scene.bank->BackPage());
    }
}
BENCHMARK(BM_HelpFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RedrawPreviews(benchmark::State& st) {
    Scene scene;
    for (auto _ : st) {
        for (int t = 0; t < 3; ++t) RedrawPreviews(*scene.bank, scene.song, t);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawPreviews)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
