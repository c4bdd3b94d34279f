// The track settings screen: large waveform and envelope, icon picker, field
// highlight and numbers over the lower panel.
#pragma once

#include <array>
#include <cstdint>

#include "editor/display/surface_bank.h"
#include "editor/state/editor_state.h"
#include "song/song.h"

constexpr int kSettingsFieldCount = 5;
// Highlight of settings field f at (x, 406 + y); its number stands 8 px to the right.
// The same table gives the 48x16 boxes that pick a field.
constexpr std::array<int, kSettingsFieldCount> kSettingsFieldX{56, 56, 56, 392, 392};
constexpr std::array<int, kSettingsFieldCount> kSettingsFieldY{17, 35, 53, 35, 53};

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
