// Helper of the player's end-to-end test: writes a song whose every step starts one
// short square-wave note, and checks a raw recording of the player's output
// (22050 Hz, 16-bit stereo) for where the notes start.
//
//   player_e2e_helper song OUT.zqk
//   player_e2e_helper check RAW.raw WAIT_MS MIN_SILENT_TAIL_MS
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "song/song_file.h"

namespace {

constexpr std::uint32_t kWaitMs = 50;
constexpr std::int32_t kNoteLength = 300;  // samples: well inside one step of 1102.5

int WriteSong(const std::string& path) {
    Song song;
    InitNewSong(song);
    song.header.musicWait = kWaitMs;
    song.header.musicSize = 16;
    song.header.loopStart = 0;
    song.header.loopEnd = 16;
    for (TrackInstrument& inst : song.header.instruments) {
        inst.octave = 0;
        inst.length = kNoteLength;
        inst.volume = 300;
        // A square wave with a flat envelope: the very first sample of a note is loud.
        for (int i = 0; i < 256; ++i) inst.waveform[i] = i < 128 ? 100 : -100;
        for (int i = 0; i < 64; ++i) inst.envelope[i] = 127;
    }
    song.header.drumVolume = 0;
    ResizeTracks(song);
    for (StepWord& w : song.tracks[0]) w = 1;  // key 0 on every step
    return SaveSong(song, path) == 1 ? 0 : 1;
}

// Frame of tick k when ticks come every waitMs: floor(k x wait x 22050 / 1000).
std::int64_t TickFrame(std::int64_t k, std::int64_t waitMs) {
    return k * waitMs * 22050 / 1000;
}

int Check(const std::string& rawPath, std::int64_t waitMs, std::int64_t minTailMs) {
    std::ifstream in(rawPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t frames = bytes.size() / 4;
    auto left = [&](std::size_t f) {
        std::int16_t v;
        std::memcpy(&v, bytes.data() + 4 * f, 2);
        return v;
    };
    // A note starts where sound follows at least 100 silent frames.
    std::vector<std::int64_t> onsets;
    std::size_t silent = 100;
    for (std::size_t f = 0; f < frames; ++f) {
        if (left(f) == 0) {
            ++silent;
            continue;
        }
        if (silent >= 100) onsets.push_back(static_cast<std::int64_t>(f));
        silent = 0;
    }
    std::printf("recorded frames: %zu (%.2f s)\n", frames, frames / 22050.0);
    std::printf("note starts: %zu\n", onsets.size());
    if (onsets.size() < 20) {
        std::printf("FAIL: fewer than 20 note starts\n");
        return 1;
    }
    // The step timer runs while stopped, so the first note is some tick k0 of it; with a
    // fractional step length the pattern of floor() repeats every 1000 ticks at most.
    std::int64_t worst = INT64_MAX;
    for (std::int64_t k0 = 1; k0 <= 1000 && worst != 0; ++k0) {
        std::int64_t worstHere = 0;
        for (std::size_t j = 0; j < onsets.size(); ++j) {
            const std::int64_t expected = onsets[0] +
                                          TickFrame(k0 + static_cast<std::int64_t>(j), waitMs) -
                                          TickFrame(k0, waitMs);
            const std::int64_t error = onsets[j] - expected;
            if (std::llabs(error) > std::llabs(worstHere)) worstHere = error;
        }
        if (std::llabs(worstHere) < std::llabs(worst)) worst = worstHere;
    }
    std::printf("largest step timing error: %lld samples\n", static_cast<long long>(worst));
    const double tailMs = (static_cast<double>(frames) - onsets.back()) * 1000.0 / 22050.0;
    std::printf("time from the last note start to the end: %.0f ms\n", tailMs);
    bool ok = true;
    if (worst != 0) {
        std::printf("FAIL: steps do not start at their sample positions\n");
        ok = false;
    }
    if (tailMs < static_cast<double>(minTailMs)) {
        std::printf("FAIL: notes kept starting after stop\n");
        ok = false;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "song" && argc == 3) return WriteSong(argv[2]);
    if (command == "check" && argc == 5) {
        return Check(argv[2], std::atoll(argv[3]), std::atoll(argv[4]));
    }
    std::fprintf(stderr, "usage: player_e2e_helper song OUT.zqk | check RAW WAIT_MS MIN_TAIL_MS\n");
    return 2;
}
