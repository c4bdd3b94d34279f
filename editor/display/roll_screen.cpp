// Drawing of the piano-roll screen.
#include "editor/display/roll_screen.h"

#include <algorithm>

#include "editor/display/picture_sheets.h"
#include "editor/display/pixel_text.h"
#include "editor/display/sheet_cells.h"
#include "editor/display/sign.h"
#include "editor/display/splash.h"

namespace {

// Signed column of a step on the current page (0 = first grid column), in 64 bits so
// that no value read from a file can overflow it.
std::int64_t ColumnOf(std::int64_t step, std::uint32_t scroll) {
    // With scroll 96, step 100 gives column 4 and step 90 gives column -6.
    return step - static_cast<std::int64_t>(scroll);
}

// Steps of the track that are shown: those below musicSize, and never past the array.
std::uint64_t ShownSteps(std::span<const StepWord> track, std::uint32_t musicSize) {
    // A musicSize of 1000 over a track of 500 words shows 500 steps.
    return std::min<std::uint64_t>(musicSize, track.size());
}

bool IsNoteIcon(std::int32_t icon) {
    return icon >= 0 && icon < kNoteIconCount;
}

// Callers check IsNoteIcon first; the icon is used as an index without any check here.
const Cell& IconCell(std::int32_t icon) {
    return kNoteIconCells[static_cast<std::size_t>(icon)];
}

// Calls draw(column, word) for every shown column of the page.
template <typename Draw>
void ForEachShownColumn(std::span<const StepWord> track, std::uint32_t musicSize,
                        std::uint32_t scroll, Draw draw) {
    const std::uint64_t shown = ShownSteps(track, musicSize);
    // Steps rise with the column, so the first step that is not shown ends the walk. Adding in 64
    // bits keeps scroll + i from wrapping near the top of the 32-bit range.
    for (int i = 0; i < kVisibleColumns; ++i) {
        const std::uint64_t step =
            static_cast<std::uint64_t>(scroll) + static_cast<std::uint64_t>(i);
        if (step >= shown) break;
        draw(i, step, track[step]);
    }
}

// 6 px up for the step being played.
int LiftOf(std::uint64_t step, const PlayCursor& cursor, std::int32_t playing) {
    // Only while playing == 1, and only for a non-negative cursor position, so a negative position
    // never matches a step.
    return (playing == 1 && cursor.position >= 0 &&
            step == static_cast<std::uint64_t>(cursor.position))
               ? -6
               : 0;
}

}  // namespace

void DrawSelection(SurfaceBank& bank, std::uint32_t scroll, const Clipboard& clipboard) {
    // The selection may have been made in either direction, so it starts at the lower end and runs
    // for count steps.
    const std::uint32_t first = std::min(clipboard.start, clipboard.end);
    // Cells are drawn for 8 < x < 632, i.e. columns -2..48 of the page; only that part
    // of the range is walked, so a huge count costs nothing.
    const std::int64_t firstColumn = ColumnOf(first, scroll);
    // A count of 0 makes lastColumn smaller than firstColumn, so nothing is drawn.
    const std::int64_t lastColumn = firstColumn + static_cast<std::int64_t>(clipboard.count) - 1;
    // Example: scroll 96, start 90 and count 100 give columns -6..93, clamped to
    // -2..kVisibleColumns.
    const std::int64_t from = std::max<std::int64_t>(firstColumn, -2);
    const std::int64_t to = std::min<std::int64_t>(lastColumn, kVisibleColumns);
    for (std::int64_t c = from; c <= to; ++c) {
        // After clamping, c lies between -2 and kVisibleColumns, so it fits in an int.
        bank.BlitToBack(ColumnX(static_cast<int>(c)), kRulerTop, kSelectionCell, kSurfaceCursor);
    }
}

void DrawBarNumbers(SurfaceBank& bank, std::uint32_t scroll) {
    // Bars are numbered from 1, and the division truncates, so a scroll in the middle of a bar
    // shows the bar it falls in.
    const auto firstBar = static_cast<std::int32_t>(scroll / kStepsPerBar);
    for (int b = 0; b < 3; ++b) {
        // Three bar numbers are drawn, at fixed positions from kBarNumberX.
        DrawNumber(bank, firstBar + 1 + b, kBarNumberX[static_cast<std::size_t>(b)], kBarNumberY);
    }
}

void DrawLoopMarkers(SurfaceBank& bank, const SongHeader& header, std::uint32_t scroll) {
    const struct {
        std::uint32_t value;
        const Cell& cell;
    } markers[] = {
        {header.musicSize, kEndOfSongMarkerCell},
        {header.loopStart, kLoopStartMarkerCell},
        {header.loopEnd, kLoopEndMarkerCell},
    };
    for (const auto& m : markers) {
        // Shown when value - 48 < scroll <= value: the marker's column is 0..47.
        const std::int64_t column = ColumnOf(m.value, scroll);
        if (column >= 0 && column < kVisibleColumns) {
            bank.BlitToBack(ColumnX(static_cast<int>(column)), kRulerTop, m.cell, kSurfaceCursor);
        }
    }
}

// DrawPlayMarker draws whatever cell markerRect holds; this compile-time check ties a default
// PlayMarker's rectangle to kPlayMarkerCell.
static_assert(Cell{PlayMarker{}.markerRect[0], PlayMarker{}.markerRect[1],
                   PlayMarker{}.markerRect[2], PlayMarker{}.markerRect[3]} == kPlayMarkerCell,
              "a new PlayMarker starts on the cursor sheet's play-marker cell");

void DrawPlayMarker(SurfaceBank& bank, PlayMarker& marker, std::int32_t position,
                    std::uint32_t scroll) {
    // Example: position 100 with scroll 96 gives 12 x 4 + 36 = 84. The test below accepts columns
    // 0 (x 36) through 48 (x 612); column -1 (x 24) and column 49 (x 624) fall outside it.
    const std::int64_t x = 12 * ColumnOf(position, scroll) + 36;
    // The marker's position is stored even when it is not drawn.
    marker.markerX = static_cast<std::int32_t>(x);
    marker.markerY = 288;
    if (x > 30 && x < 624) {
        const Cell cell{marker.markerRect[0], marker.markerRect[1], marker.markerRect[2],
                        marker.markerRect[3]};
        // The picture is drawn 8 px right of and 16 px below the stored position.
        bank.BlitToBack(marker.markerX + 8, marker.markerY + 16, cell, kSurfaceCursor);
    }
}

void DrawTrackNotes(SurfaceBank& bank, std::span<const StepWord> track, std::uint32_t musicSize,
                    std::uint32_t scroll, std::int32_t icon, const PlayCursor& cursor,
                    std::int32_t playing) {
    if (!IsNoteIcon(icon)) return;  // an icon number from a file beyond the sheet has no picture
    const Cell& cell = IconCell(icon);
    ForEachShownColumn(track, musicSize, scroll, [&](int i, std::uint64_t step, StepWord w) {
        const int lift = LiftOf(step, cursor, playing);
        for (int j = 0; j < kKeysPerTrack; ++j) {
            // Bit j of the step word turns on key j, drawn on that key's row and raised by lift
            // for the step being played.
            if ((w >> j) & 1u) bank.BlitToBack(IconX(i), KeyRowTop(j) + lift, cell, kSurfaceNote);
        }
    });
}

void DrawDrumNotes(SurfaceBank& bank, std::span<const StepWord> track, std::uint32_t musicSize,
                   std::uint32_t scroll, const PlayCursor& cursor, std::int32_t playing) {
    ForEachShownColumn(track, musicSize, scroll, [&](int i, std::uint64_t step, StepWord w) {
        const int lift = LiftOf(step, cursor, playing);
        for (int j = 0; j < kKeysPerTrack; ++j) {
            // Only keys whose bit is set and that have a drum picture are drawn; DrumPictureOfKey
            // returns a negative number for the others.
            if (!((w >> j) & 1u)) continue;
            const int picture = DrumPictureOfKey(j);
            if (picture < 0) continue;
            bank.BlitToBack(IconX(i), KeyRowTop(j) + lift, DrumPictureCell(picture), kSurfaceDrams);
        }
    });
}

// On the drum track the piano keys mean nothing: the keyboard column names the drum of
// each pair of rows instead (the lower row plays it loud, the upper one soft).
struct DrumName {
    int pair;  // rows 2 x pair and 2 x pair + 1
    const char* upper;
    const char* lower;  // "" for a one-line name
};
// Only six pairs have names; the rows of pairs 3 and 7 onwards stay blank on the plate.
constexpr DrumName kDrumNames[] = {
    {0, "kick", ""},    {1, "kick 2", ""},    {2, "snare", ""},
    {4, "open", "hat"}, {5, "closed", "hat"}, {6, "cymbal", ""},
};

void DrawDrumNames(SurfaceBank& bank) {
    // The plate covers the keyboard column across the key rows, so the names replace the drawn
    // keys.
    DrawPlate(bank, Cell{kKeyboardX, kKeyRowsTop, kGridLeft, kKeyRowsBottom});
    const int column = kGridLeft - kKeyboardX;
    for (const DrumName& name : kDrumNames) {
        // Both lines are placed from the top of row 2 x pair + 1: two-line names start 2 px down,
        // one-line names 7 px down.
        const int top = KeyRowTop(2 * name.pair + 1);
        const bool twoLines = *name.lower != '\0';
        const int y = top + (twoLines ? 2 : 7);
        // Each line is centred in the column: a column 40 px wide and a word 24 px wide put the
        // text 8 px in from kKeyboardX.
        DrawPixelText(bank, kKeyboardX + (column - PixelTextWidth(bank, name.upper)) / 2, y,
                      name.upper, TextColour::White);
        if (twoLines) {
            DrawPixelText(bank, kKeyboardX + (column - PixelTextWidth(bank, name.lower)) / 2,
                          y + kTextLineHeight, name.lower, TextColour::White);
        }
    }
}

void DrawPanMarks(SurfaceBank& bank, std::span<const StepWord> track, std::uint32_t musicSize,
                  std::uint32_t scroll, std::int32_t icon) {
    if (!IsNoteIcon(icon)) return;
    const Cell& cell = IconCell(icon);
    ForEachShownColumn(track, musicSize, scroll, [&](int i, std::uint64_t, StepWord w) {
        // The pan byte reads as signed: codes above 127 land below the screen, codes
        // 8..127 above the lane, where they are drawn as long as they fit.
        const int p = static_cast<std::int8_t>(PanOf(w));
        // A pan byte of 0 means no pan mark for that step.
        if (p != 0) bank.BlitToBack(IconX(i), PanRowTop(p), cell, kSurfaceNote);
    });
}

void DrawToggles(SurfaceBank& bank, std::uint8_t options) {
    // The two option bits are independent, so either check mark, both or neither may be drawn.
    if (options & kLoopOption) {
        bank.BlitToBack(kLoopCheckMarkX, kLoopCheckMarkY, kCheckMarkCell, kSurfaceCursor);
    }
    if (options & kLowSpecOption) {
        bank.BlitToBack(kLowSpecCheckMarkX, kLowSpecCheckMarkY, kCheckMarkCell, kSurfaceCursor);
    }
}

void DrawBlockMode(SurfaceBank& bank, std::int32_t mode) {
    // Computed in 64 bits, so any mode value read into the state cannot overflow; mode 2 gives
    // kButtonsX + 2 x kButtonWidth.
    const std::int64_t x = kButtonsX + std::int64_t{kButtonWidth} * mode;
    if (x < 0 || x > kScreenWidth) return;  // a mode that puts the dot off the screen
    bank.BlitToBack(static_cast<int>(x), kBlockModeDotY, kBlockModeDotCell, kSurfaceCursor);
}

void DrawLowerPanel(SurfaceBank& bank, const Song& song, const EditorState& state) {
    const SongHeader& h = song.header;
    const std::int32_t track = state.track;
    // The panel sheet is drawn first, and every later blit of this function draws over it.
    bank.BlitToBack(kPanelX, kPanelY, kPanelCell, kSurfaceSetting);
    bank.BlitToBack(kCheckBoxesX, kCheckBoxesY, kCheckSheetCell, kSurfaceCheck);
    DrawToggles(bank, state.options);
    // The tab underline is drawn only for a track number in range.
    if (track >= 0 && track < kTrackCount) {
        bank.BlitToBack(kTabWidth * track, kTabUnderlineY, kTabUnderlineCell, kSurfaceSetting);
    }
    bank.BlitToBack(kButtonsX, kButtonsY, kButtonSheetCell, kSurfaceButton);
    DrawBlockMode(bank, state.blockMode);

    if (track >= 0 && track < kMelodicTrackCount) {
        const TrackInstrument& ins = h.instruments[track];
        // The icon is skipped when its number lies outside the note sheet.
        if (IsNoteIcon(ins.icon)) {
            bank.BlitToBack(kTrackIconX, kTrackIconY, IconCell(ins.icon), kSurfaceNote);
        }
        // These copy the surfaces that DrawWaveformPreview and DrawEnvelopePreview fill for this
        // track.
        bank.BlitToBack(kWavePreviewX, kWavePreviewY, kWavePreviewCell,
                        kSurfaceWavePreview0 + track);
        bank.BlitToBack(kEnvelopePreviewX, kEnvelopePreviewY, kEnvelopePreviewCell,
                        kSurfaceEnvelopePreview0 + track);
        DrawNumber(bank, ins.volume, kVolumeNumberX, kVolumeNumberY);
        DrawNumber(bank, ins.length, kLengthNumberX, kLengthNumberY);
        DrawNumber(bank, ins.octave, kOctaveNumberX, kOctaveNumberY);
    } else if (track == kPercussionTrack) {
        DrawNumber(bank, h.drumVolume, kVolumeNumberX, kVolumeNumberY);
    }

    DrawNumber(bank, state.playCursor.position, kPositionNumberX, kPositionNumberY);
    if (state.recording) {
        int x = kRecordMarkX;
        // The three letters come from the sign sheet, kSignLetterWidth apart.
        for (const char c : std::string_view("REC")) {
            bank.BlitToBack(x, kRecordMarkY, SignLetterCell(c), kSurfaceSign);
            x += kSignLetterWidth;
        }
    }
    DrawNumber(bank, h.musicSize, kMusicSizeNumberX, kMusicSizeNumberY);
    DrawNumber(bank, h.musicWait, kMusicWaitNumberX, kMusicWaitNumberY);
}

void DrawRollScreen(SurfaceBank& bank, const Song& song, EditorState& state) {
    // In low-spec mode while playing, only the title picture and the lower panel are drawn; the
    // grid, markers and notes are skipped.
    if ((state.options & kLowSpecOption) && state.playing == 1) {
        DrawTitlePicture(bank);
        DrawLowerPanel(bank, song, state);
        return;
    }
    const std::uint32_t scroll = state.scroll;
    // The background is drawn first because every later blit draws over it.
    bank.BlitToBack(0, 0, kBackgroundCell, kSurfaceBackground);
    DrawSelection(bank, scroll, state.clipboard);
    DrawBarNumbers(bank, scroll);
    DrawLoopMarkers(bank, song.header, scroll);
    // This also writes the marker's position into state.playMarker, which is why the state is
    // taken by non-const reference.
    DrawPlayMarker(bank, state.playMarker, state.playCursor.position, scroll);

    const std::int32_t track = state.track;
    const std::uint32_t musicSize = song.header.musicSize;
    if (track >= 0 && track < kMelodicTrackCount) {
        const std::span<const StepWord> words = song.tracks[static_cast<std::size_t>(track)];
        const std::int32_t icon = song.header.instruments[track].icon;
        DrawTrackNotes(bank, words, musicSize, scroll, icon, state.playCursor, state.playing);
        DrawPanMarks(bank, words, musicSize, scroll, icon);
    } else if (track == kPercussionTrack) {
        const std::span<const StepWord> words = song.tracks[kPercussionTrack];
        DrawDrumNames(bank);
        DrawDrumNotes(bank, words, musicSize, scroll, state.playCursor, state.playing);
        DrawPanMarks(bank, words, musicSize, scroll, kPercussionPanIcon);
    }
    // The lower panel is drawn last, on top of the grid.
    DrawLowerPanel(bank, song, state);
}
