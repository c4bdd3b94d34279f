// The program-wide records RunEditor works on, handed over by the editor's start-up.
#pragma once

#include "editor/display/screen_language.h"

class Clock;
class DesktopClipboard;
class EditorPlayback;
class EditorShell;
class SoundSlotBank;
class SurfaceBank;
class UndoRecorder;
class RecoverySchedule;
class LoopExportPort;
struct InputState;
struct Song;

struct EditorContext {
    Song& song;
    SoundSlotBank& sound;
    SurfaceBank& display;
    InputState& input;
    EditorShell& shell;  // message pump, software cursor, CloseEditor
    Clock& clock;        // the millisecond tick count
    bool& newSongPending;
    EditorPlayback& playback;      // the audio stream's steps; play, stop and rewind go through it
    UndoRecorder* undo = nullptr;  // the song's undo history; none: no undo
    RecoverySchedule* recovery = nullptr;   // writes recovery copies; none: no copies
    LoopExportPort* exporter = nullptr;     // writes the loop WAV (Ctrl+E); none: no export
    DesktopClipboard* clipboard = nullptr;  // Ctrl+C/X/V reach other windows; none: this one only
    ScreenLanguage language{};  // of the signs, the help page and the tips, chosen at start
};
