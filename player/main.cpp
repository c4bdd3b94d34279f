// The player: a small window with rewind, play, stop and open buttons that plays one
// song file at a time in an endless loop.
#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "base/command_line.h"
#include "drum_samples.h"
#include "platform/gettext/user_language.h"
#include "platform/gtk/gtk_file_dialogs.h"
#include "platform/null/paced_pull_thread.h"
#include "platform/posix/termination_signals.h"
#include "platform/sdl/desktop_identity.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_video_drivers.h"
#include "player/player_app.h"
#include "player/player_engine_steps.h"
#include "player/player_scale.h"
#include "player/player_window.h"
#include "player_art.h"
#include "song/song.h"
#include "song/song_file.h"
#include "sound/drum_kit.h"
#include "sound/engine_rate.h"
#include "sound/player_engine.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"
#include "version/program_info.h"

namespace {

constexpr const char* kUsage =
    "usage: zqk-player [SONG]\n"
    "Plays a .zqk song in an endless loop, in a small window with rewind, play, stop and\n"
    "open buttons. A SONG named here, or dropped onto the window, starts playing at once.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// The window's scale: GDK_SCALE where set, else by the desktop's height.
int WindowScale() {
    SDL_DisplayMode desktop{};
    const int height = SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? desktop.h : 0;
    return PlayerScaleFactor(height, SDL_getenv("GDK_SCALE"));
}

}  // namespace

int main(int argc, char** argv) {
    UseUserLanguage();
    if (AnswerInfoOption(argc, argv, "zqk-player", UserText(kUsage), std::cout)) return 0;
    LimitToWindowingVideoDrivers();
    // The second press of a double click counts only near the first, as on other desktops.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    // A 196 x 84 picture needs no GPU: the plain X11 framebuffer starts much faster.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    NameProgramForDesktop({"org.zqkstudio.Player", "ZQK Player"});
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zqk-player: cannot open a window: %s\n", NoWindowReason().c_str());
        return 1;
    }
    // After SDL's own handlers, which still turn the signal into a quit event: ours
    // first ends a message box or chooser that would hold the program up.
    InstallTerminationHandlers();
    PlayerWindow window;
    if (!window.Create(player_art::Find("TITLE"), player_art::Find("ICON"), WindowScale())) {
        std::fprintf(stderr, "zqk-player: cannot open a window: %s\n", NoWindowReason().c_str());
        SDL_Quit();
        return 1;
    }
    window.Paint();

    Song song;
    SoundSlotBank bank;
    PlayerEngine engine(bank, song);
    SdlAudioOut audio;
    PacedPullThread silentPull;  // without a device: renders at the pace of real time
    const bool device = audio.Open(engine, kOutputRate);
    bank.InitSound(device);  // without a device the player runs silent
    if (device) {
        audio.Start();
    } else {
        silentPull.Start(engine, kOutputRate);
    }
    LoadDrumKit(bank, drum_samples::Find, kPlayedSongVoices);

    SdlMessageBox messages(window.Window());
    GtkFileDialogs dialogs(window.Window());
    dialogs.SetRepaint([&window] { window.Paint(); });
    dialogs.SetInterrupt(TerminationRequested);
    PlayerEngineSteps steps(engine);
    PlayerApp app(song, PlayerServices{steps, dialogs, messages, [&bank](Song& s) {
                                           ResizeTracks(s);
                                           RebuildVoices(bank, s, kPlayedSongVoices);
                                       }});

    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    if (argc > 1) {
        app.OpenSongFile(JoinCommandLine(argc, argv));
        window.Paint();
    }

    SDL_Event event;
    // Woken now and then to see whether a signal asked it to end (where SDL's own
    // handlers are turned off, nothing else would tell it).
    constexpr int kSignalCheckMs = 200;
    while (!TerminationRequested()) {
        if (SDL_WaitEventTimeout(&event, kSignalCheckMs) == 0) continue;
        if (event.type == SDL_QUIT) break;
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    window.Paint();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT &&
                    event.button.windowID == window.Id()) {
                    app.Press(UnscaledCoordinate(event.button.x, window.Scale()),
                              UnscaledCoordinate(event.button.y, window.Scale()),
                              event.button.clicks);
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
    silentPull.Stop();
    SDL_Quit();
    return 0;
}
