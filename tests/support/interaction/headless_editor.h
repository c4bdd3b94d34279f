// The whole editor without a screen, a sound device or a user: scripted events, an
// in-memory display, a stepping clock. Tests run RunEditor or single frames on it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "drum_samples.h"
#include "editor/app/loop_wav_writer.h"
#include "editor/display/surface_bank.h"
#include "editor/history/undo_recorder.h"
#include "editor/interaction/editor_context.h"
#include "editor/interaction/loop_exporter.h"
#include "editor/interaction/run_editor.h"
#include "editor/shell/editor_shell.h"
#include "editor/state/editor_state.h"
#include "editor/state/input_state.h"
#include "editor_pictures.h"
#include "platform/clock.h"
#include "platform/threads/thread_task_runner.h"
#include "song/song.h"
#include "song/song_file.h"
#include "sound/editor_playback.h"
#include "sound/sound_slot_bank.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_display.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_events.h"

struct HeadlessEditor {
    // `withSound`: a bank that takes buffers (nothing is heard); else a silent one.
    // `withPictures`: the real embedded pictures; else every surface stays blank.
    explicit HeadlessEditor(bool withSound = false, bool withPictures = false)
        : HeadlessEditor(withSound, withPictures ? PictureLookup(editor_pictures::Find)
                                                 : PictureLookup([](std::string_view) {
                                                       return std::span<const std::uint8_t>();
                                                   })) {}
    // With pictures found by `pictures` instead.
    HeadlessEditor(bool withSound, PictureLookup pictures)
        : display(&screen, messages, std::move(pictures)),
          shell(events, dialogs, messages, song, sound, display, input),
          playback(sound, song),
          context{song,     sound, display, input, shell, clock, shell.NewSongPending(),
                  playback, &undo},
          state(std::make_unique<EditorState>()) {
        context.exporter = &exporter;
        sound.InitSound(withSound);
        display.InitDisplay(kScreenWidth, kScreenHeight);
        InitNewSong(song);
        shell.SetStopPlayback([this] { playback.Stop(); });
    }

    // Prepares the editor as RunEditor does, without the splash.
    void Prepare() { PrepareEditor(context); }

    // One frame of the loop with the clock moved on by a 60 Hz frame first, and the
    // audio stream pulled up to that time, as a device would meanwhile.
    bool Frame() {
        clock.now += 16;
        RenderAudioTo(audioMs + 16);
        return RunEditorFrame(context, *state);
    }
    // Pulls the stream (discarding it) until `ms` milliseconds of audio have been made.
    void RenderAudioTo(std::uint64_t ms) {
        audioMs = ms;
        const std::uint64_t target = ms * 441 / 20;
        std::vector<std::int16_t> scratch(2 * (target - audioFrames));
        playback.RenderAudio(scratch.data(), target - audioFrames);
        audioFrames = target;
    }
    // The pointer goes to (x, y); the cursor follows at the end of the next frame.
    void MoveTo(int x, int y) {
        events.pointerX = x;
        events.pointerY = y;
    }
    // A left click at (x, y) whose press the handlers see in the frame this returns from.
    bool Click(int x, int y, ButtonId button = ButtonId::Left) {
        MoveTo(x, y);
        events.Button(button, true);
        events.Button(button, false);
        return Frame() && Frame();
    }
    bool Tap(KeyId key) {
        events.Key(key, true);
        events.Key(key, false);
        return Frame() && Frame();
    }

    ScriptedEvents events;
    ScriptedDialogs dialogs;
    RecordingMessages messages;
    RecordingDisplay screen;
    Song song;
    SoundSlotBank sound;
    SurfaceBank display;
    InputState input;
    EditorShell shell;
    FakeClock clock{1000};
    EditorPlayback playback;
    UndoRecorder undo;
    ThreadTaskRunner exportThread;
    LoopWavWriter loopWav{drum_samples::Find};
    LoopExporter exporter{loopWav, exportThread};
    EditorContext context;
    std::uint64_t audioMs = 0;  // audio made so far by Frame
    std::uint64_t audioFrames = 0;
    std::unique_ptr<EditorState> state;
};
