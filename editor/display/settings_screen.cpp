// Drawing of the track settings screen.
#include "editor/display/settings_screen.h"

#include "editor/display/picture_sheets.h"
#include "editor/display/sheet_cells.h"

namespace {

// Frames, labels and the icon picker, drawn after the dots so they lie over them.
void DrawSettingsFrames(SurfaceBank& bank) {
    bank.BlitToBack(kWaveformLabelX, kWaveformLabelY, kWaveformLabelCell, kSurfaceMsg);
    // Each box is drawn as horizontal edges from a kSurfaceLev line cell and vertical edges from a
    // kSurfacePer one, with dotted lines through the wave box's centre.
    bank.BlitToBack(kWaveBoxLeft, kWaveBoxTop, kSolidLine512Cell, kSurfaceLev);
    bank.BlitToBack(kWaveBoxLeft, kWaveBoxTop, kSolidLine200Cell, kSurfacePer);
    bank.BlitToBack(kWaveBoxLeft, kWaveBoxBottom, kSolidLine512Cell, kSurfaceLev);
    bank.BlitToBack(kWaveBoxRight, kWaveBoxTop, kSolidLine200Cell, kSurfacePer);
    bank.BlitToBack(kWaveBoxLeft, kWaveCentreY, kDottedLine512Cell, kSurfaceLev);
    bank.BlitToBack(kWaveCentreX, kWaveBoxTop, kDottedLine200Cell, kSurfacePer);
    bank.BlitToBack(kEnvelopeLabelX, kEnvelopeLabelY, kEnvelopeLabelCell, kSurfaceMsg);
    bank.BlitToBack(kEnvelopeBoxLeft, kEnvelopeBoxTop, kSolidLine256Cell, kSurfaceLev);
    bank.BlitToBack(kEnvelopeBoxLeft, kEnvelopeBoxTop, kSolidLine128Cell, kSurfacePer);
    bank.BlitToBack(kEnvelopeBoxLeft, kEnvelopeBoxBottom, kSolidLine256Cell, kSurfaceLev);
    bank.BlitToBack(kEnvelopeBoxRight, kEnvelopeBoxTop, kSolidLine128Cell, kSurfacePer);
    bank.BlitToBack(kIconLabelX, kIconLabelY, kIconLabelCell, kSurfaceMsg);
    bank.BlitToBack(kIconPickerX, kIconPickerY, kNoteSheetCell, kSurfaceNote);
}

}  // namespace

void DrawFieldHighlight(SurfaceBank& bank, std::int32_t field, std::int32_t& frame,
                        std::int32_t& tick) {
    // tick counts the calls; on every fifth call it passes 4, resets to 0 and advances frame,
    // which wraps to 0 after kHighlightFrameCount - 1. The animation advances even when the checks
    // below draw nothing.
    tick = tick + 1;
    if (tick > 4) {
        tick = 0;
        frame = frame + 1;
        if (frame > kHighlightFrameCount - 1) frame = 0;
    }
    // Out-of-range values (never made by the handlers) draw nothing rather than
    // index past the tables.
    if (field < 0 || field >= kSettingsFieldCount) return;
    if (frame < 0 || frame >= kHighlightFrameCount) return;
    const auto f = static_cast<std::size_t>(field);
    bank.BlitToBack(kSettingsFieldX[f], kPanelY + kSettingsFieldY[f], HighlightFrameCell(frame),
                    kSurfaceCursor);
}

void DrawWaveformLarge(SurfaceBank& bank, const std::int8_t* waveform) {
    // The caller must supply 256 samples. Each dot lies kWaveSampleWidth further right, and y =
    // centre - sample, so positive samples rise above kWaveCentreY.
    for (int i = 0; i < 256; ++i) {
        bank.BlitToBack(kWaveBoxLeft + kWaveSampleWidth * i, kWaveCentreY - waveform[i], kDotCell,
                        kSurfaceDot);
    }
}

void DrawEnvelopeLarge(SurfaceBank& bank, const std::int8_t* envelope) {
    // The caller must supply 64 points, measured upward from the box's bottom edge.
    for (int i = 0; i < 64; ++i) {
        bank.BlitToBack(kEnvelopeBoxLeft + kEnvelopePointWidth * i,
                        kEnvelopeBoxBottom - envelope[i], kDotCell, kSurfaceDot);
    }
}

void DrawSettingsScreen(SurfaceBank& bank, const Song& song, EditorState& state) {
    const SongHeader& h = song.header;
    const std::int32_t track = state.track;
    // The panel goes down first, because everything after it is drawn over it.
    bank.BlitToBack(kPanelX, kPanelY, kPanelCell, kSurfaceSetting);
    if (track >= 0 && track < kTrackCount) {
        bank.BlitToBack(kTabWidth * track, kTabUnderlineY, kTabUnderlineCell, kSurfaceSetting);
    }
    bank.BlitToBack(kOkButtonX, kOkButtonY, kOkSheetCell, kSurfaceOk);

    // This call advances the highlight animation through state, which is why the screen takes a
    // non-const EditorState.
    DrawFieldHighlight(bank, state.settingsField, state.highlightFrame, state.highlightTick);

    if (track >= 0 && track < kMelodicTrackCount) {
        const TrackInstrument& ins = h.instruments[track];
        // The icon is drawn only if it has an entry in kNoteIconCells.
        if (ins.icon < kNoteIconCount) {
            bank.BlitToBack(kTrackIconX, kTrackIconY, kNoteIconCells[ins.icon], kSurfaceNote);
        }
        DrawWaveformLarge(bank, ins.waveform);
        DrawEnvelopeLarge(bank, ins.envelope);
        DrawNumber(bank, ins.volume, kVolumeNumberX, kVolumeNumberY);
        DrawNumber(bank, ins.length, kLengthNumberX, kLengthNumberY);
        DrawNumber(bank, ins.octave, kOctaveNumberX, kOctaveNumberY);
    } else if (track == kPercussionTrack) {
        DrawNumber(bank, h.drumVolume, kVolumeNumberX, kVolumeNumberY);
    }

    DrawNumber(bank, h.musicSize, kMusicSizeNumberX, kMusicSizeNumberY);
    DrawNumber(bank, h.musicWait, kMusicWaitNumberX, kMusicWaitNumberY);

    // The frames are drawn last so they lie over the waveform and envelope dots.
    DrawSettingsFrames(bank);
}
