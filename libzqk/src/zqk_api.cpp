// The C API over SongPlayer and the strict song reader. No exception leaves a call:
// each body runs inside Guard, which turns one into an error code.
#include "zqk.h"

#include <cmath>
#include <memory>
#include <new>

#include "libzqk/src/song_data.h"
#include "libzqk/src/song_player.h"

#define ZQK_STRINGIFY2(x) #x
#define ZQK_STRINGIFY(x) ZQK_STRINGIFY2(x)

struct zqk_song {
    Song song;
};

struct zqk_player {
    zqk_player(const Song& song, std::uint32_t rate) : player(song, rate) {}
    zqk::SongPlayer player;
};

namespace {

template <typename Body>
auto Guard(Body body) noexcept -> decltype(body()) {
    using Result = decltype(body());
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Result{ZQK_ERROR_MEMORY};
    } catch (...) {
        return Result{ZQK_ERROR_INTERNAL};
    }
}

int StatusCode(SongDataStatus status) {
    switch (status) {
        case SongDataStatus::Ok: return ZQK_OK;
        case SongDataStatus::CannotOpen: return ZQK_ERROR_FILE;
        case SongDataStatus::NotASong: return ZQK_ERROR_NOT_A_SONG;
        case SongDataStatus::Truncated: return ZQK_ERROR_TRUNCATED;
        case SongDataStatus::TooLarge: return ZQK_ERROR_TOO_LARGE;
    }
    return ZQK_ERROR_INTERNAL;
}

// Publishes the song only when it loaded.
template <typename Read>
int LoadAndPublish(zqk_song** out, Read read) {
    auto loaded = std::make_unique<zqk_song>();
    const int code = StatusCode(read(loaded->song));
    if (code == ZQK_OK) *out = loaded.release();
    return code;
}

}  // namespace

extern "C" {

const char* zqk_version(void) {
    return ZQK_STRINGIFY(ZQK_VERSION_MAJOR) "." ZQK_STRINGIFY(ZQK_VERSION_MINOR) "." ZQK_STRINGIFY(
        ZQK_VERSION_PATCH);
}

const char* zqk_error_message(int code) {
    switch (code) {
        case ZQK_OK: return "No error.";
        case ZQK_ERROR_ARGUMENT: return "An argument was a null pointer or out of range.";
        case ZQK_ERROR_MEMORY: return "There was not enough memory.";
        case ZQK_ERROR_FILE: return "The file could not be opened or read.";
        case ZQK_ERROR_NOT_A_SONG: return "The data is not a zqk song: it does not start with \"ZQK\".";
        case ZQK_ERROR_TRUNCATED: return "The song data ends before its header and tracks are complete.";
        case ZQK_ERROR_TOO_LARGE: return "The song asks for more than 1048576 steps per track.";
        case ZQK_ERROR_NEVER_STEPS: return "The song's step time is 0 ms, so it never plays.";
        case ZQK_ERROR_SAMPLE_RATE: return "The sample rate must be from 8000 to 192000 Hz.";
        case ZQK_ERROR_INTERNAL: return "An unexpected error happened inside the zqk library.";
        default: return "Unknown zqk error code.";
    }
}

int zqk_song_load_file(const char* path, zqk_song** song) {
    if (song) *song = nullptr;
    if (!path || !song) return ZQK_ERROR_ARGUMENT;
    return Guard([&] { return LoadAndPublish(song, [&](Song& s) { return ReadSongDataFile(path, s); }); });
}

int zqk_song_load_memory(const void* data, size_t size, zqk_song** song) {
    if (song) *song = nullptr;
    if (!data || !song) return ZQK_ERROR_ARGUMENT;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Guard([&] { return LoadAndPublish(song, [&](Song& s) { return ReadSongData({bytes, size}, s); }); });
}

void zqk_song_free(zqk_song* song) { delete song; }

uint32_t zqk_song_steps(const zqk_song* song) { return song ? song->song.header.musicSize : 0; }

uint32_t zqk_song_step_ms(const zqk_song* song) { return song ? song->song.header.musicWait : 0; }

int32_t zqk_song_loop_start(const zqk_song* song) {
    return song ? static_cast<int32_t>(song->song.header.loopStart) : 0;
}

int32_t zqk_song_loop_end(const zqk_song* song) {
    return song ? static_cast<int32_t>(song->song.header.loopEnd) : 0;
}

int zqk_song_tracks(const zqk_song* song) { return song ? kTrackCount : 0; }

int zqk_player_new(const zqk_song* song, int sample_rate, zqk_player** player) {
    if (player) *player = nullptr;
    if (!song || !player) return ZQK_ERROR_ARGUMENT;
    const std::uint32_t rate = sample_rate < 0 ? 0 : static_cast<std::uint32_t>(sample_rate);
    switch (zqk::CheckPlayable(song->song, rate)) {
        case zqk::PlayerProblem::SampleRate: return ZQK_ERROR_SAMPLE_RATE;
        case zqk::PlayerProblem::NeverSteps: return ZQK_ERROR_NEVER_STEPS;
        case zqk::PlayerProblem::None: break;
    }
    return Guard([&] {
        *player = new zqk_player(song->song, rate);
        return ZQK_OK;
    });
}

void zqk_player_free(zqk_player* player) { delete player; }

long zqk_player_render_s16(zqk_player* player, int16_t* out, long frames) {
    if (!player || !out || frames < 0) return ZQK_ERROR_ARGUMENT;
    return Guard([&] {
        return static_cast<long>(player->player.RenderS16(out, static_cast<std::size_t>(frames)));
    });
}

long zqk_player_render_f32(zqk_player* player, float* out, long frames) {
    if (!player || !out || frames < 0) return ZQK_ERROR_ARGUMENT;
    return Guard([&] {
        return static_cast<long>(player->player.RenderF32(out, static_cast<std::size_t>(frames)));
    });
}

int zqk_player_set_loop(zqk_player* player, int loop) {
    if (!player) return ZQK_ERROR_ARGUMENT;
    player->player.SetLoop(loop != 0);
    return ZQK_OK;
}

int zqk_player_seek_step(zqk_player* player, uint32_t step) {
    if (!player || step >= player->player.Steps()) return ZQK_ERROR_ARGUMENT;
    player->player.Seek(step);
    return ZQK_OK;
}

int zqk_player_rewind(zqk_player* player) {
    if (!player) return ZQK_ERROR_ARGUMENT;
    player->player.Rewind();
    return ZQK_OK;
}

int32_t zqk_player_position(const zqk_player* player) { return player ? player->player.Position() : -1; }

int zqk_player_set_volume(zqk_player* player, float volume) {
    if (!player || !(volume >= 0.0f && volume <= 1.0f)) return ZQK_ERROR_ARGUMENT;
    player->player.SetVolume(volume);
    return ZQK_OK;
}

}  // extern "C"
