// The C API over SongPlayer and the strict song reader. No exception leaves a call:
// allocations report failure by value (also where exceptions are off), and where
// exceptions are on each allocating body runs inside Guard, which turns any other
// into an error code.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "base/try_allocate.h"
#include "libzqk/src/song_data.h"
#include "libzqk/src/song_player.h"
#include "sound/engine_rate.h"
#include "zqk.h"

// The C header's native rate and the engine's rate must be the same number, or the build stops
// here.
static_assert(kOutputRate == ZQK_NATIVE_SAMPLE_RATE, "zqk.h names the engine's own rate");

// The two levels let a macro argument expand before `#` turns it into text; with one level the
// version would read as the macro's name.
#define ZQK_STRINGIFY2(x) #x
#define ZQK_STRINGIFY(x) ZQK_STRINGIFY2(x)

// The C handle holds the song by value; zqk_song_free deletes it.
struct zqk_song {
    Song song;
};

// Building this never fails by value alone: the caller must still check player.Ready(), because
// SongPlayer reports failed allocations that way.
struct zqk_player {
    zqk_player(const Song& song, std::uint32_t rate) : player(song, rate) {}
    zqk::SongPlayer player;
};

namespace {

// bad_alloc becomes ZQK_ERROR_MEMORY and anything else becomes ZQK_ERROR_INTERNAL. Without
// exceptions the body runs unguarded and must report failure through its return value.
template <typename Body>
int Guard(Body body) noexcept {
#if defined(__cpp_exceptions)
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ZQK_ERROR_MEMORY;
    } catch (...) {
        return ZQK_ERROR_INTERNAL;
    }
#else
    return body();
#endif
}

// Frame counts are 64-bit but the C API returns size_t. Where size_t is 32 bits, 5000000000 frames
// comes back as 4294967295 instead of wrapping.
std::size_t Frames(std::uint64_t frames) {
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(frames, std::numeric_limits<std::size_t>::max()));
}

// The return after the switch catches a status value outside the listed enumerators.
int StatusCode(SongDataStatus status) {
    switch (status) {
        case SongDataStatus::Ok:
            return ZQK_OK;
        case SongDataStatus::CannotOpen:
            return ZQK_ERROR_FILE;
        case SongDataStatus::NotASong:
            return ZQK_ERROR_NOT_A_SONG;
        case SongDataStatus::Truncated:
            return ZQK_ERROR_TRUNCATED;
        case SongDataStatus::TooLarge:
            return ZQK_ERROR_TOO_LARGE;
        case SongDataStatus::NoMemory:
            return ZQK_ERROR_MEMORY;
    }
    return ZQK_ERROR_INTERNAL;
}

// Publishes the song only when it loaded.
template <typename Read>
int LoadAndPublish(zqk_song** out, Read read) {
    // The song is filled while still privately owned. On any code other than ZQK_OK the unique_ptr
    // deletes it, and *out keeps the null the caller set before.
    std::unique_ptr<zqk_song> loaded(TryNew<zqk_song>());
    if (!loaded) return ZQK_ERROR_MEMORY;
    const int code = StatusCode(read(loaded->song));
    if (code == ZQK_OK) *out = loaded.release();
    return code;
}

}  // namespace

extern "C" {

// Adjacent string literals join at compile time into one static string of three numbers separated
// by dots.
const char* zqk_version(void) {
    return ZQK_STRINGIFY(ZQK_VERSION_MAJOR) "." ZQK_STRINGIFY(ZQK_VERSION_MINOR) "." ZQK_STRINGIFY(
        ZQK_VERSION_PATCH);
}

// Every message is a string literal, so the caller must not free it; any code not listed gets the
// last message.
const char* zqk_error_message(int code) {
    switch (code) {
        case ZQK_OK:
            return "No error.";
        case ZQK_ERROR_ARGUMENT:
            return "An argument was a null pointer or out of range.";
        case ZQK_ERROR_MEMORY:
            return "There was not enough memory.";
        case ZQK_ERROR_FILE:
            return "The file could not be opened or read.";
        case ZQK_ERROR_NOT_A_SONG:
            return "The data is not a zqk song: it does not start with \"ZQK\".";
        case ZQK_ERROR_TRUNCATED:
            return "The song data ends before its header and tracks are complete.";
        case ZQK_ERROR_TOO_LARGE:
            return "The song asks for more than 1048576 steps per track.";
        case ZQK_ERROR_NEVER_STEPS:
            return "The song's step time is 0 ms, so it never plays.";
        case ZQK_ERROR_SAMPLE_RATE:
            return "The sample rate must be from 8000 to 192000 Hz.";
        case ZQK_ERROR_INTERNAL:
            return "An unexpected error happened inside the zqk library.";
        case ZQK_ERROR_RATE_CONVERSION:
            return "This build of the zqk library plays at 22050 Hz only: it has no rate "
                   "conversion.";
        default:
            return "Unknown zqk error code.";
    }
}

int zqk_song_load_file(const char* path, zqk_song** song) {
    // The output is cleared before the argument check, so even a failed call never leaves a stale
    // handle.
    if (song) *song = nullptr;
    if (!path || !song) return ZQK_ERROR_ARGUMENT;
    return Guard(
        [&] { return LoadAndPublish(song, [&](Song& s) { return ReadSongDataFile(path, s); }); });
}

int zqk_song_load_memory(const void* data, size_t size, zqk_song** song) {
    if (song) *song = nullptr;
    // A size of 0 with non-null data is not refused here; the reader then gets an empty span.
    if (!data || !song) return ZQK_ERROR_ARGUMENT;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Guard([&] {
        return LoadAndPublish(song, [&](Song& s) { return ReadSongData({bytes, size}, s); });
    });
}

// Deleting a null handle does nothing.
void zqk_song_free(zqk_song* song) {
    delete song;
}

// Each getter answers 0 for a null song rather than failing.
uint32_t zqk_song_steps(const zqk_song* song) {
    return song ? song->song.header.musicSize : 0;
}

uint32_t zqk_song_step_ms(const zqk_song* song) {
    return song ? song->song.header.musicWait : 0;
}

int32_t zqk_song_loop_start(const zqk_song* song) {
    return song ? static_cast<int32_t>(song->song.header.loopStart) : 0;
}

int32_t zqk_song_loop_end(const zqk_song* song) {
    return song ? static_cast<int32_t>(song->song.header.loopEnd) : 0;
}

int zqk_song_tracks(const zqk_song* song) {
    return song ? kTrackCount : 0;
}

int zqk_player_new(const zqk_song* song, int sample_rate, zqk_player** player) {
    if (player) *player = nullptr;
    if (!song || !player) return ZQK_ERROR_ARGUMENT;
    // A negative rate becomes 0, which CheckPlayable refuses as out of range, instead of being
    // cast to a huge unsigned value. The rate is checked first, then conversion support, then the
    // step time.
    const std::uint32_t rate = sample_rate < 0 ? 0 : static_cast<std::uint32_t>(sample_rate);
    switch (zqk::CheckPlayable(song->song, rate)) {
        case zqk::PlayerProblem::SampleRate:
            return ZQK_ERROR_SAMPLE_RATE;
        case zqk::PlayerProblem::NeverSteps:
            return ZQK_ERROR_NEVER_STEPS;
        case zqk::PlayerProblem::RateUnsupported:
            return ZQK_ERROR_RATE_CONVERSION;
        case zqk::PlayerProblem::None:
            break;
    }
    return Guard([&] {
        std::unique_ptr<zqk_player> made(TryNew<zqk_player>(song->song, rate));
        // A player that is not Ready is deleted here and reported as a memory failure, so no
        // half-built player is ever published.
        if (!made || !made->player.Ready()) return ZQK_ERROR_MEMORY;
        *player = made.release();
        return ZQK_OK;
    });
}

void zqk_player_free(zqk_player* player) {
    delete player;
}

// The render calls allocate nothing, so nothing in them can throw.
size_t zqk_player_render_s16(zqk_player* player, int16_t* out, size_t frames) {
    // A null argument yields 0 frames, which callers see the same way as an ended song.
    if (!player || !out) return 0;
    return player->player.RenderS16(out, frames);
}

size_t zqk_player_render_f32(zqk_player* player, float* out, size_t frames) {
    if (!player || !out) return 0;
    return player->player.RenderF32(out, frames);
}

int zqk_player_set_loop(zqk_player* player, int loop) {
    if (!player) return ZQK_ERROR_ARGUMENT;
    player->player.SetLoop(loop != 0);
    return ZQK_OK;
}

int zqk_player_seek_step(zqk_player* player, uint32_t step) {
    // Seek itself does not check its bound, so it is enforced here; a song of 0 steps refuses
    // every seek.
    if (!player || step >= player->player.Steps()) return ZQK_ERROR_ARGUMENT;
    player->player.Seek(step);
    return ZQK_OK;
}

int zqk_player_rewind(zqk_player* player) {
    if (!player) return ZQK_ERROR_ARGUMENT;
    player->player.Rewind();
    return ZQK_OK;
}

int32_t zqk_player_position(const zqk_player* player) {
    return player ? player->player.Position() : -1;
}

int zqk_player_set_volume(zqk_player* player, float volume) {
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!player || !(volume >= 0.0f && volume <= 1.0f)) return ZQK_ERROR_ARGUMENT;
    player->player.SetVolume(volume);
    return ZQK_OK;
}

// The 64-bit frame counts pass through Frames so they saturate rather than wrap.
size_t zqk_player_length_frames(const zqk_player* player) {
    return player ? Frames(player->player.LengthFrames()) : 0;
}

size_t zqk_player_loop_start_frame(const zqk_player* player) {
    return player ? Frames(player->player.LoopStartFrame()) : 0;
}

size_t zqk_player_loop_end_frame(const zqk_player* player) {
    return player ? Frames(player->player.LoopEndFrame()) : 0;
}

}  // extern "C"
