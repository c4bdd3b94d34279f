/* Writes a song as raw 16-bit stereo PCM to standard output, looping:
 *     to_stdout song.zqk 48000 | aplay -f S16_LE -c2 -r 48000
 * An optional third argument stops after that many seconds. The song's length and
 * loop, in frames at that rate, go to standard error. */
#include <stdio.h>
#include <stdlib.h>
#include <zqk.h>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: %s SONG.zqk [RATE] [SECONDS]\n", argv[0]);
        return 2;
    }
    int rate = argc > 2 ? atoi(argv[2]) : 48000;
    /* frames still to write; -1: forever */
    long long left = argc > 3 ? atoll(argv[3]) * rate : -1;

    zqk_song* song = NULL;
    zqk_player* player = NULL;
    int error = zqk_song_load_file(argv[1], &song);
    if (error == ZQK_OK) error = zqk_player_new(song, rate, &player);
    if (error != ZQK_OK) {
        fprintf(stderr, "%s: %s\n", argv[1], zqk_error_message(error));
        zqk_song_free(song);
        return 1;
    }

    fprintf(stderr, "%s: %lu frames, loop from frame %lu to %lu\n", argv[1],
            (unsigned long)zqk_player_length_frames(player),
            (unsigned long)zqk_player_loop_start_frame(player),
            (unsigned long)zqk_player_loop_end_frame(player));

    int16_t buffer[2 * 1024];
    while (left != 0) {
        size_t frames = left < 0 || left > 1024 ? 1024 : (size_t)left;
        size_t got = zqk_player_render_s16(player, buffer, frames);
        if (got == 0 || fwrite(buffer, 4, got, stdout) != got) break;
        if (left > 0) left -= (long long)got;
    }
    zqk_player_free(player);
    zqk_song_free(song);
    return left == 0 ? 0 : 1;
}
