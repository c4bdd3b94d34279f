// Piano-roll drawing: which cells land where, at the page borders and past the song.
#include "editor/display/roll_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/display/sheet_cells.h"
#include "tests/support/display/drawing_test_support.h"

namespace {

// Each test gets its own fresh TestSheets, so every back page starts blank. bank() hands the
// drawing functions its SurfaceBank. Blank() returns an empty ExpectedPage so that Copy calls can
// be chained onto it in one expression.
class RollScreenTest : public ::testing::Test {
  protected:
    SurfaceBank& bank() { return sheets_.bank(); }
    ExpectedPage Blank() { return ExpectedPage(); }

    TestSheets sheets_;
};

// A song of `size` steps in every track, its loop the whole song.
Song MakeSong(std::uint32_t size) {
    // The instrument values differ per track so that the panel numbers show which track's
    // instrument was read. The icons come out as 3, 14 and 25, all below 100, so the track icon is
    // drawn.
    Song song;
    song.header.musicSize = size;
    song.header.musicWait = 120;
    song.header.loopStart = 0;
    song.header.loopEnd = size;
    for (int t = 0; t < 3; ++t) {
        TrackInstrument& ins = song.header.instruments[t];
        ins.octave = static_cast<std::uint8_t>(2 + t);
        ins.icon = static_cast<std::uint8_t>(11 * t + 3);
        ins.length = 4000 + t;
        ins.volume = 200 + t;
    }
    song.header.drumVolume = 250;
    // Zero words hold no key bits and no pan code, so an unedited step draws nothing.
    for (auto& track : song.tracks) track.assign(size, 0);
    return song;
}

// ---- Loop, loop-end and end-of-song markers ----

struct MarkerCase {
    const char* name;
    std::uint32_t scroll, musicSize, loopStart, loopEnd;
    // x of each marker that must be drawn, or -1
    int sizeX, startX, endX;
};

class LoopMarkerTest : public RollScreenTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(LoopMarkerTest, MarkersStandAtTheirColumnOrNowhere) {
    const MarkerCase& c = GetParam();
    SongHeader h{};
    h.musicSize = c.musicSize;
    h.loopStart = c.loopStart;
    h.loopEnd = c.loopEnd;
    // Each marker goes at x = 44 + 12 * (value - scroll), y 304, and only when value - scroll is 0
    // to 47. In the first case musicSize 20 gives 44 + 240 = 284, loopStart 4 gives 92 and loopEnd
    // 12 gives 188.
    DrawLoopMarkers(bank(), h, c.scroll);
    ExpectedPage want;
    if (c.sizeX >= 0) want.Copy(bank(), c.sizeX, 304, kEndOfSongMarkerCell, kSurfaceCursor);
    if (c.startX >= 0) want.Copy(bank(), c.startX, 304, kLoopStartMarkerCell, kSurfaceCursor);
    if (c.endX >= 0) want.Copy(bank(), c.endX, 304, kLoopEndMarkerCell, kSurfaceCursor);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// The cases cover column 48 (not drawn), column 47 at 608, values below scroll, and values near
// 2^32. The last case shows that unsigned column arithmetic does not wrap around onto the page.
INSTANTIATE_TEST_SUITE_P(
    Pages, LoopMarkerTest,
    ::testing::Values(MarkerCase{"EndOfSongRightOfStep19", 0, 20, 4, 12, 284, 92, 188},
                      MarkerCase{"LoopEndAtScrollPlus48NotDrawn", 16, 500, 16, 64, -1, 44, -1},
                      MarkerCase{"LoopEndAtScrollPlus47AtX608", 16, 500, 17, 63, -1, 56, 608},
                      MarkerCase{"ValuesOnEarlierPageNotDrawn", 64, 63, 0, 63, -1, -1, -1},
                      MarkerCase{"ValueEqualToScrollAtX44", 64, 64, 64, 64, 44, 44, 44},
                      MarkerCase{"StartAtZeroOnFirstPage", 0, 4096, 0, 4096, -1, 44, -1},
                      MarkerCase{"HugeValuesFromAFileNotDrawn", 4096, 0xFFFFFFFFu, 0x80000000u,
                                 0xFFFFFFF0u, -1, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Play marker ----

struct PlayMarkerCase {
    const char* name;
    std::int32_t position;
    std::uint32_t scroll;
    std::int32_t markerX;  // written whether or not drawn
    bool drawn;
};

class PlayMarkerTest : public RollScreenTest,
                       public ::testing::WithParamInterface<PlayMarkerCase> {};

// markerX = 36 + 12 * (position - scroll) is stored for any position, and markerY is always 288.
// The cell is drawn at markerX + 8 only for columns 0 to 48. For example, position 48 with scroll
// 0 gives 612, drawn at 620; position -1 gives 24 and nothing is drawn.
TEST_P(PlayMarkerTest, DrawnForColumns0To48Only) {
    const PlayMarkerCase& c = GetParam();
    PlayMarker marker;
    DrawPlayMarker(bank(), marker, c.position, c.scroll);
    EXPECT_EQ(marker.markerX, c.markerX);
    EXPECT_EQ(marker.markerY, 288);
    ExpectedPage want;
    if (c.drawn) want.Copy(bank(), c.markerX + 8, 304, kPlayMarkerCell, kSurfaceCursor);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

INSTANTIATE_TEST_SUITE_P(
    Columns, PlayMarkerTest,
    ::testing::Values(PlayMarkerCase{"Column0", 32, 32, 36, true},
                      PlayMarkerCase{"Column48AtX620", 48, 0, 612, true},
                      PlayMarkerCase{"Column49NotDrawn", 49, 0, 624, false},
                      PlayMarkerCase{"BeforeFirstStepNotDrawn", -1, 0, 24, false},
                      PlayMarkerCase{"PreviousPageNotDrawn", 15, 16, 24, false}),
    [](const auto& info) { return std::string(info.param.name); });

// DrawPlayMarker blits whatever rectangle marker.markerRect holds, not a fixed cell. Here position
// 3 gives markerX 72, so the substituted cell lands at 80.
TEST_F(RollScreenTest, PlayMarkerUsesItsMarkerCell) {
    PlayMarker marker;
    const Cell other = kSelectionCell;
    marker.markerRect[0] = other.left;
    marker.markerRect[1] = other.top;
    marker.markerRect[2] = other.right;
    marker.markerRect[3] = other.bottom;
    DrawPlayMarker(bank(), marker, 3, 0);
    EXPECT_TRUE(BackPageIs(bank(), Blank().Copy(bank(), 80, 304, other, kSurfaceCursor)));
}

// ---- Selection ----

struct SelectionCase {
    const char* name;
    std::uint32_t scroll, start, end, count;
    std::vector<int> xs;
};

class SelectionTest : public RollScreenTest, public ::testing::WithParamInterface<SelectionCase> {};

// Cells start from the lower of start and end and cover count steps, at x = 44 + 12 * (step -
// scroll). Columns -2 through 48 are shown. For example, scroll 16, lower end 12 and count 5 give
// columns -4 to 0, of which only -2, -1 and 0 appear, at 20, 32 and 44.
TEST_P(SelectionTest, CellsFromTheLowerEnd) {
    const SelectionCase& c = GetParam();
    Clipboard clip;
    clip.start = c.start;
    clip.end = c.end;
    clip.count = c.count;
    DrawSelection(bank(), c.scroll, clip);
    ExpectedPage want;
    for (int x : c.xs) want.Copy(bank(), x, 304, kSelectionCell, kSurfaceCursor);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SelectionTest,
    ::testing::Values(SelectionCase{"EndBeforeStartDrawsSteps32To39",
                                    16,
                                    40,
                                    32,
                                    8,
                                    {236, 248, 260, 272, 284, 296, 308, 320}},
                      SelectionCase{"TwoStepsLeftOfThePageShow", 16, 12, 15, 5, {20, 32, 44}},
                      SelectionCase{"Column48ShowsColumn49DoesNot", 0, 47, 50, 3, {608, 620}},
                      SelectionCase{"EmptyCountDrawsNothing", 0, 5, 9, 0, {}},
                      SelectionCase{"HugeCountOnlyTheVisiblePart", 32, 0, 0, 0xFFFFFFFFu,
                                    [] {
                                        // With count 0xFFFFFFFF and scroll 32, steps 0 onward
                                        // reach columns -2 to 48, giving 51 cells from x 20 to
                                        // 620. The huge count must neither wrap nor draw past the
                                        // page.
                                        std::vector<int> xs;
                                        for (int x = 20; x < 632; x += 12) xs.push_back(x);
                                        return xs;
                                    }()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Notes ----

TEST_F(RollScreenTest, NotesStopAtMusicSize) {
    // Each word sets keys 0 and 23. Notes sit at y = 292 - 12 * key, so these fill rows 292 and
    // 16, at x = 43 + 12 * column.
    std::vector<StepWord> track(48, (1u << 0) | (1u << 23));
    const int icon = 7;
    DrawTrackNotes(bank(), track, 20, 0, icon, PlayCursor{}, 0);
    ExpectedPage want;
    for (int i = 0; i < 20; ++i) {
        want.Copy(bank(), 43 + 12 * i, 292, NoteIconCell(icon), kSurfaceNote);
        want.Copy(bank(), 43 + 12 * i, 16, NoteIconCell(icon), kSurfaceNote);
    }
    EXPECT_TRUE(BackPageIs(bank(), want));
}

TEST_F(RollScreenTest, NotesNeverReadPastAShortTrackArray) {
    // musicSize claims more steps than the array holds (a resize not yet applied).
    std::vector<StepWord> track(3, 1u << 5);
    // Drawing stops at the smaller of musicSize and the span's size. Key 5 lands at 292 - 60 = 232
    // for the three real steps.
    DrawTrackNotes(bank(), track, 4096, 0, 0, PlayCursor{}, 0);
    ExpectedPage want;
    for (int i = 0; i < 3; ++i) want.Copy(bank(), 43 + 12 * i, 232, NoteIconCell(0), kSurfaceNote);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

TEST_F(RollScreenTest, NotesOfTheSecondPageStartAtColumn0) {
    std::vector<StepWord> track(100, 0);
    track[47] = 1u << 1;  // previous page
    track[48] = 1u << 2;  // column 0
    track[95] = 1u << 3;  // column 47
    track[96] = 1u << 4;  // next page
    // With scroll 48, step 48 is column 0 and step 95 is column 47 at x 607. Steps 47 and 96 fall
    // off the page. Key 2 is drawn at 268 and key 3 at 256.
    DrawTrackNotes(bank(), track, 100, 48, 42, PlayCursor{}, 0);
    ExpectedPage want;
    want.Copy(bank(), 43, 268, NoteIconCell(42), kSurfaceNote);
    want.Copy(bank(), 43 + 12 * 47, 256, NoteIconCell(42), kSurfaceNote);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

struct LiftCase {
    const char* name;
    std::int32_t playing;
    std::int32_t position;
    int liftedColumn;  // -1: none
};

class NoteLiftTest : public RollScreenTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(NoteLiftTest, OnlyThePlayedStepJumpsWhilePlaying) {
    const LiftCase& c = GetParam();
    std::vector<StepWord> track(64, 1u << 10);
    PlayCursor cursor;
    cursor.position = c.position;
    // Key 10 puts every note at 172. With scroll 16, position 21 is column 5, so only that note
    // rises to 166.
    DrawTrackNotes(bank(), track, 64, 16, 0, cursor, c.playing);
    ExpectedPage want;
    for (int i = 0; i < 48; ++i) {
        const int y = 292 - 120 - (i == c.liftedColumn ? 6 : 0);
        want.Copy(bank(), 43 + 12 * i, y, NoteIconCell(0), kSurfaceNote);
    }
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// A note lifts only while playing is nonzero and the position falls on one of the page's columns.
// Position 3 lies before scroll 16, and -1 lies before any step.
INSTANTIATE_TEST_SUITE_P(Playing, NoteLiftTest,
                         ::testing::Values(LiftCase{"PlayingLiftsPosition", 1, 21, 5},
                                           LiftCase{"StoppedNoLift", 0, 21, -1},
                                           LiftCase{"PositionOffPageNoLift", 1, 3, -1},
                                           LiftCase{"BeforeFirstStepNoLift", 1, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RollScreenTest, LiftedTopKeyIsDrawnOverTheBorderAboveTheGrid) {
    // Key 23 lifted sits at y 10, still on the screen: it is drawn there.
    std::vector<StepWord> track(1, 1u << 23);
    PlayCursor cursor;
    cursor.position = 0;
    // 292 - 12 * 23 = 16, lifted by 6 to 10. The note is not clipped to the grid.
    DrawTrackNotes(bank(), track, 1, 0, 0, cursor, 1);
    EXPECT_TRUE(BackPageIs(bank(), Blank().Copy(bank(), 43, 10, NoteIconCell(0), kSurfaceNote)));
}

TEST_F(RollScreenTest, IconBeyondTheSheetDrawsNoNotesOrPans) {
    // Every key bit and pan code 4 are set, so any drawing at all would fail the blank-page check
    // for icons 100, 255 and -1.
    std::vector<StepWord> track(48, WithPan(0xFFFFFF, 4));
    for (int icon : {100, 255, -1}) {
        DrawTrackNotes(bank(), track, 48, 0, icon, PlayCursor{}, 0);
        DrawPanMarks(bank(), track, 48, 0, icon);
    }
    EXPECT_TRUE(BackPageIs(bank(), Blank()));
}

// ---- Drum notes ----

struct DrumCase {
    int key;
    int picture;  // -1: nothing
};

class DrumNoteTest : public RollScreenTest, public ::testing::WithParamInterface<DrumCase> {};

TEST_P(DrumNoteTest, PictureByKeyPair) {
    const DrumCase& c = GetParam();
    std::vector<StepWord> track(2, 0);
    // Only step 1 carries the key, so its picture belongs at x 55, y = 292 - 12 * key, using the
    // picture the table gives for that key.
    track[1] = 1u << c.key;
    DrawDrumNotes(bank(), track, 2, 0, PlayCursor{}, 0);
    ExpectedPage want;
    if (c.picture >= 0) {
        want.Copy(bank(), 55, 292 - 12 * c.key, DrumPictureCell(c.picture), kSurfaceDrams);
    }
    EXPECT_TRUE(BackPageIs(bank(), want));
}

INSTANTIATE_TEST_SUITE_P(Keys, DrumNoteTest,
                         ::testing::Values(DrumCase{0, 0}, DrumCase{3, 0}, DrumCase{4, 1},
                                           DrumCase{7, 1}, DrumCase{8, 2}, DrumCase{11, 2},
                                           DrumCase{12, 3}, DrumCase{13, 3}, DrumCase{14, 4},
                                           DrumCase{21, 4}, DrumCase{22, -1}, DrumCase{23, -1}),
                         [](const auto& info) { return "Key" + std::to_string(info.param.key); });

TEST_F(RollScreenTest, DrumNotesLiftAndStopAtMusicSize) {
    std::vector<StepWord> track(10, 1u << 12);
    PlayCursor cursor;
    cursor.position = 2;
    // Key 12 maps to picture 3 at row 148. musicSize 4 limits the ten-step track to four pictures.
    // Column 2 matches the cursor while playing, so it rises to 142.
    DrawDrumNotes(bank(), track, 4, 0, cursor, 1);
    ExpectedPage want;
    for (int i = 0; i < 4; ++i) {
        want.Copy(bank(), 43 + 12 * i, 148 - (i == 2 ? 6 : 0), DrumPictureCell(3), kSurfaceDrams);
    }
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// ---- Pan marks ----

struct PanCase {
    std::uint8_t code;
    int y;  // -1: not drawn
};

class PanMarkTest : public RollScreenTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanMarkTest, RowOfTheCode) {
    const PanCase& c = GetParam();
    std::vector<StepWord> track(3, 0);
    track[2] = WithPan(0, c.code);
    // Pan marks sit at y = 404 - 12 * code, x 67 for step 2, and code 0 draws nothing. The code is
    // read as a signed byte: 33 gives 8, and 34 would give -4, so it is skipped. 255 reads as -1
    // and gives 416, 251 gives 464, and 250 would give 476, so it is not drawn.
    DrawPanMarks(bank(), track, 3, 0, 99);
    ExpectedPage want;
    if (c.y >= 0) want.Copy(bank(), 67, c.y, NoteIconCell(99), kSurfaceNote);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PanMarkTest,
    ::testing::Values(PanCase{0, -1}, PanCase{1, 392}, PanCase{4, 356}, PanCase{7, 320},
                      // codes from a file above 7 go up the screen while they fit
                      PanCase{8, 308}, PanCase{33, 8}, PanCase{34, -1}, PanCase{127, -1},
                      // above 127 they read as negative: below the lane while they fit
                      PanCase{255, 416}, PanCase{251, 464}, PanCase{250, -1}, PanCase{128, -1}),
    [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST_F(RollScreenTest, PanMarksShowWithOrWithoutKeysAndStopAtMusicSize) {
    std::vector<StepWord> track(30, 0);
    track[0] = WithPan(0x000001, 2);
    track[1] = WithPan(0, 6);
    track[20] = WithPan(0, 3);  // past musicSize
    // Step 0 carries key 0 and pan 2 but only the pan is drawn, at 380. Step 1 has pan 6 only,
    // drawn at (55, 332). Step 20 lies at musicSize and is left out.
    DrawPanMarks(bank(), track, 20, 0, 5);
    ExpectedPage want;
    want.Copy(bank(), 43, 380, NoteIconCell(5), kSurfaceNote);
    want.Copy(bank(), 55, 332, NoteIconCell(5), kSurfaceNote);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// ---- Check marks and block-mode dot ----

TEST_F(RollScreenTest, TogglesByOptionBits) {
    const struct {
        std::uint8_t options;
        bool loop, lowSpec;
    } cases[] = {{0, false, false},
                 {1, true, false},
                 {2, false, true},
                 {3, true, true},
                 {0xFC, false, false}};
    // Bit 0 checks the loop box at (456, 408) and bit 1 the low-spec box at (456, 440). 0xFC shows
    // that higher bits are ignored.
    for (const auto& c : cases) {
        // The fixture's bank is reused across cases, so each case clears the back page first.
        bank().ClearBackBuffer();
        DrawToggles(bank(), c.options);
        ExpectedPage want;
        if (c.loop) want.Copy(bank(), 456, 408, kCheckMarkCell, kSurfaceCursor);
        if (c.lowSpec) want.Copy(bank(), 456, 440, kCheckMarkCell, kSurfaceCursor);
        EXPECT_TRUE(BackPageIs(bank(), want)) << "options " << int{c.options};
    }
}

TEST_F(RollScreenTest, RecordingShowsRecOnThePanelAndNothingElseChanges) {
    const Song song = MakeSong(64);
    auto state = std::make_unique<EditorState>();
    bank().ClearBackBuffer();
    DrawLowerPanel(bank(), song, *state);
    // This snapshot of the 640 x 480 back page without recording is the reference. Every pixel
    // that differs afterwards must lie inside the three-letter record mark. The changed > 0 check
    // proves the mark was drawn at all.
    const std::vector<std::uint8_t> plain(bank().BackPage(), bank().BackPage() + 640 * 480);
    state->recording = true;
    bank().ClearBackBuffer();
    DrawLowerPanel(bank(), song, *state);
    const Cell mark{kRecordMarkX, kRecordMarkY, kRecordMarkX + 3 * kSignLetterWidth,
                    kRecordMarkY + kSignLetterHeight};
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::size_t at = static_cast<std::size_t>(640 * y + x);
            if (bank().BackPage()[at] == plain[at]) continue;
            ++changed;
            ASSERT_TRUE(x >= mark.left && x < mark.right && y >= mark.top && y < mark.bottom)
                << "recording changed (" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_F(RollScreenTest, BlockModeDotOverItsButton) {
    for (int mode = 0; mode < 3; ++mode) {
        bank().ClearBackBuffer();
        // The dot sits at x = 496 + 48 * mode, y 432.
        DrawBlockMode(bank(), mode);
        EXPECT_TRUE(BackPageIs(
            bank(), Blank().Copy(bank(), 496 + 48 * mode, 432, kBlockModeDotCell, kSurfaceCursor)));
    }
    bank().ClearBackBuffer();
    // Neither 3, a negative value nor the int32 extremes may put a dot anywhere.
    for (int mode : {3, -11, 0x7FFFFFFF, -0x7FFFFFFF - 1}) DrawBlockMode(bank(), mode);
    EXPECT_TRUE(BackPageIs(bank(), Blank()));
}

// ---- Whole screen ----

// The lower panel of the piano-roll screen as the test expects it.
void ExpectLowerPanel(ExpectedPage& want, const SurfaceBank& bank, const Song& song,
                      const EditorState& state) {
    // The expected panel is built in draw order: panel, check sheet, marks, the tab underline at
    // 64 * track, the buttons, then the dot. A melodic track adds its icon, the wave preview on
    // surface 30 + track, the envelope on 40 + track and three numbers. Any other track shows only
    // drumVolume. Position, size and wait fill the right-hand column.
    want.Copy(bank, 0, 406, kPanelCell, kSurfaceSetting);
    want.Copy(bank, 456, 408, kCheckSheetCell, kSurfaceCheck);
    if (state.options & 1) want.Copy(bank, 456, 408, kCheckMarkCell, kSurfaceCursor);
    if (state.options & 2) want.Copy(bank, 456, 440, kCheckMarkCell, kSurfaceCursor);
    want.Copy(bank, 64 * state.track, 420, kTabUnderlineCell, kSurfaceSetting);
    want.Copy(bank, 496, 408, kButtonSheetCell, kSurfaceButton);
    want.Copy(bank, 496 + 48 * state.blockMode, 432, kBlockModeDotCell, kSurfaceCursor);
    // The icon is copied unguarded here, so tests with an icon of 100 or more write their panel
    // out by hand.
    if (state.track < 3) {
        const TrackInstrument& ins = song.header.instruments[state.track];
        want.Copy(bank, 171, 423, NoteIconCell(ins.icon), kSurfaceNote);
        want.Copy(bank, 187, 424, kWavePreviewCell, 30 + state.track);
        want.Copy(bank, 120, 459, kEnvelopePreviewCell, 40 + state.track);
        want.Number(bank, ins.volume, 64, 423);
        want.Number(bank, ins.length, 64, 441);
        want.Number(bank, ins.octave, 64, 459);
    } else {
        want.Number(bank, song.header.drumVolume, 64, 423);
    }
    want.Number(bank, state.playCursor.position, 400, 423);
    want.Number(bank, song.header.musicSize, 400, 441);
    want.Number(bank, song.header.musicWait, 400, 459);
}

TEST_F(RollScreenTest, WholeScreenOfAMelodicTrack) {
    Song song = MakeSong(40);
    song.header.loopStart = 4;
    song.header.loopEnd = 36;
    song.tracks[1][3] = WithPan(1u << 9, 5);
    song.tracks[1][39] = 1u << 0;
    song.tracks[0][5] = 1u << 1;  // another track: not shown
    EditorState state;
    state.track = 1;
    state.blockMode = kBlockPaste;
    state.playCursor.position = 3;
    state.clipboard.start = 10;
    state.clipboard.end = 12;
    state.clipboard.count = 2;
    // Derived positions: selection 10 to 11 at 164 and 176; bars 1, 2 and 3 every 16 steps (192
    // px) from 26; end marker 40 at 524; loop 4 at 92 and 36 at 476; position 3 gives markerX 72,
    // drawn at 80.
    DrawRollScreen(bank(), song, state);

    const Cell icon = NoteIconCell(song.header.instruments[1].icon);
    ExpectedPage want;
    want.Copy(bank(), 0, 0, kBackgroundCell, kSurfaceBackground);
    want.Copy(bank(), 164, 304, kSelectionCell, kSurfaceCursor);
    want.Copy(bank(), 176, 304, kSelectionCell, kSurfaceCursor);
    want.Number(bank(), 1, 26, 304).Number(bank(), 2, 218, 304).Number(bank(), 3, 410, 304);
    want.Copy(bank(), 524, 304, kEndOfSongMarkerCell, kSurfaceCursor);
    want.Copy(bank(), 92, 304, kLoopStartMarkerCell, kSurfaceCursor);
    want.Copy(bank(), 476, 304, kLoopEndMarkerCell, kSurfaceCursor);
    want.Copy(bank(), 80, 304, kPlayMarkerCell, kSurfaceCursor);
    // Step 3's key 9 is drawn at (79, 184) and its pan 5 at (79, 344), with the same icon. Step
    // 39's key 0 is drawn at x 511.
    want.Copy(bank(), 79, 184, icon, kSurfaceNote);
    want.Copy(bank(), 43 + 12 * 39, 292, icon, kSurfaceNote);
    want.Copy(bank(), 79, 344, icon, kSurfaceNote);
    ExpectLowerPanel(want, bank(), song, state);
    EXPECT_TRUE(BackPageIs(bank(), want));
    EXPECT_EQ(state.playMarker.markerX, 72);
    EXPECT_EQ(state.playMarker.markerY, 288);
}

TEST_F(RollScreenTest, WholeScreenOfThePercussionTrackOnALaterPage) {
    Song song = MakeSong(200);
    song.tracks[3][100] = WithPan((1u << 0) | (1u << 22), 7);
    EditorState state;
    state.track = 3;
    state.scroll = 96;
    state.options = 0;
    state.playCursor.position = -1;
    // Scroll 96 numbers the bars 7, 8 and 9. No loop or end marker appears: 0 lies before scroll
    // and 200 lies past column 47. Position -1 places no play marker. Step 100 is column 4 (x 91).
    // Key 0 shows picture 0, key 22 shows none, and pan 7 is drawn at 320 with icon 99.
    DrawRollScreen(bank(), song, state);

    ExpectedPage want;
    want.Copy(bank(), 0, 0, kBackgroundCell, kSurfaceBackground);
    want.Number(bank(), 7, 26, 304).Number(bank(), 8, 218, 304).Number(bank(), 9, 410, 304);
    want.Copy(bank(), 43 + 48, 292, DrumPictureCell(0), kSurfaceDrams);
    want.Copy(bank(), 43 + 48, 320, NoteIconCell(99), kSurfaceNote);
    ExpectLowerPanel(want, bank(), song, state);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

TEST_F(RollScreenTest, LowSpecPlayingShowsOnlyTitleAndLowerPanel) {
    Song song = MakeSong(64);
    for (auto& w : song.tracks[0]) w = WithPan(0xFFFFFF, 4);
    EditorState state;
    state.options = kLoopOption | kLowSpecOption;
    state.playing = 1;
    state.playCursor.position = 17;
    state.playMarker.markerX = -77;
    state.playMarker.markerY = -78;
    // With low spec set and playing nonzero, only the sheet at (256, 120) and the lower panel are
    // drawn, even though every step holds notes and pans.
    DrawRollScreen(bank(), song, state);

    ExpectedPage want;
    want.Copy(bank(), 256, 120, kVunoSheetCell, kSurfaceVuno);
    ExpectLowerPanel(want, bank(), song, state);
    EXPECT_TRUE(BackPageIs(bank(), want));
    // The play marker is not placed in these frames.
    EXPECT_EQ(state.playMarker.markerX, -77);
    EXPECT_EQ(state.playMarker.markerY, -78);
}

TEST_F(RollScreenTest, LowSpecWhileStoppedDrawsTheWholeRoll) {
    Song song = MakeSong(64);
    EditorState state;
    state.options = kLowSpecOption;
    // While stopped, low spec draws the full roll. musicSize and loopEnd 64 fall in column 64, so
    // they are hidden. loopStart 0 and play position 0 both land at 44.
    DrawRollScreen(bank(), song, state);
    ExpectedPage want;
    want.Copy(bank(), 0, 0, kBackgroundCell, kSurfaceBackground);
    want.Number(bank(), 1, 26, 304).Number(bank(), 2, 218, 304).Number(bank(), 3, 410, 304);
    want.Copy(bank(), 44, 304, kLoopStartMarkerCell, kSurfaceCursor);
    want.Copy(bank(), 44, 304, kPlayMarkerCell, kSurfaceCursor);
    ExpectLowerPanel(want, bank(), song, state);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

TEST_F(RollScreenTest, IconAbove99FromAFileDrawsNoTrackIcon) {
    Song song = MakeSong(16);
    song.header.instruments[0].icon = 200;
    song.tracks[0][0] = WithPan(1, 1);
    EditorState state;
    // Icon 200 hides both the note and the pan of step 0, and the track icon on the panel. The
    // wave and envelope previews and the numbers still show track 0's values.
    DrawRollScreen(bank(), song, state);
    ExpectedPage want;
    want.Copy(bank(), 0, 0, kBackgroundCell, kSurfaceBackground);
    want.Number(bank(), 1, 26, 304).Number(bank(), 2, 218, 304).Number(bank(), 3, 410, 304);
    want.Copy(bank(), 236, 304, kEndOfSongMarkerCell, kSurfaceCursor);
    want.Copy(bank(), 44, 304, kLoopStartMarkerCell, kSurfaceCursor);
    want.Copy(bank(), 236, 304, kLoopEndMarkerCell, kSurfaceCursor);
    want.Copy(bank(), 44, 304, kPlayMarkerCell, kSurfaceCursor);
    // Lower panel without the icon.
    want.Copy(bank(), 0, 406, kPanelCell, kSurfaceSetting);
    want.Copy(bank(), 456, 408, kCheckSheetCell, kSurfaceCheck);
    want.Copy(bank(), 456, 408, kCheckMarkCell, kSurfaceCursor);
    want.Copy(bank(), 0, 420, kTabUnderlineCell, kSurfaceSetting);
    want.Copy(bank(), 496, 408, kButtonSheetCell, kSurfaceButton);
    want.Copy(bank(), 496, 432, kBlockModeDotCell, kSurfaceCursor);
    want.Copy(bank(), 187, 424, kWavePreviewCell, 30);
    want.Copy(bank(), 120, 459, kEnvelopePreviewCell, 40);
    want.Number(bank(), 200, 64, 423).Number(bank(), 4000, 64, 441).Number(bank(), 2, 64, 459);
    want.Number(bank(), 0, 400, 423).Number(bank(), 16, 400, 441).Number(bank(), 120, 400, 459);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// A value the field cannot hold shows as 99999 with the mark, never as another number
// (musicWait 2^32 - 1 once read as 0, 1048576 steps as 8576).
TEST_F(RollScreenTest, NumbersTooLargeForTheFieldShowTheLargestItHoldsMarked) {
    Song song = MakeSong(16);
    song.header.musicWait = 0xFFFFFFFFu;
    song.header.instruments[0].length = 0x7FFFFFFF;
    EditorState state;
    // ExpectLowerPanel renders these values through ExpectedPage::Number, so this passes only if
    // DrawLowerPanel shows them in the same way.
    DrawLowerPanel(bank(), song, state);
    ExpectedPage want;
    ExpectLowerPanel(want, bank(), song, state);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

}  // namespace
