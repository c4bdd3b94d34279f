// The small waveform and envelope pictures of the melodic tracks, shown in the lower
// panel of the piano-roll screen and redrawn whenever the voices are rebuilt.
#pragma once

#include <cstdint>

#include "editor/display/surface_bank.h"
#include "song/song.h"

// Redraws surface 30 + track (128x50): the waveform at half width and a quarter height.
void DrawWaveformPreview(SurfaceBank& bank, int track, const std::int8_t* waveform);

// Redraws surface 40 + track (64x20): the envelope at an eighth of its height.
void DrawEnvelopePreview(SurfaceBank& bank, int track, const std::int8_t* envelope);

// Both previews of melodic track 0..2 from the song; the voice rebuild's redraw hook.
void RedrawPreviews(SurfaceBank& bank, const Song& song, int track);
