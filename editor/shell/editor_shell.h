// The editor's way in and out: choosing the song, the message pump that records the
// input, the software cursor, and CloseEditor with the save dialog and the lock.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/command_line.h"  // JoinCommandLine: the editor's command line
#include "editor/display/surface_bank.h"
#include "editor/state/input_state.h"
#include "editor/state/midi_import_port.h"
#include "editor/state/save_observer.h"
#include "platform/file_dialogs.h"
#include "platform/input_events.h"
#include "platform/message_box.h"
#include "platform/midi_input.h"
#include "song/song.h"
#include "sound/sound_slot_bank.h"

inline constexpr std::string_view kSaveDialogTitle = "Save Song";
// Shown when the chosen save file cannot be written; the save dialog then comes back.
inline constexpr std::string_view kSaveFailedText = "The file could not be saved.";
inline constexpr std::string_view kSaveFailedCaption = "File error!";
// Heads the message for a MIDI file that cannot be imported; "NAME: reason" follows.
inline constexpr std::string_view kMidiRefusedText = "This MIDI file cannot be made into a song.";

// Where CenterCursor puts the cursor.
constexpr int kCursorStartX = 288;
constexpr int kCursorStartY = 208;

// The editor's command line: `--verbose` first asks for a report of the screen on
// standard error; the rest is the song's path as JoinCommandLine gives it.
struct EditorArguments {
    bool verbose = false;
    std::string songPath;
};
EditorArguments ReadEditorArguments(int argc, const char* const* argv);

class EditorShell {
  public:
    EditorShell(EventSource& events, FileDialogs& dialogs, MessageBox& messages, Song& song,
                SoundSlotBank& sound, SurfaceBank& display, InputState& input);

    // Chooses the song before the window exists: the command line when it names a file
    // that opens, else the open dialog. 1: go on (song loaded, or newSongPending set);
    // 0: the program ends (not a song file, or the dialog was cancelled).
    int ChooseSong(const std::string& commandLine);

    // Takes every waiting event into `input`; Escape or the window's close runs
    // CloseEditor. False once the editor has closed.
    bool PumpMessages(InputState& input);
    void CenterCursor(InputState& input);
    // Moves the software cursor by the pointer's motion since the last call.
    void FollowPointer(InputState& input);
    // Stops the sound, shuts the display, and for an editable song offers to save it
    // ('P' held locks it); declining keeps the recovery copy. After a termination signal
    // it only has the recovery copy written, with no dialog. Runs once; later calls do
    // nothing.
    void CloseEditor();
    // Writes an editable song to its file at once (Ctrl+S), the editor staying open; a
    // failure shows the save-failed message. True when written.
    bool SaveNow();
    // A modal message over the editor (an export's failure), as given.
    void ShowMessage(std::string_view text, std::string_view caption) {
        messages_.Show(text, caption);
    }
    // An English text in the user's language.
    std::string Translated(std::string_view english) const { return messages_.Translated(english); }

    // Told of saves and of a close without saving (the recovery copy follows them).
    void SetSaveObserver(SaveObserver* observer) { saveObserver_ = observer; }
    // Asked at every PumpMessages and in CloseEditor; true once the program is told to
    // end (SIGTERM, SIGHUP): the editor closes without a dialog.
    void SetTerminationCheck(std::function<bool()> check) { terminationCheck_ = std::move(check); }

    // Makes a chosen MIDI file into a new song beside it; none: every file is judged as
    // a song.
    void SetMidiImport(MidiImportPort* import) { midiImport_ = import; }

    // MIDI keyboards' note-ons join the input at every PumpMessages; none: no MIDI.
    void SetMidiInput(MidiInput* midi) { midi_ = midi; }

    // Called first in CloseEditor: playback must end before the song is saved and freed.
    void SetStopPlayback(std::function<void()> stopPlayback) {
        stopPlayback_ = std::move(stopPlayback);
    }
    // Called at the end of CloseEditor, where the window goes away.
    void SetDestroyWindow(std::function<void()> destroyWindow) {
        destroyWindow_ = std::move(destroyWindow);
    }

    const std::string& SongPath() const { return songPath_; }
    bool& NewSongPending() { return newSongPending_; }
    bool Closed() const { return closed_; }

  private:
    bool LoadChosenSong();
    // Makes the chosen MIDI file into a new song beside it and chooses that instead.
    bool ImportChosenMidi();
    bool Terminated() const;

    EventSource& events_;
    FileDialogs& dialogs_;
    MessageBox& messages_;
    Song& song_;
    SoundSlotBank& sound_;
    SurfaceBank& display_;
    InputState& input_;
    std::function<void()> destroyWindow_;
    std::function<void()> stopPlayback_;
    SaveObserver* saveObserver_ = nullptr;
    MidiInput* midi_ = nullptr;
    MidiImportPort* midiImport_ = nullptr;
    std::function<bool()> terminationCheck_;
    std::string songPath_;
    bool newSongPending_ = false;
    bool closed_ = false;
};
