/* zqk.h: play zqk songs inside any program. Plain C99, also valid C++.
 *
 * A song is loaded once (zqk_song) and played by any number of players (zqk_player),
 * each with its own voices, position and output rate. Output is interleaved stereo.
 *
 * Threads: the library has no global state. A song is read-only after loading and may
 * be shared by threads. One player may be used by one thread at a time (all calls on
 * it, including the render calls); different players may run on different threads.
 *
 * Memory: zqk_song_load_* and zqk_player_new allocate; the render calls
 * (zqk_player_render_s16, zqk_player_render_f32) allocate nothing and take no lock,
 * so they are safe inside an audio callback. So are the player's controls.
 *
 * Errors: every call that can fail returns ZQK_OK (0) or a negative ZQK_ERROR_* code;
 * zqk_error_message turns a code into an English sentence. No call throws or aborts
 * on bad input, and running out of memory is ZQK_ERROR_MEMORY on every platform.
 *
 * Frames: counts of stereo frames are size_t (long is 32 bits on Windows and in
 * WebAssembly). */
#ifndef ZQK_H
#define ZQK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Marks the library's calls: the shared library exports these and nothing else. On
 * Windows a program using the static library defines ZQK_STATIC first. */
#if defined(_WIN32)
#if defined(ZQK_BUILDING_LIBRARY)
#define ZQK_API __declspec(dllexport)
#elif defined(ZQK_STATIC)
#define ZQK_API
#else
#define ZQK_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ZQK_API __attribute__((visibility("default")))
#else
#define ZQK_API
#endif

#define ZQK_VERSION_MAJOR 1
#define ZQK_VERSION_MINOR 0
#define ZQK_VERSION_PATCH 0

#define ZQK_OK 0
#define ZQK_ERROR_ARGUMENT (-1)    /* a pointer was NULL or a value out of range */
#define ZQK_ERROR_MEMORY (-2)      /* out of memory */
#define ZQK_ERROR_FILE (-3)        /* the file could not be opened or read */
#define ZQK_ERROR_NOT_A_SONG (-4)  /* the data does not start with "ZQK" */
#define ZQK_ERROR_TRUNCATED (-5)   /* the data ends inside its header or its tracks */
#define ZQK_ERROR_TOO_LARGE (-6)   /* the header asks for more steps than are supported */
#define ZQK_ERROR_NEVER_STEPS (-7) /* the step time is 0 ms, so the song never plays */
#define ZQK_ERROR_SAMPLE_RATE (-8) /* the sample rate is outside 8000..192000 Hz */
#define ZQK_ERROR_INTERNAL (-9)    /* an unexpected failure inside the library */
/* this build plays at 22050 Hz only (no rate conversion) */
#define ZQK_ERROR_RATE_CONVERSION (-10)

#define ZQK_MIN_SAMPLE_RATE 8000
#define ZQK_MAX_SAMPLE_RATE 192000
#define ZQK_NATIVE_SAMPLE_RATE 22050 /* the engine's own rate: output is bit-exact */

typedef struct zqk_song zqk_song;
typedef struct zqk_player zqk_player;

/* The library's version as "MAJOR.MINOR.PATCH" (of the library loaded, not the header). */
ZQK_API const char* zqk_version(void);

/* An English sentence for an error code (a fixed string, never NULL). */
ZQK_API const char* zqk_error_message(int code);

/* Loads a song file into *song. Refuses files that are not songs, are cut short or ask
 * for more than 1048576 steps; extra bytes after the song are ignored. `path` is UTF-8
 * on every platform, Windows included. */
ZQK_API int zqk_song_load_file(const char* path, zqk_song** song);

/* Loads a song from `size` bytes of memory (copied; `data` may be freed afterwards). */
ZQK_API int zqk_song_load_memory(const void* data, size_t size, zqk_song** song);

/* Frees a song (NULL is allowed). Players made from it keep their own copy. */
ZQK_API void zqk_song_free(zqk_song* song);

/* Steps in every track (0 for NULL). */
ZQK_API uint32_t zqk_song_steps(const zqk_song* song);
/* Milliseconds per step (0 for NULL). */
ZQK_API uint32_t zqk_song_step_ms(const zqk_song* song);
/* First step of the loop, as the player reads it (signed; may lie outside the song). */
ZQK_API int32_t zqk_song_loop_start(const zqk_song* song);
/* Step at which the loop wraps (exclusive, signed; the song's end when larger). */
ZQK_API int32_t zqk_song_loop_end(const zqk_song* song);
/* Tracks: three instruments and the drums, so always 4 (0 for NULL). */
ZQK_API int zqk_song_tracks(const zqk_song* song);

/* Builds the song's voices and a player at `sample_rate` (8000..192000 Hz), looping,
 * at full volume, which starts at step 0 with the first frame rendered. Output at
 * 22050 Hz is the engine's own; other rates are converted with libsamplerate, in a
 * build that has it (the WebAssembly and Windows builds do not: ZQK_ERROR_RATE_CONVERSION). */
ZQK_API int zqk_player_new(const zqk_song* song, int sample_rate, zqk_player** player);

/* Frees a player (NULL is allowed). */
ZQK_API void zqk_player_free(zqk_player* player);

/* Writes up to `frames` stereo frames (2 x frames int16_t, left first) to out.
 * Returns the frames written: all of them while the song plays; fewer, then 0, once a
 * song with looping off has ended and rung out. A NULL player or out writes nothing
 * and returns 0. */
ZQK_API size_t zqk_player_render_s16(zqk_player* player, int16_t* out, size_t frames);

/* As zqk_player_render_s16, in floats where 1.0 is 16-bit full scale (s / 32768), not
 * clipped: a loud song's peaks may exceed 1.0 where the 16-bit output saturates. */
ZQK_API size_t zqk_player_render_f32(zqk_player* player, float* out, size_t frames);

/* Looping on (nonzero, the default) plays from the loop start again after the loop end;
 * off, the song ends there once its sounds have rung out. Turning it on does not
 * restart an ended song: rewind or seek does. */
ZQK_API int zqk_player_set_loop(zqk_player* player, int loop);

/* Cuts every sound and plays `step` (0..steps-1) at the next frame, with each track's
 * pan as the steps before it set it; a step at or past the loop end leads to the loop
 * start (looping) or the end (not looping), as playing there would. */
ZQK_API int zqk_player_seek_step(zqk_player* player, uint32_t step);

/* Cuts every sound and starts again at step 0: the output is that of a new player. */
ZQK_API int zqk_player_rewind(zqk_player* player);

/* The step sounding now: the last one started, -1 before the first (also for NULL). */
ZQK_API int32_t zqk_player_position(const zqk_player* player);

/* A gain from 0.0 to 1.0 applied to the mix before the 16-bit output saturates, so a
 * lower volume also tames a song that clips (default 1.0, which changes nothing). */
ZQK_API int zqk_player_set_volume(zqk_player* player, float volume);

/* Times in output frames at the player's rate, counted from step 0 played straight
 * through, so a program can line up events with the music or size its buffers.
 * Each is 0 for NULL. */
/* Frames until the last step ends: the song once through, without what rings on after. */
ZQK_API size_t zqk_player_length_frames(const zqk_player* player);
/* Frame at which the loop's first step starts (0 when it lies before step 0; the
 * length when at or past the song's end). */
ZQK_API size_t zqk_player_loop_start_frame(const zqk_player* player);
/* Frame at which the loop first wraps to its start: the loop end, or the song's end
 * when that comes first (0 when the loop ends before step 0). */
ZQK_API size_t zqk_player_loop_end_frame(const zqk_player* player);

#ifdef __cplusplus
}
#endif

#endif
