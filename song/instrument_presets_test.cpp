// The presets' bytes at chosen points, and their bounds.
#include "song/instrument_presets.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A wave preset's number, its expected name, and its expected signed samples at the positions in
// kWaveAt.
struct WaveRow {
    int number;
    const char* name;
    // Samples 0, 16, 32, 48, 64, 96, 128, 160, 192, 224, 255.
    std::array<int, 11> samples;
};

// Quarter points of the 256-sample period plus both ends, so each preset's shape is pinned at its
// turns.
constexpr std::array<int, 11> kWaveAt = {0, 16, 32, 48, 64, 96, 128, 160, 192, 224, 255};

// Worked from the preset code: a pulse height of 0.8 × 99 = 79.2 rounds to 79. The triangle at
// sample 64 has phase 0.25, which takes the 2 − 4p branch and gives 1, so 99. The saw at sample
// 128 has phase 0.5, so 2 × 0.5 − 2 = −1, giving −99.
const WaveRow kWaveRows[] = {
    {1, "square 50%", {79, 79, 79, 79, 79, 79, -79, -79, -79, -79, -79}},
    {2, "pulse 25%", {79, 79, 79, 79, -79, -79, -79, -79, -79, -79, -79}},
    {3, "pulse 12.5%", {79, 79, -79, -79, -79, -79, -79, -79, -79, -79, -79}},
    {4, "triangle", {0, 25, 50, 74, 99, 50, 0, -50, -99, -50, -2}},
    {5, "saw", {0, 12, 25, 37, 50, 74, -99, -74, -50, -25, -1}},
    {6, "sine", {0, 38, 70, 91, 99, 70, 0, -70, -99, -70, -2}},
    {7, "organ", {0, 72, 99, 78, 44, 31, 0, -31, -44, -99, -5}},
    {8, "soft bell", {18, 74, 65, 62, 60, 0, 18, 0, -95, -65, 13}},
    {9, "bass", {0, 61, 99, 99, 99, 99, 0, -99, -99, -99, -4}},
};

// An envelope preset's number, its expected name, and its expected levels at the points in
// kEnvelopeAt.
struct EnvelopeRow {
    int number;
    const char* name;
    // Points 0, 1, 2, 8, 16, 32, 48, 60, 61, 63.
    std::array<int, 10> points;
};

// Points 60, 61 and 63 catch the sustain release: point 61 gives (64 − 61) / 4 = 0.75, so 95;
// point 63 gives 0.25, so 32.
constexpr std::array<int, 10> kEnvelopeAt = {0, 1, 2, 8, 16, 32, 48, 60, 61, 63};

// Points that round below 1 are raised to 1. For pluck at point 63, exp(−7) × 127 ≈ 0.12 rounds to
// 0 and is clamped to 1.
const EnvelopeRow kEnvelopeRows[] = {
    {1, "sustain", {42, 85, 127, 127, 127, 127, 127, 127, 95, 32}},
    {2, "pluck", {127, 114, 102, 52, 21, 4, 1, 1, 1, 1}},
    {3, "swell", {6, 6, 6, 8, 14, 37, 76, 116, 119, 127}},
    {4, "decay", {127, 125, 123, 111, 95, 62, 30, 6, 4, 1}},
    {5, "organ gate", {127, 127, 127, 127, 127, 127, 127, 127, 127, 64}},
    {6, "soft attack", {1, 8, 16, 65, 127, 127, 127, 127, 127, 127}},
    {7, "tremolo", {127, 125, 117, 64, 127, 126, 126, 107, 117, 127}},
    {8, "staccato", {127, 122, 116, 85, 1, 1, 1, 1, 1, 1}},
    {9, "swell and fade", {3, 9, 16, 51, 92, 127, 88, 22, 16, 3}},
};

// Besides the chosen samples, every sample of every preset must lie within ±99.
TEST(InstrumentPresets, WaveformBytes) {
    for (const WaveRow& row : kWaveRows) {
        SCOPED_TRACE(row.name);
        std::int8_t wave[256];
        ASSERT_TRUE(FillWavePreset(row.number, wave));
        EXPECT_EQ(WavePresetName(row.number), row.name);
        for (std::size_t i = 0; i < kWaveAt.size(); ++i) {
            EXPECT_EQ(wave[kWaveAt[i]], row.samples[i]) << "sample " << kWaveAt[i];
        }
        // Within what a stroke can draw.
        for (std::int8_t s : wave) EXPECT_TRUE(s >= -99 && s <= 99);
    }
}

TEST(InstrumentPresets, PulseWidthsAreExact) {
    const std::array<int, 3> highSamples = {128, 64, 32};
    for (int n = 1; n <= 3; ++n) {
        std::int8_t wave[256];
        ASSERT_TRUE(FillWavePreset(n, wave));
        int high = 0;
        for (std::int8_t s : wave) high += s > 0;
        EXPECT_EQ(high, highSamples[static_cast<std::size_t>(n - 1)]) << "preset " << n;
    }
}

// Every point of every envelope preset must lie within 1..127.
TEST(InstrumentPresets, EnvelopeBytes) {
    for (const EnvelopeRow& row : kEnvelopeRows) {
        SCOPED_TRACE(row.name);
        std::int8_t envelope[64];
        ASSERT_TRUE(FillEnvelopePreset(row.number, envelope));
        EXPECT_EQ(EnvelopePresetName(row.number), row.name);
        for (std::size_t i = 0; i < kEnvelopeAt.size(); ++i) {
            EXPECT_EQ(envelope[kEnvelopeAt[i]], row.points[i]) << "point " << kEnvelopeAt[i];
        }
        for (std::int8_t p : envelope) EXPECT_TRUE(p >= 1 && p <= 127);
    }
}

// Only the first element is set (5 and 7, the rest zero), and it must survive a refused number on
// either side of 1..9.
TEST(InstrumentPresets, OtherNumbersLeaveTheInstrumentAlone) {
    for (int n : {0, 10, -1}) {
        std::int8_t wave[256] = {5};
        std::int8_t envelope[64] = {7};
        EXPECT_FALSE(FillWavePreset(n, wave));
        EXPECT_FALSE(FillEnvelopePreset(n, envelope));
        EXPECT_EQ(wave[0], 5);
        EXPECT_EQ(envelope[0], 7);
        EXPECT_TRUE(WavePresetName(n).empty());
    }
}

}  // namespace
