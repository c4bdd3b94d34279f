// The editor program: the platform's window, screen, sound, dialogs and events around
// the editor's core.
#include <SDL.h>

#include "editor/app/editor_program.h"
#include "editor/display/surface_bank.h"
#include "editor/interaction/editor_context.h"
#include "editor/interaction/run_editor.h"
#include "editor/shell/editor_shell.h"
#include "editor/state/input_state.h"
#include "editor_pictures.h"
#include "platform/gtk_file_dialogs.h"
#include "platform/sdl_audio_out.h"
#include "platform/sdl_clock.h"
#include "platform/sdl_display.h"
#include "platform/sdl_event_source.h"
#include "platform/sdl_message_box.h"
#include "song/song.h"
#include "sound/sound_slot_bank.h"

namespace {

constexpr const char* kWindowTitle = "DX_Game";

void SetWindowIcon(SDL_Window* window) {
    const auto icon = editor_pictures::Find("ICON");
    if (icon.empty()) return;
    SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size())), 1);
    if (picture == nullptr) return;
    SDL_SetWindowIcon(window, picture);
    SDL_FreeSurface(picture);
}

class SdlStages : public EditorStages {
public:
    SdlStages(SdlDisplay& screen, SdlMessageBox& messages, GtkFileDialogs& dialogs, SdlAudioOut& audio,
              SoundSlotBank& sound, EditorContext& context)
        : screen_(screen), messages_(messages), dialogs_(dialogs), audio_(audio), sound_(sound),
          context_(context) {}

    bool OpenWindow() override {
        if (!screen_.Open(kWindowTitle)) return false;
        SetWindowIcon(screen_.Window());
        messages_.SetOwner(screen_.Window());
        dialogs_.SetOwner(screen_.Window());
        return true;
    }
    void DestroyWindow() override {
        messages_.SetOwner(nullptr);
        dialogs_.SetOwner(nullptr);
        screen_.Close();
    }
    void InitSound() override {
        const bool device = audio_.Open(sound_);
        sound_.InitSound(device);
        if (device) audio_.Start();
    }
    void RunEditor() override {
        ran_ = true;
        ::RunEditor(context_);
    }
    bool EditorRan() const { return ran_; }

private:
    SdlDisplay& screen_;
    SdlMessageBox& messages_;
    GtkFileDialogs& dialogs_;
    SdlAudioOut& audio_;
    SoundSlotBank& sound_;
    EditorContext& context_;
    bool ran_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    SdlMessageBox messages;
    GtkFileDialogs dialogs;
    SdlDisplay screen;
    SdlEventSource events(screen);
    SdlClock clock;
    Song song;
    InputState input;
    SoundSlotBank sound(ProgramForm::Editor);
    SdlAudioOut audio;  // after the bank: closed before the bank goes
    SurfaceBank display(&screen, messages, editor_pictures::Find);
    EditorShell shell(events, dialogs, messages, song, sound, display, input);
    EditorContext context{song, sound, display, input, shell, clock, shell.NewSongPending()};
    SdlStages stages(screen, messages, dialogs, audio, sound, context);
    // The window goes when the editor closes, before the program's last steps.
    shell.SetDestroyWindow([&stages] { stages.DestroyWindow(); });

    RunEditorProgram(shell, display, JoinCommandLine(argc, argv), stages);
    audio.Close();
    stages.DestroyWindow();
    SDL_Quit();
    // The editor's course reports 1 whether or not its screen came up; as a process, a
    // session that ran is a success and anything else (no song chosen, no screen) is not.
    return stages.EditorRan() ? 0 : 1;
}
