// Settings screen: highlight cycle, large waveform and envelope, percussion track.
#include "editor/display/settings_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "editor/display/sheet_cells.h"
#include "tests/support/display/drawing_test_support.h"

namespace {

// Fixture giving each test a fresh TestSheets whose back page the drawing calls write to and
// BackPageIs compares against an ExpectedPage.
class SettingsScreenTest : public ::testing::Test {
  protected:
    SurfaceBank& bank() { return sheets_.bank(); }
    TestSheets sheets_;
};

// Traces the tick counter: a tick of 0 needs four calls to reach five, so frame 0 shows four
// times; each later frame shows five times; the fortieth call steps frame 7 back to 0.
TEST_F(SettingsScreenTest, HighlightCycleTakesFortyCalls) {
    // Frame 0 four calls the first time (tick starts at 0), then five calls per frame.
    std::vector<int> shown;
    for (int f : {1, 2, 3, 4, 5, 6, 7}) shown.insert(shown.end(), 5, f);
    // Built in call order: 4 zeros, 35 calls for frames 1..7, one closing 0, giving 40.
    shown.insert(shown.begin(), 4, 0);
    shown.push_back(0);
    ASSERT_EQ(shown.size(), 40u);

    std::int32_t frame = 0;
    std::int32_t tick = 0;
    for (std::size_t call = 0; call < shown.size(); ++call) {
        // Cleared each call so that only the current highlight picture is compared.
        bank().ClearBackBuffer();
        DrawFieldHighlight(bank(), 3, frame, tick);
        ASSERT_EQ(frame, shown[call]) << "call " << call;
        EXPECT_TRUE(BackPageIs(
            bank(),
            ExpectedPage().Copy(bank(), 392, 441, HighlightFrameCell(shown[call]), kSurfaceCursor)))
            << "call " << call;
    }
    // The cycle ends where it began, so a second run of 40 calls would repeat the same frames.
    EXPECT_EQ(tick, 0);
}

TEST_F(SettingsScreenTest, HighlightFramesPlayForwardAndBack) {
    // The cell moves right by 8 px up to x 32 and then comes back, so eight frames show five
    // distinct pictures.
    const std::array<int, 8> x{0, 8, 16, 24, 32, 24, 16, 8};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(HighlightFrameCell(f), (Cell{x[f], 16, x[f] + 8, 32})) << f;
    }
}

// One settings field and the top-left corner its highlight should take; the y values are 406 plus
// 17, 35 or 53.
struct FieldCase {
    std::int32_t field;
    int x, y;  // -1: nothing drawn
};

class FieldHighlightTest : public SettingsScreenTest,
                           public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldHighlightTest, DrawnLeftOfTheFieldsNumber) {
    const FieldCase& c = GetParam();
    // Tick 1 stays below five, so the frame must stay 2 and only the position depends on the
    // field.
    std::int32_t frame = 2;
    std::int32_t tick = 1;
    DrawFieldHighlight(bank(), c.field, frame, tick);
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(tick, 2);
    ExpectedPage want;
    if (c.x >= 0) want.Copy(bank(), c.x, c.y, HighlightFrameCell(2), kSurfaceCursor);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// Fields 0..2 sit in the left column at x 56 and 3..4 in the right column at x 392; field 5 and -1
// lie outside the five fields and draw nothing.
INSTANTIATE_TEST_SUITE_P(Fields, FieldHighlightTest,
                         ::testing::Values(FieldCase{0, 56, 423}, FieldCase{1, 56, 441},
                                           FieldCase{2, 56, 459}, FieldCase{3, 392, 441},
                                           FieldCase{4, 392, 459}, FieldCase{5, -1, -1},
                                           FieldCase{-1, -1, -1}));

// Tick 4 reaches five on this call, so frame 99 steps past 7 and wraps to 0 with the tick reset;
// frame -5 with tick 0 does not step and draws nothing.
TEST_F(SettingsScreenTest, HighlightFromOutOfRangeFrameDrawsNothingAndRecovers) {
    std::int32_t frame = 99;
    std::int32_t tick = 4;
    DrawFieldHighlight(bank(), 0, frame, tick);
    EXPECT_EQ(frame, 0);  // past 7 wraps to 0
    EXPECT_EQ(tick, 0);
    frame = -5;
    tick = 0;
    bank().ClearBackBuffer();
    DrawFieldHighlight(bank(), 0, frame, tick);
    EXPECT_TRUE(BackPageIs(bank(), ExpectedPage()));
}

// With all samples 0 each dot lands on the centre line y 154, two pixels apart from x 64 to x 574.
TEST_F(SettingsScreenTest, ZeroWaveformIsABandOnTheCentreLine) {
    std::array<std::int8_t, 256> wave{};
    DrawWaveformLarge(bank(), wave.data());
    ExpectedPage want;
    for (int i = 0; i < 256; ++i) want.Copy(bank(), 64 + 2 * i, 154, kDotCell, kSurfaceDot);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// Values are drawn at 154 - v without clamping: 99 gives y 55, -99 gives 253, 127 gives 27 above
// the box top of 54, and -128 gives 282 below its bottom of 254.
TEST_F(SettingsScreenTest, WaveformValuesFromAFileOutsideTheBoxStillDrawnOnScreen) {
    std::array<std::int8_t, 256> wave{};
    wave[0] = 99;
    wave[1] = -99;
    wave[2] = 127;
    wave[3] = -128;
    DrawWaveformLarge(bank(), wave.data());
    ExpectedPage want;
    const int y[] = {55, 253, 27, 282};
    for (int i = 0; i < 256; ++i) {
        want.Copy(bank(), 64 + 2 * i, i < 4 ? y[i] : 154, kDotCell, kSurfaceDot);
    }
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// Value 127 puts each dot at 398 - 127 = 271, one row under the box's top line at 270.
TEST_F(SettingsScreenTest, EnvelopeOf127RunsAlongTheTopOfItsBox) {
    std::array<std::int8_t, 64> env;
    env.fill(127);
    DrawEnvelopeLarge(bank(), env.data());
    ExpectedPage want;
    for (int i = 0; i < 64; ++i) want.Copy(bank(), 320 + 4 * i, 271, kDotCell, kSurfaceDot);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// The bytes are signed, so stored values above 127 read as negative and fall below the box; only
// dots whose 2 px height still fits the 480-row screen are drawn.
TEST_F(SettingsScreenTest, EnvelopeBytesAbove127LandBelowTheBoxUntilTheScreenEnds) {
    std::array<std::int8_t, 64> env;
    env.fill(1);
    env[0] = 0;
    env[1] = -80;  // y 478: the last place that fits
    // 398 + 81 = 479, and the 2 px dot would run to row 481.
    env[2] = -81;  // would leave the screen
    env[3] = -128;
    DrawEnvelopeLarge(bank(), env.data());
    ExpectedPage want;
    // Point 0 with value 0 sits on the box's bottom line at y 398.
    want.Copy(bank(), 320, 398, kDotCell, kSurfaceDot);
    want.Copy(bank(), 324, 478, kDotCell, kSurfaceDot);
    // The remaining points hold 1 and sit at y 397.
    for (int i = 4; i < 64; ++i) want.Copy(bank(), 320 + 4 * i, 397, kDotCell, kSurfaceDot);
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// Fills tracks 0..2 with values that differ by track, so each test can tell which instrument was
// read.
Song SettingsSong() {
    Song song;
    song.header.musicSize = 512;
    song.header.musicWait = 95;
    song.header.drumVolume = 280;
    for (int t = 0; t < 3; ++t) {
        TrackInstrument& ins = song.header.instruments[t];
        ins.octave = static_cast<std::uint8_t>(t + 1);
        ins.icon = static_cast<std::uint8_t>(20 + t);
        ins.length = 3000 + t;
        ins.volume = 150 + t;
        for (int i = 0; i < 256; ++i)
            ins.waveform[i] = static_cast<std::int8_t>((i * 3 + t) % 199 - 99);
        // Falls by 2 per point from 127 - t, reaching -1 for t 2 at point 63, just below the box.
        for (int i = 0; i < 64; ++i) ins.envelope[i] = static_cast<std::int8_t>(127 - 2 * i - t);
    }
    return song;
}

// The frames, labels and picker drawn last on the settings screen.
void ExpectFrames(ExpectedPage& want, const SurfaceBank& bank) {
    want.Copy(bank, 64, 38, kWaveformLabelCell, kSurfaceMsg);
    want.Copy(bank, 64, 54, kSolidLine512Cell, kSurfaceLev);
    want.Copy(bank, 64, 54, kSolidLine200Cell, kSurfacePer);
    want.Copy(bank, 64, 254, kSolidLine512Cell, kSurfaceLev);
    want.Copy(bank, 576, 54, kSolidLine200Cell, kSurfacePer);
    want.Copy(bank, 64, 154, kDottedLine512Cell, kSurfaceLev);
    want.Copy(bank, 320, 54, kDottedLine200Cell, kSurfacePer);
    want.Copy(bank, 320, 254, kEnvelopeLabelCell, kSurfaceMsg);
    want.Copy(bank, 320, 270, kSolidLine256Cell, kSurfaceLev);
    want.Copy(bank, 320, 270, kSolidLine128Cell, kSurfacePer);
    want.Copy(bank, 320, 398, kSolidLine256Cell, kSurfaceLev);
    want.Copy(bank, 576, 270, kSolidLine128Cell, kSurfacePer);
    want.Copy(bank, 64, 254, kIconLabelCell, kSurfaceMsg);
    want.Copy(bank, 64, 270, kNoteSheetCell, kSurfaceNote);
}

// Track 2, field 1: the highlight uses field 1's place, the tab underline sits at 64 * 2 = 128,
// and the call advances only the tick, from 0 to 1.
TEST_F(SettingsScreenTest, WholeScreenOfAMelodicTrack) {
    const Song song = SettingsSong();
    EditorState state;
    state.track = 2;
    state.settingsField = 1;
    DrawSettingsScreen(bank(), song, state);
    EXPECT_EQ(state.highlightTick, 1);

    const TrackInstrument& ins = song.header.instruments[2];
    ExpectedPage want;
    want.Copy(bank(), 0, 406, kPanelCell, kSurfaceSetting);
    want.Copy(bank(), 128, 420, kTabUnderlineCell, kSurfaceSetting);
    want.Copy(bank(), 592, 456, kOkSheetCell, kSurfaceOk);
    // Expected pieces: highlight, icon 22, the track's waveform and envelope dots, then volume,
    // length and octave in the left column and music size and wait in the right.
    want.Copy(bank(), 56, 441, HighlightFrameCell(0), kSurfaceCursor);
    want.Copy(bank(), 171, 423, NoteIconCell(22), kSurfaceNote);
    for (int i = 0; i < 256; ++i)
        want.Copy(bank(), 64 + 2 * i, 154 - ins.waveform[i], kDotCell, kSurfaceDot);
    for (int i = 0; i < 64; ++i)
        want.Copy(bank(), 320 + 4 * i, 398 - ins.envelope[i], kDotCell, kSurfaceDot);
    want.Number(bank(), 152, 64, 423).Number(bank(), 3002, 64, 441).Number(bank(), 3, 64, 459);
    want.Number(bank(), 512, 400, 441).Number(bank(), 95, 400, 459);
    ExpectFrames(want, bank());
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// Track 3 has no instrument: the volume place shows drumVolume, and no icon, waveform, envelope,
// length or octave is drawn.
TEST_F(SettingsScreenTest, PercussionTrackShowsBoxesButNoInstrument) {
    const Song song = SettingsSong();
    EditorState state;
    state.track = 3;
    state.settingsField = 2;  // no number there on this track, the highlight still shows
    state.highlightFrame = 6;
    state.highlightTick = 4;
    DrawSettingsScreen(bank(), song, state);
    // Tick 4 reaches five, so frame 6 steps to 7 and the tick resets.
    EXPECT_EQ(state.highlightFrame, 7);
    EXPECT_EQ(state.highlightTick, 0);

    ExpectedPage want;
    want.Copy(bank(), 0, 406, kPanelCell, kSurfaceSetting);
    want.Copy(bank(), 192, 420, kTabUnderlineCell, kSurfaceSetting);
    want.Copy(bank(), 592, 456, kOkSheetCell, kSurfaceOk);
    // Frame 7 is drawn, showing the frame already advanced by this call.
    want.Copy(bank(), 56, 459, HighlightFrameCell(7), kSurfaceCursor);
    want.Number(bank(), 280, 64, 423);
    want.Number(bank(), 512, 400, 441).Number(bank(), 95, 400, 459);
    ExpectFrames(want, bank());
    EXPECT_TRUE(BackPageIs(bank(), want));
}

// An icon of 100 is one past the last note icon (0..99), so nothing is drawn at (171, 423) while
// the rest of track 0 draws as usual.
TEST_F(SettingsScreenTest, IconAbove99FromAFileLeavesTheIconPlaceEmpty) {
    Song song = SettingsSong();
    song.header.instruments[0].icon = 100;
    EditorState state;
    DrawSettingsScreen(bank(), song, state);
    const TrackInstrument& ins = song.header.instruments[0];
    ExpectedPage want;
    want.Copy(bank(), 0, 406, kPanelCell, kSurfaceSetting);
    want.Copy(bank(), 0, 420, kTabUnderlineCell, kSurfaceSetting);
    want.Copy(bank(), 592, 456, kOkSheetCell, kSurfaceOk);
    // Default state: track 0 puts the tab underline at x 0, and field 0 puts the highlight at y
    // 423.
    want.Copy(bank(), 56, 423, HighlightFrameCell(0), kSurfaceCursor);
    for (int i = 0; i < 256; ++i)
        want.Copy(bank(), 64 + 2 * i, 154 - ins.waveform[i], kDotCell, kSurfaceDot);
    for (int i = 0; i < 64; ++i)
        want.Copy(bank(), 320 + 4 * i, 398 - ins.envelope[i], kDotCell, kSurfaceDot);
    want.Number(bank(), 150, 64, 423).Number(bank(), 3000, 64, 441).Number(bank(), 1, 64, 459);
    want.Number(bank(), 512, 400, 441).Number(bank(), 95, 400, 459);
    ExpectFrames(want, bank());
    EXPECT_TRUE(BackPageIs(bank(), want));
}

}  // namespace
