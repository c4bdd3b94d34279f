// Notes from the keyboard on the piano roll: the two rows of note keys and MIDI
// keyboards enter notes step by step while stopped and record them while playing;
// Backspace and Delete clear steps; Ctrl+R toggles recording; Ctrl+C, Ctrl+X and
// Ctrl+V copy, cut and paste a range between tracks and, as text on the desktop's
// clipboard, between windows and songs.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/interaction/editor_context.h"
#include "editor/state/editor_state.h"
#include "sound/editor_playback.h"

inline constexpr std::string_view kOutOfRangeSign = "OUT OF RANGE";
inline constexpr std::string_view kMelodicOnDrumsSign = "NOT FOR TRACK P";
inline constexpr std::string_view kDrumsOnMelodicSign = "ONLY FOR TRACK P";
inline constexpr std::string_view kRecordOnSign = "RECORD ON";
inline constexpr std::string_view kRecordOffSign = "RECORD OFF";

// A MIDI velocity from this on plays a drum loud, below it soft (the MIDI export writes
// loud drums at 112 and soft ones at 80).
constexpr std::uint8_t kLoudDrumVelocity = 96;

// The row (0..23) of `track` a MIDI note plays, as the MIDI export maps them back:
// melodic tracks by their octave, Track P by its drums and the velocity. -1: none.
int RowOfMidiNote(const SongHeader& header, int track, std::uint8_t note, std::uint8_t velocity);

// The step nearest in time to a press at `pressNs`: the step sounding, or the next one
// when the press came in its second half; one before it when the press came more than
// half a step before it began. Never further than a neighbour.
std::int32_t NearestStep(const EditorPlayback::SoundingStep& step, std::int64_t pressNs,
                         const SongHeader& header, bool loop);

// The roll frame's part: this frame's note presses and the commands above. Nothing on
// a locked song but the copy.
void RunNoteEntry(EditorContext& context, EditorState& state);
