// The track settings screen: field choice, value steps, note picture, and painting the
// waveform and envelope.
#pragma once

#include <cstdint>

#include "editor/display/sheet_cells.h"  // SettingsFieldHit: where the fields are drawn
#include "editor/state/input_state.h"
#include "song/song.h"

enum SettingsField : std::int32_t {
    kFieldVolume = 0,
    kFieldLength = 1,
    kFieldOctave = 2,
    kFieldMusicSize = 3,
    kFieldMusicWait = 4,
};

// A left press on a field box selects that field; elsewhere the field stays.
void PickSettingsField(const InputState& input, std::int32_t& settingsField);

// Up and Down step the selected value of the current track; each step is refused at
// its bound, values outside the range are not corrected.
void AdjustSetting(const InputState& input, SongHeader& header, std::int32_t track,
                   std::int32_t settingsField);

// A left press on the icon picker chooses the melodic track's note picture.
void PickIcon(const InputState& input, SongHeader& header, std::int32_t track);

// With the left button held in the waveform or envelope box, every sample between the
// previous and the present cursor x takes the present level. Updates previousX always.
void PaintWaveAndEnvelope(const InputState& input, TrackInstrument& instrument,
                          std::int32_t& previousX);

// True when a left press is on the OK button.
bool OkButtonPressed(const InputState& input);
