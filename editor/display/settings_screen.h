// The track settings screen: large waveform and envelope, icon picker, field
// highlight and numbers over the lower panel.
#pragma once

#include <array>
#include <cstdint>

#include "editor/display/sheet_cells.h"
#include "editor/display/surface_bank.h"
#include "editor/state/editor_state.h"
#include "song/song.h"

// The whole settings screen on the back page; advances the highlight animation.
void DrawSettingsScreen(SurfaceBank& bank, const Song& song, EditorState& state);

// Advances the highlight (a picture lasts five calls, eight pictures a cycle) and
// draws it at the field's place.
void DrawFieldHighlight(SurfaceBank& bank, std::int32_t field, std::int32_t& frame,
                        std::int32_t& tick);

// 256 dots in the waveform box, value v of sample i at (64 + 2i, 154 - v).
void DrawWaveformLarge(SurfaceBank& bank, const std::int8_t* waveform);

// 64 dots in the envelope box, value v of point i at (320 + 4i, 398 - v).
void DrawEnvelopeLarge(SurfaceBank& bank, const std::int8_t* envelope);
