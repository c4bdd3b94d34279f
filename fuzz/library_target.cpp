// Library target: zqk_song_load_memory on any bytes, then a player at a rate and with
// controls picked from the input, rendering a few thousand frames.
#include <zqk.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "song/song.h"
#include "sound/sound_slot_bank.h"

namespace {

// Work bounds of one execution, as in the song target.
constexpr std::uint32_t kFuzzMaxSteps = 4096;
constexpr std::uint32_t kFuzzMaxNoteLength = 256;
// Each execution renders kPieces calls of kPiece frames, 8 × 512 = 4096 frames in all, alternating
// 16-bit and float output.
constexpr std::size_t kPiece = 512;
constexpr int kPieces = 8;
// Picked by the last input byte modulo six: a last byte of 7 gives 7 % 6 = 1, so 48000 Hz.
constexpr std::array<int, 6> kRates = {22050, 48000, 8000, 192000, 44100, 11025};

// Reads four bytes in host byte order; an input too short to hold them reads as 0, so a cut header
// gives zero fields.
std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t v = 0;
    if (bytes.size() >= offset + 4) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// What the loader must answer for these bytes.
int ExpectedLoad(std::span<const std::uint8_t> bytes) {
    // The checks run in the loader's order: magic, full header, musicSize limit, then room for the
    // tracks.
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "ZQK", 3) != 0) return ZQK_ERROR_NOT_A_SONG;
    if (bytes.size() < kHeaderBytes) return ZQK_ERROR_TRUNCATED;
    const std::uint32_t steps = Word(bytes, offsetof(SongHeader, musicSize));
    if (steps > kMaxLoadableMusicSize) return ZQK_ERROR_TOO_LARGE;
    // Each step takes 16 bytes, so 10 steps need kHeaderBytes + 160. The product is taken in 64
    // bits so a huge musicSize cannot wrap. Extra trailing bytes are no error.
    if (bytes.size() < kHeaderBytes + std::uint64_t{16} * steps) return ZQK_ERROR_TRUNCATED;
    return ZQK_OK;
}

}  // namespace

void FuzzLibrary(std::span<const std::uint8_t> input) {
    // A copy, because instrument lengths are rewritten before loading; the control byte is still
    // taken from the unchanged input.
    std::vector<std::uint8_t> bytes(input.begin(), input.end());
    // Keep note rendering short; lengths the bank refuses stay as they are.
    for (int t = 0; t < kMelodicTrackCount && bytes.size() >= kHeaderBytes; ++t) {
        // The length field of track t's instrument; the loop runs only when the whole header is
        // present.
        const std::size_t at = offsetof(SongHeader, instruments) + t * sizeof(TrackInstrument) +
                               offsetof(TrackInstrument, length);
        std::uint32_t length = Word(bytes, at);
        // A length of 300 becomes 300 % 257 = 43. Lengths above kMaxSlotBytes are kept, so the
        // refusal path still runs.
        if (length > kFuzzMaxNoteLength && length <= kMaxSlotBytes)
            length %= kFuzzMaxNoteLength + 1;
        std::memcpy(bytes.data() + at, &length, 4);
    }

    zqk_song* song = nullptr;
    // An empty vector's data() may be null, which the API refuses as a missing argument.
    const std::uint8_t none = 0;
    const int loaded =
        zqk_song_load_memory(bytes.empty() ? &none : bytes.data(), bytes.size(), &song);
    // The expectation is computed from the rewritten bytes, the same ones the loader saw.
    FuzzExpect(loaded == ExpectedLoad(bytes), "load result");
    FuzzExpect((loaded == ZQK_OK) == (song != nullptr), "song handle after loading");
    if (!song) return;
    const std::uint32_t steps = zqk_song_steps(song);
    FuzzExpect(steps == Word(bytes, offsetof(SongHeader, musicSize)), "step count");
    FuzzExpect(zqk_song_step_ms(song) == Word(bytes, offsetof(SongHeader, musicWait)), "step time");
    FuzzExpect(zqk_song_tracks(song) == kTrackCount, "track count");
    // Long songs are checked for loading only and freed without playing, to bound the time of one
    // run.
    if (steps > kFuzzMaxSteps) {
        zqk_song_free(song);
        return;
    }

    // The low bits choose the rate and the seek step, 0x40 turns looping off and 0x80 lowers the
    // volume.
    const std::uint8_t control = input.empty() ? 0 : input.back();
    const int rate = kRates[control % kRates.size()];
    zqk_player* player = nullptr;
    const int made = zqk_player_new(song, rate, &player);
    // The song handle is freed before the player is checked or used, so every player call below
    // runs with it already gone.
    zqk_song_free(song);
    // A musicWait of 0 must be refused with ZQK_ERROR_NEVER_STEPS and no player, leaving nothing
    // to free.
    if (Word(bytes, offsetof(SongHeader, musicWait)) == 0) {
        FuzzExpect(made == ZQK_ERROR_NEVER_STEPS && player == nullptr,
                   "a song that never steps was played");
        return;
    }
    FuzzExpect(made == ZQK_OK && player != nullptr, "zqk_player_new refused a playable song");

    // The song's times at the player's rate: the steps' time once through, rounded.
    const std::uint64_t wait = Word(bytes, offsetof(SongHeader, musicWait));
    // wait ms × 22.05 gives frames at 22050 Hz, which are then scaled to the rate, rounding halves
    // up. For step 10, wait 100 and 48000 Hz: 10 × 100 × 441 / 20 = 22050, then (22050 × 48000 +
    // 11025) / 22050 = 48000 frames.
    const auto framesTo = [&](std::int64_t step) -> std::uint64_t {
        // Loop markers before the start or past the end map to frame 0 or to the song's length.
        step = std::clamp<std::int64_t>(step, 0, steps);
        const std::uint64_t engine = static_cast<std::uint64_t>(step) * wait * 441 / 20;
        return (engine * static_cast<std::uint64_t>(rate) + 11025) / 22050;
    };
    const auto loopWord = [&](std::size_t at) {
        // Read as signed, so a marker of 0xFFFFFFFF is -1 and clamps to step 0.
        return static_cast<std::int32_t>(Word(bytes, at));
    };
    FuzzExpect(zqk_player_length_frames(player) == framesTo(steps), "length in frames");
    FuzzExpect(
        zqk_player_loop_start_frame(player) == framesTo(loopWord(offsetof(SongHeader, loopStart))),
        "loop start in frames");
    FuzzExpect(
        zqk_player_loop_end_frame(player) == framesTo(loopWord(offsetof(SongHeader, loopEnd))),
        "loop end in frames");

    const bool loop = (control & 0x40) == 0;
    zqk_player_set_loop(player, loop ? 1 : 0);
    if (control & 0x80) FuzzExpect(zqk_player_set_volume(player, 0.25f) == ZQK_OK, "volume");
    // The buffers hold two samples per frame, which is why every check below covers 2 × got
    // values.
    std::vector<std::int16_t> s16(2 * kPiece);
    std::vector<float> f32(2 * kPiece);
    bool ended = false;
    for (int i = 0; i < kPieces; ++i) {
        // At the fourth piece the player seeks to control % steps, which is always inside the
        // song; steps > 0 avoids a modulo by zero. After the seek, rendering may resume, so ended
        // is cleared.
        if (i == kPieces / 2 && steps > 0) {
            FuzzExpect(zqk_player_seek_step(player, control % steps) == ZQK_OK,
                       "seek inside the song");
            ended = false;
        }
        std::size_t got = 0;
        if (i % 2 == 0) {
            got = zqk_player_render_s16(player, s16.data(), kPiece);
        } else {
            got = zqk_player_render_f32(player, f32.data(), kPiece);
            // Floats are not clipped, but no mix passes every slot of the bank at full scale.
            constexpr float kLoudestMix = 512.0f;
            for (std::size_t k = 0; k < 2 * got; ++k)
                FuzzExpect(std::isfinite(f32[k]) && std::fabs(f32[k]) <= kLoudestMix,
                           "float sample out of range");
        }
        FuzzExpect(got <= kPiece, "frames rendered");
        // A looping player must fill every call. Otherwise, once a call has come back short, each
        // later call before the seek must return no frames.
        FuzzExpect(loop ? got == kPiece : !ended || got == 0, "frames after the end");
        if (got < kPiece) ended = true;
    }
    // steps itself is one past the last step and must be refused, even when the song has no steps.
    FuzzExpect(zqk_player_seek_step(player, steps) == ZQK_ERROR_ARGUMENT, "seek past the song");
    zqk_player_free(player);
}
