/* Plays a song file forever through SDL2's audio callback: play_sdl song.zqk */
#include <SDL.h>
#include <stdio.h>
#include <zqk.h>

/* Runs on SDL's audio thread: the render call allocates nothing and takes no lock. */
static void fill(void* player, Uint8* stream, int bytes) {
    /* Each stereo 16-bit frame takes 4 bytes, so a 4096-byte buffer asks for 1024 frames. */
    zqk_player_render_s16((zqk_player*)player, (int16_t*)stream, (size_t)bytes / 4);
}

int main(int argc, char** argv) {
    zqk_song* song = NULL;
    zqk_player* player = NULL;
    /* A wrong argument count becomes an error code, so it goes through the same usage message as a
       failed load. */
    int error = argc == 2 ? zqk_song_load_file(argv[1], &song) : ZQK_ERROR_ARGUMENT;
    if (error == ZQK_OK) error = zqk_player_new(song, 48000, &player);
    if (error != ZQK_OK) {
        fprintf(stderr, "usage: play_sdl SONG.zqk (%s)\n", zqk_error_message(error));
        return 1;
    }
    SDL_AudioSpec want = {0}, have;
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = player;
    SDL_AudioDeviceID device = 0;
    /* device stays 0 when SDL_Init fails, so the next check covers both failures. */
    if (SDL_Init(SDL_INIT_AUDIO) == 0) device = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (device == 0) {
        fprintf(stderr, "play_sdl: no audio device: %s\n", SDL_GetError());
        return 1;
    }
    /* Unpausing starts the callbacks; getchar then blocks the main thread until Enter. */
    SDL_PauseAudioDevice(device, 0);
    printf("Playing %s; press Enter to stop.\n", argv[1]);
    getchar();
    /* The device is closed before the player is freed because the callback uses the player. */
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    zqk_player_free(player);
    zqk_song_free(song);
    return 0;
}
