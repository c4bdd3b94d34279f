// Start-up, message pump, software cursor and shutdown of the editor.
#include "editor/shell/editor_shell.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/readable_file.h"
#include "editor/shell/input_update.h"
#include "song/song_file.h"

EditorArguments ReadEditorArguments(int argc, const char* const* argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--verbose") {
        return EditorArguments{true, JoinCommandLine(argc - 1, argv + 1)};
    }
    return EditorArguments{false, JoinCommandLine(argc, argv)};
}

EditorShell::EditorShell(EventSource& events, FileDialogs& dialogs, MessageBox& messages,
                         Song& song, SoundSlotBank& sound, SurfaceBank& display, InputState& input)
    : events_(events),
      dialogs_(dialogs),
      messages_(messages),
      song_(song),
      sound_(sound),
      display_(display),
      input_(input) {}

bool EditorShell::ImportChosenMidi() {
    std::vector<std::string> report;
    std::string problem;
    const std::optional<Song> imported = midiImport_->Import(songPath_, report, problem);
    if (!imported) {
        const std::string name = FileNameOf(songPath_);
        messages_.Show(std::string(kMidiRefusedText) + "\n" + name + ": " + problem + ".",
                       kInvalidSongCaption);
        return false;
    }
    const std::string songPath = midiImport_->FreeSongPathBeside(songPath_);
    if (std::string why; SaveSong(*imported, songPath, &why) != 1) {
        messages_.Show(songPath + " could not be written: " + why + ".", kSaveFailedCaption);
        return false;
    }
    std::fprintf(stderr, "editor: %s made into %s\n", songPath_.c_str(), songPath.c_str());
    for (const std::string& line : report) std::fprintf(stderr, "  %s\n", line.c_str());
    songPath_ = songPath;
    return true;
}

bool EditorShell::LoadChosenSong() {
    // A MIDI file opens as a new song beside it, which is then opened like any other.
    if (midiImport_ != nullptr && midiImport_->IsMidiPath(songPath_) && !ImportChosenMidi())
        return false;
    const SongCheck check = CheckSongFile(songPath_);
    if (check == SongCheck::NotASong)
        ShowTranslated(messages_, kInvalidSongText, kInvalidSongCaption);
    if (check != SongCheck::Song) return false;
    // A song whose header cannot be held in memory would leave the editor with no
    // tracks at all: refuse it like any other file that is not a song.
    if (LoadSong(song_, songPath_) == 0) {
        ShowTranslated(messages_, kInvalidSongText, kInvalidSongCaption);
        return false;
    }
    return true;
}

int EditorShell::ChooseSong(const std::string& commandLine) {
    if (OpensForReading(commandLine)) {
        songPath_ = commandLine;
        return LoadChosenSong() ? 1 : 0;
    }
    songPath_.clear();
    const int result = dialogs_.OpenSongDialog(songPath_, kOpenDialogTitle, true);
    events_.DiscardPendingInput();
    switch (result) {
        case kDialogReadable:
            return LoadChosenSong() ? 1 : 0;
        case kDialogNewFile:
            newSongPending_ = true;
            return 1;
        default:
            return 0;
    }
}

bool EditorShell::PumpMessages(InputState& input) {
    if (closed_) return false;
    if (Terminated()) {
        CloseEditor();
        return false;
    }
    // Escape or the close came after presses that have had their frames now.
    if (input.closeRequested) {
        CloseEditor();
        return false;
    }
    InputEvent event{};
    while (events_.PollEvent(event)) {
        if (RecordInputEvent(input, event) == EventEffect::Close) {
            CloseEditor();
            return false;
        }
    }
    MidiNoteOn midi;
    while (midi_ != nullptr && midi_->PollNoteOn(midi)) {
        NotePress note;
        note.midi = true;
        note.key = midi.note;
        note.velocity = midi.velocity;
        note.pressNs = midi.arrivalNs;
        RecordNotePress(input, note);
    }
    return true;
}

void EditorShell::CenterCursor(InputState& input) {
    input.lastPointerX = kCursorStartX;
    input.lastPointerY = kCursorStartY;
    events_.MovePointer(kCursorStartX, kCursorStartY);
    input.cursorX = kCursorStartX;
    input.cursorY = kCursorStartY;
}

void EditorShell::FollowPointer(InputState& input) {
    int x = 0;
    int y = 0;
    events_.PointerPosition(x, y);
    input.cursorX += x - input.lastPointerX;
    input.cursorY += y - input.lastPointerY;
    input.lastPointerX = x;
    input.lastPointerY = y;
}

bool EditorShell::Terminated() const {
    return terminationCheck_ && terminationCheck_();
}

void EditorShell::CloseEditor() {
    if (closed_) return;
    closed_ = true;
    if (stopPlayback_) stopPlayback_();
    sound_.StopAllSlots();
    display_.ShutdownDisplay();
    if (song_.Editable() && Terminated()) {
        // A session that ends kills us seconds later: the work goes to the recovery copy,
        // kept for the next start, and no dialog waits for an answer.
        if (saveObserver_) saveObserver_->Terminating();
    } else if (song_.Editable()) {
        // The dialog may wait long: the unsaved work goes to the recovery copy first.
        if (saveObserver_) saveObserver_->BeforeSavePrompt();
        for (;;) {
            // A termination while the dialogs were up ends them (FileDialogs) and the loop.
            const int result = Terminated() ? kDialogCancelled
                                            : dialogs_.SaveSongDialog(songPath_, kSaveDialogTitle);
            // What reached the window while the dialog had the keyboard was meant for it.
            events_.DiscardPendingInput();
            // The lock goes by the key state the window saw before the dialog opened.
            if ((input_.keysHeld & kKeyP) != 0)
                song_.header.flags &= static_cast<std::uint8_t>(~kEditableFlag);
            if (result != kDialogReadable && result != kDialogNewFile) {
                if (saveObserver_) saveObserver_->SaveDeclined();
                break;
            }
            ResizeTracks(song_);
            if (SaveSong(song_, songPath_) == 1) {
                if (saveObserver_) saveObserver_->SongSaved();
                break;
            }
            // Not written: say so and let the user pick another place (or cancel).
            ShowTranslated(messages_, kSaveFailedText, kSaveFailedCaption);
        }
    }
    if (destroyWindow_) destroyWindow_();
}

bool EditorShell::SaveNow() {
    if (closed_ || !song_.Editable()) return false;
    if (SaveSong(song_, songPath_) == 1) {
        if (saveObserver_) saveObserver_->SongSaved();
        return true;
    }
    ShowTranslated(messages_, kSaveFailedText, kSaveFailedCaption);
    return false;
}
