// Turns what the frame handlers do to the song into undo steps: a step is one gesture
// (press to release), or one run of key presses on a settings field, which ends when
// another field is picked, the screen changes, or a second passes without a change.
// On the roll, a run of note keys (and Backspace, Delete) is one step in the same way,
// a recording pass from its start to its stop is one step, and so is each paste or cut
// made with the keyboard.
#pragma once

#include <cstdint>

#include "editor/history/song_difference.h"
#include "editor/history/undo_history.h"
#include "song/song.h"

// What the roll's keys do to the song in a frame.
enum class KeyEdit : std::uint8_t { None, Notes, Paste, Cut };

// What the recorder needs to know of a frame, read before its handlers run.
struct UndoFrame {
    std::int32_t screenMode = 0;  // 0 piano roll, 1 settings
    std::int32_t track = 0;       // the track the handlers work on
    std::int32_t blockMode = 0;   // 0 select, 1 paste, 2 clear
    std::int32_t settingsField = 0;
    bool mousePressed = false;        // a button went down since the last frame
    bool mouseHeld = false;           // a button is down
    bool settingKeys = false;         // Up or Down acts this frame
    KeyEdit keyEdit = KeyEdit::None;  // note keys, Backspace, Delete, Ctrl+V or Ctrl+X act
    bool recording = false;           // recording, and the song plays
    std::uint32_t nowMs = 0;
};

constexpr std::uint32_t kKeyRunPauseMs = 1000;

class UndoRecorder {
  public:
    // The song as it is now is the state nothing can be undone past; the history empties.
    void Start(const Song& song);
    bool Started() const { return started_; }

    // Around each frame's handlers.
    void BeforeHandlers(const Song& song, const UndoFrame& frame);
    void AfterHandlers(const Song& song);
    // Closes the open step, if any, into the history.
    void EndStep(const Song& song);
    // A change a key command makes between frames (a preset, a pasted instrument): the
    // open step is closed first, and the change becomes a step of its own.
    template <typename Change>
    void RecordCommand(Song& song, UndoKind kind, Change change) {
        if (!started_) Start(song);
        EndStep(song);
        change(song);
        PushChange(song, kind);
    }

    struct Result {
        UndoKind kind = UndoKind::Change;
        DifferenceSummary summary;
    };
    // Undoes or redoes one step (closing the open one first). False when there is none.
    // Track arrays are grown where needed and never cut.
    bool Undo(Song& song, Result& result);
    bool Redo(Song& song, Result& result);

    // Grows with every change the handlers make and with every undo and redo.
    std::uint64_t ChangeCount() const { return changes_; }
    std::uint32_t LastChangeMs() const { return lastChangeMs_; }
    const UndoHistory& History() const { return history_; }

  private:
    enum class Gesture : std::uint8_t { None, Mouse, Keys, NoteKeys, Recording, Block };
    bool GestureEnds(const UndoFrame& frame) const;
    void Begin(Gesture gesture, UndoKind kind);
    void PushChange(const Song& song, UndoKind kind);
    UndoKind KindOf(const DifferenceBytes& difference) const;
    bool Step(Song& song, DifferenceDirection direction, Result& result);

    bool started_ = false;
    Song baseline_;            // the song's saved form at the end of the last step
    SongHeader lastHeader_{};  // the header after the previous frame
    UndoHistory history_;
    UndoFrame frame_;
    Gesture gesture_ = Gesture::None;
    std::int32_t stepScreen_ = 0;
    std::int32_t stepField_ = 0;
    std::int32_t stepBlockMode_ = 0;
    std::int32_t stepTrack_ = 0;
    UndoKind stepKind_ = UndoKind::Note;  // the kind of a keyboard step on the roll
    std::uint32_t lastChangeMs_ = 0;
    std::uint64_t changes_ = 0;
};
