// Preview surfaces of the melodic tracks.
#include "editor/display/previews.h"

#include "editor/display/sheet_cells.h"

namespace {

bool IsMelodicTrack(int track) {
    // Only tracks 0..kMelodicTrackCount-1 have preview surfaces; percussion and out-of-range
    // numbers are ignored.
    return track >= 0 && track < kMelodicTrackCount;
}

}  // namespace

void DrawWaveformPreview(SurfaceBank& bank, int track, const std::int8_t* waveform) {
    if (!IsMelodicTrack(track)) return;
    const int target = kSurfaceWavePreview0 + track;
    // Filling the surface first removes the dots of the previous picture before the new ones are
    // drawn.
    bank.FillSurface(target);
    for (int i = 0; i < 256; ++i) {
        // Dots that do not fit (x 127, values below -95) are left out by the copy.
        const int y = (100 - waveform[i]) / 4;
        // Two consecutive samples share each of the 128 columns.
        bank.BlitSurfaceToSurface(i / 2, y, kDotCell, kSurfaceDot, target);
    }
}

void DrawEnvelopePreview(SurfaceBank& bank, int track, const std::int8_t* envelope) {
    if (!IsMelodicTrack(track)) return;
    const int target = kSurfaceEnvelopePreview0 + track;
    bank.FillSurface(target);
    for (int i = 0; i < 64; ++i) {
        // 127 gives 1 / 8 = 0, 120 gives 1, 0 gives 16, and -23 gives 151 / 8 = 18; from -24 on
        // (row 19) the dot does not fit in the 20-row surface.
        const int y = (128 - envelope[i]) / 8;
        bank.BlitSurfaceToSurface(i, y, kDotCell, kSurfaceDot, target);
    }
}

void RedrawPreviews(SurfaceBank& bank, const Song& song, int track) {
    if (!IsMelodicTrack(track)) return;
    // Both pictures come from the track's instrument in the song header.
    const TrackInstrument& ins = song.header.instruments[track];
    DrawWaveformPreview(bank, track, ins.waveform);
    DrawEnvelopePreview(bank, track, ins.envelope);
}
