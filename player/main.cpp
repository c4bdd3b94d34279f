// The player: a small window with rewind, play, stop and open buttons that plays one
// song file at a time in an endless loop.
#include <SDL.h>

#include <string>

#include "base/command_line.h"
#include "drum_samples.h"
#include "platform/gtk_file_dialogs.h"
#include "platform/sdl_audio_out.h"
#include "platform/sdl_message_box.h"
#include "player/player_app.h"
#include "player_art.h"
#include "player/player_engine_steps.h"
#include "player/player_window.h"
#include "song/song.h"
#include "sound/drum_kit.h"
#include "sound/player_engine.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

int main(int argc, char** argv) {
    // The second press of a double click counts only near the first, as on other desktops.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    // A 196 x 84 picture needs no GPU: the plain X11 framebuffer starts much faster.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window class names the program to the desktop (menu entries match on it).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "VVPlayer2", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "VunoVuno Player");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 0;
    PlayerWindow window;
    if (!window.Create(player_art::Find("TITLE"), player_art::Find("ICON"))) {
        SDL_Quit();
        return 0;
    }
    window.Paint();

    Song song;
    SoundSlotBank bank;
    PlayerEngine engine(bank, song);
    SdlAudioOut audio;
    const bool device = audio.Open(engine);
    bank.InitSound(device);  // without a device the player runs silent
    if (device) {
        audio.Start();
    } else {
        engine.UseTimerThread();
    }
    LoadDrumKit(bank, drum_samples::Find, ProgramForm::Player);

    SdlMessageBox messages(window.Window());
    GtkFileDialogs dialogs(window.Window());
    dialogs.SetRepaint([&window] { window.Paint(); });
    PlayerEngineSteps steps(engine);
    PlayerApp app(song, PlayerServices{steps, dialogs, messages, [&bank](Song& s) {
                      RebuildVoices(bank, s, ProgramForm::Player);
                  }});

    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    if (argc > 1) {
        app.OpenSongFile(JoinCommandLine(argc, argv));
        window.Paint();
    }

    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) break;
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    window.Paint();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.windowID == window.Id()) {
                    app.Press(event.button.x, event.button.y, event.button.clicks);
                    window.Paint();  // what a dialog or message box covered
                }
                break;
            case SDL_DROPFILE:
                if (event.drop.file != nullptr) {
                    app.OpenSongFile(event.drop.file);
                    SDL_free(event.drop.file);
                    window.Paint();
                }
                break;
            default:
                break;  // keys do nothing
        }
    }

    // The step timer ends before the song and the voices go.
    engine.StopStepTimer();
    audio.Close();
    engine.StopTimerThread();
    SDL_Quit();
    return 0;
}
