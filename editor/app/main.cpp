// The editor program: the platform's window, screen, sound, dialogs and events around
// the editor's core.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "drum_samples.h"
#include "editor/app/editor_program.h"
#include "editor/app/loop_wav_writer.h"
#include "editor/app/midi_file_import.h"
#include "editor/display/surface_bank.h"
#include "editor/history/undo_recorder.h"
#include "editor/interaction/editor_context.h"
#include "editor/interaction/loop_exporter.h"
#include "editor/interaction/run_editor.h"
#include "editor/recovery/recovery_copy.h"
#include "editor/recovery/recovery_session.h"
#include "editor/shell/editor_shell.h"
#include "editor/state/input_state.h"
#include "editor_pictures.h"
#include "platform/gettext/user_language.h"
#include "platform/gtk/gtk_file_dialogs.h"
#include "platform/null/paced_pull_thread.h"
#include "platform/posix/termination_signals.h"
#include "platform/rtmidi/rtmidi_input.h"
#include "platform/sdl/desktop_identity.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_event_source.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_video_drivers.h"
#include "platform/threads/thread_task_runner.h"
#include "song/song.h"
#include "sound/editor_playback.h"
#include "sound/engine_rate.h"
#include "sound/sound_slot_bank.h"
#include "version/program_info.h"

namespace {

constexpr const char* kWindowTitle = "DX_Game";
constexpr const char* kUsage =
    "usage: zqk-editor [--verbose] [SONG]\n"
    "Composes a song on a full-screen piano roll. SONG is the path of a .zqk file;\n"
    "without one, or when it cannot be read, a file chooser asks for one (a new name\n"
    "starts a new song). The song is offered for saving when the editor closes.\n"
    "  --verbose  say on standard error how the screen is drawn\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

void SetWindowIcon(SDL_Window* window) {
    const auto icon = editor_pictures::Find("ICON");
    if (icon.empty()) return;
    SDL_Surface* picture =
        SDL_LoadBMP_RW(SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size())), 1);
    if (picture == nullptr) return;
    SDL_SetWindowIcon(window, picture);
    SDL_FreeSurface(picture);
}

// For timing runs: the longest audio callback, and click to sound for the last note
// clicked: from its frame (when that frame took the press) to the end of the callback
// that mixed the note's first frame.
void PrintAudioStats(const SdlAudioOut& audio, const EditorPlayback::VoiceStartTiming& starts,
                     std::int64_t pressTakenNs) {
    using Source = EditorPlayback::PressSource;
    // A key's or a MIDI event's own time is known; a click's is the frame that took it.
    if (starts.source != Source::Mouse) pressTakenNs = starts.pressNs;
    const auto ms = [](std::int64_t ns) { return static_cast<double>(ns) / 1e6; };
    std::fprintf(
        stderr,
        "audio: %d frames per callback, longest callback %.1f us (CPU %.1f us), %s priority\n",
        audio.BufferFrames(), static_cast<double>(audio.LongestCallbackNs()) / 1000.0,
        static_cast<double>(audio.LongestCallbackCpuNs()) / 1000.0,
        audio.RealTime() ? "real-time" : "normal");
    if (starts.sounded == 0 || pressTakenNs == 0) return;
    const std::int64_t frameToStart = starts.markedNs - pressTakenNs;
    const char* what = starts.source == Source::Midi  ? "MIDI to sound"
                       : starts.source == Source::Key ? "key to sound"
                                                      : "click to sound";
    const char* from = starts.source == Source::Mouse ? "frame" : "press";
    std::fprintf(stderr,
                 "audio: %s %.2f ms (%s to voice start %.2f ms, voice start to its callback's "
                 "end %.2f ms), first frame at stream frame %llu of %llu; "
                 "longest voice start to sound of %llu: %.2f ms\n",
                 what, ms(frameToStart + starts.lastNs), from, ms(frameToStart), ms(starts.lastNs),
                 static_cast<unsigned long long>(starts.firstStreamFrame),
                 static_cast<unsigned long long>(starts.streamFrames),
                 static_cast<unsigned long long>(starts.sounded), ms(starts.longestNs));
}

class SdlStages : public EditorStages {
  public:
    SdlStages(SdlDisplay& screen, SdlMessageBox& messages, GtkFileDialogs& dialogs,
              SdlAudioOut& audio, SoundSlotBank& sound, EditorPlayback& playback,
              EditorContext& context, RecoverySession& recovery)
        : screen_(screen),
          messages_(messages),
          dialogs_(dialogs),
          audio_(audio),
          sound_(sound),
          playback_(playback),
          context_(context),
          recovery_(recovery) {}

    void SongChosen() override {
        EditorShell& shell = context_.shell;
        recovery_.Begin(shell.SongPath(), !shell.NewSongPending(), context_.song, messages_,
                        messages_, context_.clock.NowMs());
        context_.recovery = recovery_.Keeper();
        shell.SetSaveObserver(recovery_.Keeper());
    }

    bool OpenWindow() override {
        if (!screen_.Open(kWindowTitle)) {
            std::fprintf(stderr, "zqk-editor: cannot open the screen: %s\n",
                         NoWindowReason().c_str());
            return false;
        }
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
        const bool device = audio_.Open(playback_, kOutputRate);
        sound_.InitSound(device);
        if (device) {
            audio_.Start();
        } else {
            silentPull_.Start(playback_, kOutputRate);  // silent, but the steps keep their time
        }
    }
    // Ends the pull that paces the playback without a device; no render runs after.
    void StopSilentPull() { silentPull_.Stop(); }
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
    EditorPlayback& playback_;
    EditorContext& context_;
    RecoverySession& recovery_;
    PacedPullThread silentPull_;  // without a device: renders the playback at real time's pace
    bool ran_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    UseUserLanguage();
    if (AnswerInfoOption(argc, argv, "zqk-editor", UserText(kUsage), std::cout)) return 0;
    // Before SDL starts, so that it keeps these handlers instead of its own.
    InstallTerminationHandlers();
    LimitToWindowingVideoDrivers();
    NameProgramForDesktop({"org.zqkstudio.Editor", "ZQK Editor"});
    const EditorArguments arguments = ReadEditorArguments(argc, argv);
    SdlMessageBox messages;
    GtkFileDialogs dialogs;
    SdlDisplay screen;
    screen.SetVerbose(arguments.verbose);
    SdlEventSource events(screen);
    SdlClock clock;
    Song song;
    InputState input;
    SoundSlotBank sound;
    EditorPlayback playback(sound, song);
    SdlAudioOut audio;  // after the bank and the playback: closed before they go
    SurfaceBank display(&screen, messages, editor_pictures::Find);
    EditorShell shell(events, dialogs, messages, song, sound, display, input);
    UndoRecorder undo;
    SdlClipboard clipboard;
    // MIDI keyboards: none, or no MIDI system at all, is no error.
    RtMidiInput midi(arguments.verbose);
    shell.SetMidiInput(&midi);
    MidiFileImport midiImport;  // a .mid file chosen becomes a new song beside it
    shell.SetMidiImport(&midiImport);
    EditorContext context{song,     sound, display, input, shell, clock, shell.NewSongPending(),
                          playback, &undo};
    ThreadTaskRunner exportThread;
    LoopWavWriter loopWav(drum_samples::Find);
    LoopExporter exporter(loopWav, exportThread);  // Ctrl+E; a running export is cancelled at exit
    context.exporter = &exporter;
    context.clipboard = &clipboard;
    if (UserLanguageTranslated()) context.language.translate = ScreenText;
    // Declared before the shell's users and after the song: its writer finishes last.
    ThreadTaskRunner recoveryThread;
    RecoverySession recovery(RecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
                             recoveryThread);
    SdlStages stages(screen, messages, dialogs, audio, sound, playback, context, recovery);
    shell.SetStopPlayback([&playback] { playback.Stop(); });
    shell.SetTerminationCheck(TerminationRequested);
    dialogs.SetInterrupt(TerminationRequested);
    // The window goes when the editor closes, before the program's last steps.
    shell.SetDestroyWindow([&stages] { stages.DestroyWindow(); });

    RunEditorProgram(shell, display, arguments.songPath, stages);
    if (std::getenv("ZQK_AUDIO_STATS") != nullptr && audio.IsOpen()) {
        const EditorPlayback::VoiceStartTiming starts = playback.VoiceStarts();
        PrintAudioStats(audio, starts, events.PressTakenBefore(starts.markedNs));
    }
    audio.Close();
    stages.StopSilentPull();
    stages.DestroyWindow();
    SDL_Quit();
    // The editor's course reports 1 whether or not its screen came up; as a process, a
    // session that ran is a success and anything else (no song chosen, no screen) is not.
    return stages.EditorRan() ? 0 : 1;
}
