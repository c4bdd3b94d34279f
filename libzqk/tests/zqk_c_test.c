/* The C API from C: every call, against `zqk render`'s output and against itself.
 * Usage: zqk_c_test SONG.zqk RENDERED.wav   (the WAV is `zqk render SONG RENDERED.wav`) */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zqk.h"

/* The count of failed checks across all tests. main turns any nonzero count into exit status 1. */
static int failures;

/* Records the file, line and condition text but does not return, so a test goes on after a failed
   check and one run reports every failure. The do/while(0) makes the macro a single statement,
   even inside an if/else. */
#define CHECK(cond)                                                                  \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                              \
        }                                                                            \
    } while (0)

/* Header fields as these tests write them are 32-bit little-endian: the step duration in ms, the
   loop start and end in steps, and the number of steps. Track data follows the 1048-byte header. */
#define HEADER_BYTES 1048
#define WAIT_OFFSET 8
#define LOOP_START_OFFSET 12
#define LOOP_END_OFFSET 16
#define SIZE_OFFSET 20
/* Each instrument takes 340 bytes, so the three records run from 24 to 24 + 1020 = 1044, where
   sine_song writes one more field. */
#define INSTRUMENT_OFFSET(t) (24 + 340 * (t))

/* Returns a malloc'd copy of the whole file, with one spare byte, and its length through size; the
   caller frees it. The result is NULL when the file cannot be opened, sized or fully read. */
static unsigned char* read_file(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    unsigned char* data = NULL;
    long length;
    if (!f) return NULL;
    if (fseek(f, 0, SEEK_END) == 0 && (length = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0) {
        data = malloc((size_t)length + 1);
        if (data && fread(data, 1, (size_t)length, f) != (size_t)length) {
            free(data);
            data = NULL;
        }
        *size = (size_t)length;
    }
    fclose(f);
    return data;
}

/* Assembles the value byte by byte, so it works at any alignment and on any host byte order. put32
   below is its exact inverse. */
static uint32_t get32(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static void put32(unsigned char* p, uint32_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

/* The sample bytes of a WAV file's data chunk. */
static const unsigned char* wav_data(const unsigned char* wav, size_t size, size_t* bytes) {
    /* Chunks start at 12, past the RIFF id, its size and the form type. Each chunk is an 8-byte
       header (4-byte id, 4-byte length) then its body, padded to an even size, hence length & 1.
       For example, a 16-byte fmt chunk at 12 moves at to 36. */
    size_t at = 12;
    while (at + 8 <= size) {
        uint32_t length = get32(wav + at + 4);
        /* A data chunk is returned only if its whole body lies inside the buffer; otherwise the
           walk steps past it and ends with NULL. */
        if (memcmp(wav + at, "data", 4) == 0 && at + 8 + length <= size) {
            *bytes = length;
            return wav + at + 8;
        }
        at += 8 + length + (length & 1);
    }
    return NULL;
}

/* A song of `steps` steps of `wait_ms`, looping over all of them, with instrument 0 a
 * loud sine of `length` samples and tracks left empty (the caller sets notes). */
static unsigned char* sine_song(uint32_t steps, uint32_t wait_ms, uint32_t length, size_t* size) {
    int i, t;
    *size = HEADER_BYTES + 16 * (size_t)steps;
    unsigned char* song = calloc(1, *size);
    if (!song) return NULL;
    memcpy(song, "ZQK", 3);
    song[3] = 0x80;
    put32(song + 4, HEADER_BYTES);
    put32(song + WAIT_OFFSET, wait_ms);
    put32(song + LOOP_START_OFFSET, 0);
    /* The loop spans the whole song, from step 0 to steps. With looping on, rendering never ends. */
    put32(song + LOOP_END_OFFSET, steps);
    put32(song + SIZE_OFFSET, steps);
    /* All three instruments get the same settings. The 256 bytes from inst + 20 hold one sine
       cycle peaking at 100: i = 64 gives lrint(100 * sin(pi/2)) = 100, and i = 192 gives -100,
       stored as the byte 0x9C. The length at inst + 4 decides how long a note rings. */
    for (t = 0; t < 3; ++t) {
        unsigned char* inst = song + INSTRUMENT_OFFSET(t);
        inst[0] = 3; /* octave */
        put32(inst + 4, length);
        put32(inst + 8, 300); /* volume */
        for (i = 0; i < 256; ++i)
            inst[20 + i] = (unsigned char)(signed char)lrint(100.0 * sin(6.283185307 * i / 256));
        for (i = 0; i < 64; ++i) inst[276 + i] = 127;
    }
    put32(song + 1044, 300);
    return song;
}

/* Track data is stored track after track, with `steps` words per track. With 16 steps, track 2
   step 3 sits at 1048 + 4 * (2 * 16 + 3) = 1188. The step count is read from the header, so set it
   before calling this. */
static void set_keys(unsigned char* song, int track, uint32_t step, uint32_t word) {
    uint32_t steps = get32(song + SIZE_OFFSET);
    put32(song + HEADER_BYTES + 4 * ((size_t)track * steps + step), word);
}

/* A failed load or creation is recorded as a failed check, and the caller goes on with whatever
   player came back. */
static zqk_player* player_for(const unsigned char* bytes, size_t size, int rate) {
    zqk_song* song = NULL;
    zqk_player* player = NULL;
    CHECK(zqk_song_load_memory(bytes, size, &song) == ZQK_OK);
    CHECK(zqk_player_new(song, rate, &player) == ZQK_OK);
    zqk_song_free(song); /* the player keeps its own copy */
    return player;
}

/* Renders until the player ends (loop off), at most `max` frames, in odd-sized pieces. */
static int16_t* render_all(zqk_player* player, size_t max, size_t* frames) {
    /* The result holds two int16 per frame, left then right, and the caller frees it. Pieces of at
       most 997 frames do not line up with a 2205-frame step, so rendering is checked across call
       boundaries. */
    int16_t* out = malloc(sizeof(int16_t) * 2 * max);
    size_t got;
    *frames = 0;
    while (out && *frames < max) {
        size_t piece = max - *frames < 997 ? max - *frames : 997;
        got = zqk_player_render_s16(player, out + 2 * *frames, piece);
        CHECK(got <= piece);
        /* A 0 return is the end with looping off. With looping on it never comes, and max alone
           stops the loop. */
        if (got == 0) break;
        *frames += got;
    }
    return out;
}

static void test_version_and_messages(void) {
    char expected[32];
    int code;
    /* The string built from the header's version macros must equal what the library reports at run
       time. */
    snprintf(expected, sizeof expected, "%d.%d.%d", ZQK_VERSION_MAJOR, ZQK_VERSION_MINOR,
             ZQK_VERSION_PATCH);
    CHECK(strcmp(zqk_version(), expected) == 0);
    /* The loop treats every int from ZQK_ERROR_RATE_CONVERSION to ZQK_OK as a code. Each code
       needs a message longer than 8 characters that differs from the next code's message. */
    for (code = ZQK_ERROR_RATE_CONVERSION; code <= ZQK_OK; ++code) {
        CHECK(zqk_error_message(code) != NULL && strlen(zqk_error_message(code)) > 8);
        if (code < ZQK_OK) CHECK(strcmp(zqk_error_message(code), zqk_error_message(code + 1)) != 0);
    }
    /* An unknown code still gets a message, one that contains "Unknown". */
    CHECK(strstr(zqk_error_message(12345), "Unknown") != NULL);
}

/* At 22050 Hz with looping off, the output is `zqk render`'s file, byte for byte. */
static void test_matches_zqk_render(const unsigned char* bytes, size_t size, const char* wav_path) {
    size_t wav_size = 0, data_bytes = 0;
    unsigned char* wav = read_file(wav_path, &wav_size);
    const unsigned char* expected = wav ? wav_data(wav, wav_size, &data_bytes) : NULL;
    zqk_song* song = NULL;
    zqk_player* player = NULL;
    size_t frames = 0, i;
    int16_t* out;
    float* floats;
    CHECK(expected != NULL);
    if (!expected) return;
    CHECK(zqk_song_load_memory(bytes, size, &song) == ZQK_OK);
    /* Each accessor must report its header field as stored. The loop fields are compared as
       signed, so a stored 0xFFFFFFF0 would read as -16. */
    CHECK(zqk_song_steps(song) == get32(bytes + SIZE_OFFSET));
    CHECK(zqk_song_step_ms(song) == get32(bytes + WAIT_OFFSET));
    CHECK(zqk_song_loop_start(song) == (int32_t)get32(bytes + LOOP_START_OFFSET));
    CHECK(zqk_song_loop_end(song) == (int32_t)get32(bytes + LOOP_END_OFFSET));
    CHECK(zqk_song_tracks(song) == 4);
    CHECK(zqk_player_new(song, ZQK_NATIVE_SAMPLE_RATE, &player) == ZQK_OK);
    /* Looping must be off, or render_all would never see 0 and would fill its whole budget. */
    CHECK(zqk_player_set_loop(player, 0) == ZQK_OK);
    /* The budget is the WAV's frame count (4 bytes per stereo frame) plus 50000 spare frames, so a
       render that runs long shows up as a length mismatch. */
    out = render_all(player, data_bytes / 4 + 50000, &frames);
    CHECK(frames * 4 == data_bytes);
    CHECK(memcmp(out, expected, data_bytes) == 0); /* the WAV is little-endian, as we are */
    /* Once the player has ended, further calls keep returning 0. */
    CHECK(zqk_player_render_s16(player, out, 100) == 0);

    /* The same in floats: every sample / 32768. */
    CHECK(zqk_player_rewind(player) == ZQK_OK);
    floats = malloc(sizeof(float) * 2 * (size_t)frames);
    CHECK(zqk_player_render_f32(player, floats, frames) == frames);
    /* Each float must equal its int16 counterpart / 32768 exactly. Only the first mismatch is
       reported, to keep the output short. */
    for (i = 0; i < 2 * frames; ++i) {
        if (floats[i] != out[i] / 32768.0f) {
            CHECK(floats[i] == out[i] / 32768.0f);
            break;
        }
    }
    free(floats);
    free(out);
    zqk_player_free(player);
    zqk_song_free(song);
    free(wav);
}

/* Positive-going zero crossings of the left channel per second. */
static double left_frequency(const int16_t* out, long from, long to, int rate) {
    /* Only even indexes (the left channel) are read. With n crossings, n - 1 whole periods span
       last - first frames. For example, crossings at frames 100, 200 and 300 at 22050 Hz give 2 *
       22050 / 200 = 220.5 Hz. Fewer than two crossings give 0. */
    long i, crossings = 0, first = -1, last = -1;
    for (i = from + 1; i < to; ++i) {
        if (out[2 * (i - 1)] < 0 && out[2 * i] >= 0) {
            if (first < 0) first = i;
            last = i;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (double)(crossings - 1) * rate / (double)(last - first);
}

static void test_other_rates_keep_length_and_pitch(void) {
    size_t size;
    /* Eight 250 ms steps make 2 s. The one note lasts 22050 samples and starts at step 0 on track
       0. */
    unsigned char* bytes = sine_song(8, 250, 22050, &size);
    zqk_player *native, *converted;
    size_t native_frames, converted_frames;
    int16_t *a, *b;
    double expected_frames, f22, f48;
    set_keys(bytes, 0, 0, 1u << 9); /* one key, one second long */
    native = player_for(bytes, size, 22050);
    converted = player_for(bytes, size, 48000);
    zqk_player_set_loop(native, 0);
    zqk_player_set_loop(converted, 0);
    a = render_all(native, 10 * 22050, &native_frames);
    b = render_all(converted, 10 * 48000, &converted_frames);
    /* At 48000 Hz, 44100 native frames should become exactly 96000; the check allows 2 frames for
       rounding. */
    expected_frames = native_frames * 48000.0 / 22050.0;
    CHECK(native_frames == 2 * 22050); /* 8 steps of 250 ms */
    CHECK(fabs((double)converted_frames - expected_frames) <= 2.0);
    /* Pitch is measured over the first second, where the note sounds, leaving out a tenth of a
       second at each edge. f22 > 100 makes sure a tone was there, and the two rates must agree
       within 0.2 percent. */
    f22 = left_frequency(a, 2205, 22050 - 2205, 22050);
    f48 = left_frequency(b, 4800, 48000 - 4800, 48000);
    CHECK(f22 > 100.0);
    CHECK(fabs(f48 - f22) <= f22 * 0.002);
    free(a);
    free(b);
    zqk_player_free(native);
    zqk_player_free(converted);
    free(bytes);
}

/* Seek lands on the step's first sample with the pans the steps before it set;
 * rewind gives a new player's output. */
static void test_seek_and_rewind(void) {
    size_t size;
    /* 100 ms is exactly 2205 frames at 22050 Hz, so every step boundary falls on a whole frame. */
    const size_t step_frames = 2205; /* 100 ms */
    unsigned char* bytes = sine_song(16, 100, 1500, &size);
    zqk_player *fresh, *moved;
    size_t frames, i;
    int16_t *reference, *out;
    uint32_t s;
    /* One key per step, rotating over tracks 0 to 2 and key bits 0 to 15. Steps 1, 6 and 11 also
       set bits 24 and up, to 1, 6 and 3, so output after a seek depends on what earlier steps set. */
    for (s = 0; s < 16; ++s)
        set_keys(bytes, (int)(s % 3), s, (1u << (s % 24)) | (s % 5 == 1 ? (s % 8u) << 24 : 0));
    fresh = player_for(bytes, size, 22050);
    moved = player_for(bytes, size, 22050);
    /* The position is -1 before any rendering and right after a seek, and 15, the last step, once
       the whole song has been rendered. */
    CHECK(zqk_player_position(fresh) == -1);
    reference = render_all(fresh, 16 * step_frames, &frames);
    CHECK(frames == 16 * step_frames);
    CHECK(zqk_player_position(fresh) == 15);

    out = malloc(sizeof(int16_t) * 2 * 16 * step_frames);
    /* This seeks to steps 0, 5, 10 and 15. Each seek must give the rest of the song exactly as the
       reference has it from that step's first frame, e.g. from frame 5 * 2205 = 11025 for step 5. */
    for (s = 0; s < 16; s += 5) {
        CHECK(zqk_player_seek_step(moved, s) == ZQK_OK);
        CHECK(zqk_player_position(moved) == -1);
        CHECK(zqk_player_render_s16(moved, out, (16 - s) * step_frames) == (16 - s) * step_frames);
        CHECK(memcmp(out, reference + 2 * s * step_frames,
                     sizeof(int16_t) * 2 * (16 - s) * step_frames) == 0);
        CHECK(zqk_player_position(moved) == 15);
    }
    /* Steps run from 0 to 15, so 16 is out of range. */
    CHECK(zqk_player_seek_step(moved, 16) == ZQK_ERROR_ARGUMENT);

    /* Rendering 3 steps and 17 frames leaves the player in the middle of a step. Rewind must still
       reproduce a fresh player's whole output. */
    CHECK(zqk_player_render_s16(moved, out, 3 * step_frames + 17) == 3 * step_frames + 17);
    CHECK(zqk_player_rewind(moved) == ZQK_OK);
    CHECK(zqk_player_render_s16(moved, out, 16 * step_frames) == 16 * step_frames);
    CHECK(memcmp(out, reference, sizeof(int16_t) * 2 * 16 * step_frames) == 0);

    /* Half volume halves every sample; 0 silences. */
    CHECK(zqk_player_set_volume(moved, 0.5f) == ZQK_OK);
    zqk_player_rewind(moved);
    zqk_player_render_s16(moved, out, 16 * step_frames);
    /* At half volume, 2 * out must be within 1 of the reference, which allows for rounding odd
       samples. Only the first mismatch is reported. */
    for (i = 0; i < 2 * 16 * step_frames; ++i) {
        if (abs(2 * out[i] - reference[i]) > 1) {
            CHECK(abs(2 * out[i] - reference[i]) <= 1);
            break;
        }
    }
    CHECK(zqk_player_set_volume(moved, 0.0f) == ZQK_OK);
    zqk_player_rewind(moved);
    zqk_player_render_s16(moved, out, step_frames);
    /* The loop stops at the first nonzero sample, so reaching the end proves the whole first step
       is silent. */
    for (i = 0; i < 2 * step_frames && out[i] == 0; ++i) {
    }
    CHECK(i == 2 * step_frames);
    /* Volumes above 1, below 0 and NaN are all refused. */
    CHECK(zqk_player_set_volume(moved, 1.5f) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_player_set_volume(moved, -0.25f) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_player_set_volume(moved, (float)NAN) == ZQK_ERROR_ARGUMENT);

    free(out);
    free(reference);
    zqk_player_free(fresh);
    zqk_player_free(moved);
    free(bytes);
}

/* Looping on never ends; off, the output ends after the last step has rung out, and
 * only rewind or seek starts it again. */
static void test_loop_off_ends(void) {
    size_t size;
    /* Four 100 ms steps; every note lasts 5000 samples, longer than two steps. */
    unsigned char* bytes = sine_song(4, 100, 5000, &size);
    zqk_player* player;
    size_t frames;
    int16_t* out;
    float floats[2 * 64];
    int rate;
    set_keys(bytes, 0, 3, 1u); /* the last step's note rings 5000 - 2205 frames past the end */
    player = player_for(bytes, size, 22050);
    out = render_all(player, 20 * 2205, &frames);
    /* The new player does not end: with the loop left as created, all 20 steps' worth of frames
       come out. */
    CHECK(frames == 20 * 2205);
    free(out);
    CHECK(zqk_player_rewind(player) == ZQK_OK);
    CHECK(zqk_player_set_loop(player, 0) == ZQK_OK);
    out = render_all(player, 20 * 2205, &frames);
    /* With looping off: three silent steps (6615 frames) plus the note's full 5000 frames, 11615
       in all. */
    CHECK(frames == 3 * 2205 + 5000);
    /* Turning looping back on after the end does not restart output; only the seek below does. */
    CHECK(zqk_player_set_loop(player, 1) == ZQK_OK);
    CHECK(zqk_player_render_s16(player, out, 10) == 0);
    CHECK(zqk_player_render_f32(player, floats, 64) == 0);
    CHECK(zqk_player_seek_step(player, 2) == ZQK_OK);
    CHECK(zqk_player_render_s16(player, out, 10) == 10);
    free(out);
    zqk_player_free(player);

    for (rate = ZQK_MIN_SAMPLE_RATE; rate <= ZQK_MAX_SAMPLE_RATE; rate *= 4) {
        player = player_for(bytes, size, rate);
        zqk_player_set_loop(player, 0);
        out = render_all(player, 20 * (size_t)rate, &frames);
        /* At any rate the end scales with it: 11615 * rate / 22050 frames, within 2. After that,
           float rendering also returns 0. */
        CHECK(fabs((double)frames - (3 * 2205 + 5000) * (double)rate / 22050) <= 2.0);
        CHECK(zqk_player_render_f32(player, floats, 64) == 0);
        free(out);
        zqk_player_free(player);
    }
    free(bytes);
}

/* The song's length and loop in frames at the player's rate, and the loop really wraps
 * there: what follows the loop end is what followed the loop start. */
static void test_times_in_frames(void) {
    /* 16 steps of 100 ms make 1.6 s; at 8000 Hz that is 12800 frames, with steps 4 and 12 at 3200
       and 9600. A loop end past the song is clamped to its length. A start of 0xFFFFFFF0, -16 as
       signed, becomes 0. A loop that lies wholly past the end puts both frames at the length. */
    static const struct {
        uint32_t loop_start, loop_end; /* steps, as stored */
        int rate;
        size_t length, start_frame, end_frame;
    } cases[] = {
        {4, 12, 22050, 16 * 2205, 4 * 2205, 12 * 2205},
        {4, 12, 48000, 76800, 19200, 57600},             /* 1.6 s, 0.4 s, 1.2 s */
        {0, 100, 44100, 16 * 4410, 0, 16 * 4410},        /* the song ends before the loop */
        {0xFFFFFFF0u, 3, 22050, 16 * 2205, 0, 3 * 2205}, /* a loop from before step 0 */
        {20, 30, 22050, 16 * 2205, 16 * 2205, 16 * 2205},
        {4, 12, 8000, 12800, 3200, 9600},
    };
    size_t c, size, frames, k;
    for (c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        unsigned char* bytes = sine_song(16, 100, 1500, &size);
        zqk_player* player;
        put32(bytes + LOOP_START_OFFSET, cases[c].loop_start);
        put32(bytes + LOOP_END_OFFSET, cases[c].loop_end);
        player = player_for(bytes, size, cases[c].rate);
        CHECK(zqk_player_length_frames(player) == cases[c].length);
        CHECK(zqk_player_loop_start_frame(player) == cases[c].start_frame);
        CHECK(zqk_player_loop_end_frame(player) == cases[c].end_frame);
        zqk_player_free(player);
        free(bytes);
    }
    {
        /* Notes shorter than a step, so nothing rings across the wrap. */
        unsigned char* bytes = sine_song(16, 100, 1500, &size);
        zqk_player* player;
        size_t start, end;
        int16_t* out;
        /* Notes last 1500 samples, shorter than a 2205-frame step. */
        for (k = 0; k < 16; ++k) set_keys(bytes, (int)(k % 3), (uint32_t)k, 1u << (k % 24));
        put32(bytes + LOOP_START_OFFSET, 4);
        put32(bytes + LOOP_END_OFFSET, 12);
        player = player_for(bytes, size, 22050);
        start = zqk_player_loop_start_frame(player);
        end = zqk_player_loop_end_frame(player);
        /* 2 * end frames cover play up to the loop end plus end more frames after the wrap. The
           frames after end must repeat those after start, while the steps just before each, steps
           11 and 3, must differ, so the match is not silence or a repeating pattern. */
        out = render_all(player, 2 * end, &frames);
        CHECK(frames == 2 * end && end > start);
        CHECK(memcmp(out + 2 * end, out + 2 * start, sizeof(int16_t) * 2 * (end - start)) == 0);
        CHECK(memcmp(out + 2 * (end - 2205), out + 2 * (start - 2205),
                     sizeof(int16_t) * 2 * 2205) != 0);
        free(out);
        zqk_player_free(player);
        free(bytes);
    }
}

static void test_bad_input_is_refused(const unsigned char* good, size_t good_size) {
    static char sentinel;
    /* A non-NULL starting value makes each failing load show that it wrote NULL. */
    zqk_song* song = (zqk_song*)(void*)&sentinel; /* every failing load sets it to NULL */
    zqk_player* player = NULL;
    unsigned char* bytes = malloc(good_size);
    int16_t out[8];
    float floats[8];
    int i;
    /* Zero, negative, just-outside and huge rates. */
    static const int bad_rates[] = {0, -1, 7999, 192001, 1 << 30};
    CHECK(zqk_song_load_memory(NULL, 10, &song) == ZQK_ERROR_ARGUMENT && song == NULL);
    CHECK(zqk_song_load_memory(good, good_size, NULL) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_song_load_memory(good, 0, &song) == ZQK_ERROR_NOT_A_SONG && song == NULL);
    CHECK(zqk_song_load_memory("ZQ", 2, &song) == ZQK_ERROR_NOT_A_SONG);
    CHECK(zqk_song_load_memory("RIFF and more bytes", 19, &song) == ZQK_ERROR_NOT_A_SONG);
    CHECK(zqk_song_load_memory(good, HEADER_BYTES - 1, &song) == ZQK_ERROR_TRUNCATED);
    CHECK(zqk_song_load_memory(good, good_size - 1, &song) == ZQK_ERROR_TRUNCATED && song == NULL);
    CHECK(zqk_song_load_file(NULL, &song) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_song_load_file("/nonexistent/song.zqk", &song) == ZQK_ERROR_FILE && song == NULL);
    CHECK(zqk_song_load_file("/", &song) == ZQK_ERROR_FILE);

    memcpy(bytes, good, good_size);
    /* Step counts of 0xFFFFFFFF and 1048577 give TOO_LARGE, not TRUNCATED, though the buffer is
       far too short for that many steps. */
    put32(bytes + SIZE_OFFSET, 0xFFFFFFFFu);
    CHECK(zqk_song_load_memory(bytes, good_size, &song) == ZQK_ERROR_TOO_LARGE);
    put32(bytes + SIZE_OFFSET, 1048577u);
    CHECK(zqk_song_load_memory(bytes, good_size, &song) == ZQK_ERROR_TOO_LARGE);

    /* Hostile values that load and play: the engine's arithmetic is defined for them. */
    memcpy(bytes, good, good_size);
    /* Extreme but loadable values: a loop from before step 0 to 0, octave 31, length 0xFFFFFFFF
       and volume 0x7FFFFFFF. They must load, make a player and render 4 frames. */
    put32(bytes + LOOP_START_OFFSET, 0xFFFFFFF0u);
    put32(bytes + LOOP_END_OFFSET, 0);
    bytes[INSTRUMENT_OFFSET(0)] = 31;
    put32(bytes + INSTRUMENT_OFFSET(1) + 4, 0xFFFFFFFFu);
    put32(bytes + INSTRUMENT_OFFSET(2) + 8, 0x7FFFFFFF);
    CHECK(zqk_song_load_memory(bytes, good_size, &song) == ZQK_OK);
    CHECK(zqk_player_new(song, 44100, &player) == ZQK_OK);
    CHECK(zqk_player_render_s16(player, out, 4) == 4);
    zqk_player_free(player);

    for (i = 0; i < (int)(sizeof bad_rates / sizeof bad_rates[0]); ++i) {
        CHECK(zqk_player_new(song, bad_rates[i], &player) == ZQK_ERROR_SAMPLE_RATE &&
              player == NULL);
    }
    CHECK(zqk_player_new(NULL, 22050, &player) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_player_new(song, 22050, NULL) == ZQK_ERROR_ARGUMENT);
    zqk_song_free(song);

    /* A 0 ms step still loads, but no player can be made from it. */
    put32(bytes + WAIT_OFFSET, 0);
    CHECK(zqk_song_load_memory(bytes, good_size, &song) == ZQK_OK);
    CHECK(zqk_player_new(song, 22050, &player) == ZQK_ERROR_NEVER_STEPS && player == NULL);
    zqk_song_free(song);

    /* On NULL handles, getters return 0 (position -1), setters return ZQK_ERROR_ARGUMENT, and both
       frees do nothing. */
    CHECK(zqk_song_steps(NULL) == 0 && zqk_song_step_ms(NULL) == 0 && zqk_song_tracks(NULL) == 0);
    CHECK(zqk_song_loop_start(NULL) == 0 && zqk_song_loop_end(NULL) == 0);
    CHECK(zqk_player_render_s16(NULL, out, 4) == 0);
    CHECK(zqk_player_render_f32(NULL, floats, 4) == 0);
    CHECK(zqk_player_length_frames(NULL) == 0 && zqk_player_loop_start_frame(NULL) == 0);
    CHECK(zqk_player_loop_end_frame(NULL) == 0);
    CHECK(zqk_player_set_loop(NULL, 1) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_player_seek_step(NULL, 0) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_player_rewind(NULL) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_player_set_volume(NULL, 1.0f) == ZQK_ERROR_ARGUMENT);
    CHECK(zqk_player_position(NULL) == -1);
    zqk_song_free(NULL);
    zqk_player_free(NULL);

    player = player_for(good, good_size, 22050);
    /* A NULL buffer or a zero frame count renders nothing. */
    CHECK(zqk_player_render_s16(player, NULL, 4) == 0);
    CHECK(zqk_player_render_f32(player, NULL, 4) == 0);
    CHECK(zqk_player_render_s16(player, out, 0) == 0);
    zqk_player_free(player);
    free(bytes);
}

int main(int argc, char** argv) {
    size_t size = 0;
    /* Exactly two arguments are needed. The song is read both as bytes for the tests and by path
       through zqk_song_load_file. */
    unsigned char* song = argc == 3 ? read_file(argv[1], &size) : NULL;
    zqk_song* loaded = NULL;
    if (!song) {
        fprintf(stderr, "usage: zqk_c_test SONG.zqk RENDERED.wav\n");
        return 2;
    }
    CHECK(zqk_song_load_file(argv[1], &loaded) == ZQK_OK);
    zqk_song_free(loaded);
    test_version_and_messages();
    test_matches_zqk_render(song, size, argv[2]);
    test_other_rates_keep_length_and_pitch();
    test_seek_and_rewind();
    test_loop_off_ends();
    test_times_in_frames();
    test_bad_input_is_refused(song, size);
    free(song);
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
