// Waveform and envelope previews in surfaces 30..32 and 40..42.
#include "editor/display/previews.h"

#include <gtest/gtest.h>

#include <array>

#include "editor/display/sheet_cells.h"
#include "tests/support/display/drawing_test_support.h"

namespace {

// One sample value filled into the whole array, and the row its dots are expected on.
struct DotCase {
    std::int8_t value;
    int row;  // top row of the dot; -1: not drawn
};

class WaveformPreviewTest : public ::testing::TestWithParam<DotCase> {
  protected:
    TestSheets sheets_;
};

// Every sample has the same value: dots at x 0..126 (samples 254, 255 at x 127 do not fit).
TEST_P(WaveformPreviewTest, RowOfAValueAtHalfWidthQuarterHeight) {
    const DotCase& c = GetParam();
    SurfaceBank& bank = sheets_.bank();
    std::array<std::int8_t, 256> wave;
    wave.fill(c.value);
    DrawWaveformPreview(bank, 1, wave.data());
    ExpectedPage want(128, 50);
    // A row of -1 expects a surface with no dots at all.
    if (c.row >= 0) {
        for (int x = 0; x < 127; ++x) want.Copy(bank, x, c.row, kDotCell, kSurfaceDot);
    }
    EXPECT_TRUE(SurfaceIs(bank, kSurfaceWavePreview0 + 1, want));
}

// Rows follow (100 - v) / 4 truncated toward zero: 99 and 103 both give 0, 104 gives -1 (off the
// top), -95 gives 48, and -96 gives 49, where the dot no longer fits in the 50 rows.
INSTANTIATE_TEST_SUITE_P(Values, WaveformPreviewTest,
                         ::testing::Values(DotCase{0, 25}, DotCase{99, 0}, DotCase{100, 0},
                                           DotCase{103, 0}, DotCase{104, -1}, DotCase{127, -1},
                                           DotCase{-1, 25}, DotCase{-3, 25}, DotCase{-4, 26},
                                           DotCase{-95, 48}, DotCase{-96, -1}, DotCase{-128, -1}),
                         [](const auto& info) {
                             const int v = info.param.value;
                             return (v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v));
                         });

class EnvelopePreviewTest : public ::testing::TestWithParam<DotCase> {
  protected:
    TestSheets sheets_;
};

// Every point has the same value: dots at x 0..62 (point 63 does not fit).
TEST_P(EnvelopePreviewTest, RowOfAValueAtAnEighthOfItsHeight) {
    const DotCase& c = GetParam();
    SurfaceBank& bank = sheets_.bank();
    std::array<std::int8_t, 64> env;
    env.fill(c.value);
    DrawEnvelopePreview(bank, 2, env.data());
    ExpectedPage want(64, 20);
    if (c.row >= 0) {
        for (int x = 0; x < 63; ++x) want.Copy(bank, x, c.row, kDotCell, kSurfaceDot);
    }
    EXPECT_TRUE(SurfaceIs(bank, kSurfaceEnvelopePreview0 + 2, want));
}

// Rows follow (128 - v) / 8: 121 gives 7 / 8 = 0, 1 gives 15, -17 and -23 both give 18, and -24
// gives 19, which does not fit in the 20 rows.
INSTANTIATE_TEST_SUITE_P(Values, EnvelopePreviewTest,
                         ::testing::Values(DotCase{127, 0}, DotCase{121, 0}, DotCase{120, 1},
                                           DotCase{64, 8}, DotCase{1, 15}, DotCase{0, 16},
                                           DotCase{-8, 17}, DotCase{-16, 18}, DotCase{-17, 18},
                                           DotCase{-23, 18}, DotCase{-24, -1}, DotCase{-128, -1}),
                         [](const auto& info) {
                             const int v = info.param.value;
                             return (v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v));
                         });

TEST(PreviewTest, RedrawClearsTheOldPictureAndTouchesOnlyItsTrack) {
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    Song song;
    // Waveform 60 puts the dots on row (100 - 60) / 4 = 10, and envelope 100 puts them on row 28 /
    // 8 = 3.
    for (int t = 0; t < 3; ++t) {
        for (int i = 0; i < 256; ++i) song.header.instruments[t].waveform[i] = 60;
        for (int i = 0; i < 64; ++i) song.header.instruments[t].envelope[i] = 100;
    }
    for (int t = 0; t < 3; ++t) RedrawPreviews(bank, song, t);

    // New track 0 values: waveform 20 gives row 20, -20 gives row 30, and envelope 8 gives row 15.
    for (int i = 0; i < 256; ++i)
        song.header.instruments[0].waveform[i] = static_cast<std::int8_t>(i < 128 ? 20 : -20);
    for (int i = 0; i < 64; ++i) song.header.instruments[0].envelope[i] = 8;
    RedrawPreviews(bank, song, 0);

    ExpectedPage wave0(128, 50), env0(64, 20), wave1(128, 50), env1(64, 20);
    // Samples 254 and 255 land on x 127, where the dot does not fit, so only 254 samples are
    // expected.
    for (int i = 0; i < 254; ++i) wave0.Copy(bank, i / 2, i < 128 ? 20 : 30, kDotCell, kSurfaceDot);
    for (int i = 0; i < 63; ++i) env0.Copy(bank, i, 15, kDotCell, kSurfaceDot);
    for (int i = 0; i < 254; ++i) wave1.Copy(bank, i / 2, 10, kDotCell, kSurfaceDot);
    for (int i = 0; i < 63; ++i) env1.Copy(bank, i, 3, kDotCell, kSurfaceDot);
    // Track 0 must show only the new dots, while tracks 1 and 2 keep the pictures from the first
    // redraw.
    EXPECT_TRUE(SurfaceIs(bank, 30, wave0));
    EXPECT_TRUE(SurfaceIs(bank, 40, env0));
    EXPECT_TRUE(SurfaceIs(bank, 31, wave1));
    EXPECT_TRUE(SurfaceIs(bank, 41, env1));
    EXPECT_TRUE(SurfaceIs(bank, 32, wave1));
    EXPECT_TRUE(SurfaceIs(bank, 42, env1));
}

TEST(PreviewTest, PercussionAndOutOfRangeTracksHaveNoPreview) {
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    Song song;
    // Track 3 is the percussion track; -1 and 9 are out of range.
    for (int t : {3, -1, 9}) RedrawPreviews(bank, song, t);
    std::array<std::int8_t, 256> wave{};
    DrawWaveformPreview(bank, 3, wave.data());
    DrawEnvelopePreview(bank, 3, wave.data());
    // No preview surface is created for track 3, and the back page stays empty.
    EXPECT_EQ(bank.SurfaceAt(33), nullptr);
    EXPECT_EQ(bank.SurfaceAt(43), nullptr);
    EXPECT_TRUE(BackPageIs(bank, ExpectedPage()));
}

}  // namespace
