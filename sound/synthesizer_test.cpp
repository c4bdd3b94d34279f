/*
 * Checks the synthesizer against hand-worked numbers and against itself. It covers key steps from
 * the pitch table and octave, single samples traced through level = wave x envelope / 128 + 128,
 * envelope point spacing for short lengths, and the segment renderer against the per-sample
 * reference over random instruments. RenderInstrument and RebuildVoices run on a SoundSlotBank for
 * filled slots, pans and attenuations. They also run on a SlotRecorder to pin the exact order of
 * release, create, fill, volume and pan calls. Each track takes 24 slots from 400, and the drums
 * take 472..495 as loud and soft pairs.
 */
#include "sound/synthesizer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sound/slot_recorder.h"
#include "sound/sound_slot_bank.h"
#include "tests/support/song/test_songs.h"

namespace {

// Reference rendering of one key of a song instrument, using the same octave factor and key step
// as RenderInstrument, so slot contents can be compared with it byte for byte.
std::vector<std::uint8_t> RenderPlain(const TrackInstrument& in, int key, std::uint32_t length) {
    std::vector<std::uint8_t> out(length);
    RenderKeySamplesPlain(in.waveform, in.envelope, KeyStep(key, OctaveFactor(in.octave)), length,
                          out.data());
    return out;
}

// Constant waveform 127 and envelope point j = j + 1: sample i then reads 128 + (its envelope
// index).
TrackInstrument EnvelopeProbe() {
    TrackInstrument in{};
    for (auto& w : in.waveform) w = 127;
    // 127 x e / 128 truncates to e - 1 for e in 1..64, so point j renders as 128 + j; point 63 (e
    // = 64) gives 8128 / 128 = 63, then 191.
    for (int j = 0; j < 64; ++j) in.envelope[j] = static_cast<std::int8_t>(j + 1);
    return in;
}

// Slot 400 is track 0's key 0. The first 16 bytes pin the default instrument's output, and the
// whole 11000-byte slot must equal the per-sample reference.
TEST(Synthesizer, NewSongTrackZeroKeyZeroStartsWithKnownBytes) {
    const Song song = SongBuilder().Build();
    SoundSlotBank bank;
    bank.InitSound(true);
    const TrackInstrument& in = song.header.instruments[0];
    ASSERT_TRUE(
        RenderInstrument(bank, in.waveform, in.envelope, OctaveFactor(in.octave), 11000, 400));
    const std::vector<std::uint8_t> expected = {128, 128, 129, 129, 130, 131, 131, 132,
                                                133, 133, 134, 134, 135, 135, 135, 136};
    const std::vector<std::uint8_t> bytes = bank.SlotSamples(400);
    ASSERT_EQ(bytes.size(), 11000u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16), expected);
    EXPECT_EQ(bytes, RenderPlain(in, 0, 11000));
}

// One row of the key-step table: the KeyStep expected for a key and an octave passed through
// OctaveFactor.
struct StepCase {
    int key;
    std::uint8_t octave;
    std::int32_t step;
};

class KeySteps : public testing::TestWithParam<StepCase> {};

TEST_P(KeySteps, FollowThePitchTableAndOctave) {
    EXPECT_EQ(KeyStep(GetParam().key, OctaveFactor(GetParam().octave)), GetParam().step);
}

// Worked: key 0 at octave 3 is 1551 x 8 / 16 = 775.5, truncated to 775; key 12 at octave 0 is 1551
// / 8 = 193.875, giving 193; key 23 at octave 5 is 2938 x 32 / 8 = 11752.
INSTANTIATE_TEST_SUITE_P(Table, KeySteps,
                         testing::Values(StepCase{0, 3, 775}, StepCase{9, 3, 1308},
                                         StepCase{0, 0, 96}, StepCase{12, 0, 193},
                                         StepCase{23, 5, 11752}, StepCase{11, 0, 183},
                                         StepCase{23, 0, 367},
                                         // 2^31 wraps to -2^31: 1551 x -2^31 wraps to -2^31, / 16
                                         StepCase{0, 31, -134217728},
                                         // octave 32 is octave 0 again
                                         StepCase{0, 32, 96}, StepCase{0, 255, -134217728},
                                         // 1652 x 2^30 wraps to 0
                                         StepCase{1, 30, 0}));

// Octave 33 is 33 mod 32 = 1, hence factor 2; octave 31 puts the single bit in the sign position.
TEST(Synthesizer, OctaveFactorWrapsAboveThirtyOne) {
    EXPECT_EQ(OctaveFactor(0), 1);
    EXPECT_EQ(OctaveFactor(5), 32);
    EXPECT_EQ(OctaveFactor(30), 1 << 30);
    EXPECT_EQ(OctaveFactor(31), INT32_MIN);
    EXPECT_EQ(OctaveFactor(33), 2);
}

// A zero wave gives level 0 x e / 128 + 128 = 128 for any envelope point, so both renderers must
// output only 128 for a low, middle and top key; factor 16 is octave 4 passed directly.
TEST(Synthesizer, ZeroWaveformIsSilenceWhateverTheEnvelope) {
    TrackInstrument in{};
    for (int j = 0; j < 64; ++j) in.envelope[j] = static_cast<std::int8_t>(j * 4 - 128);
    in.octave = 4;
    for (int key : {0, 7, 23}) {
        for (std::uint8_t b : RenderPlain(in, key, 500)) ASSERT_EQ(b, 128);
        InstrumentTables t;
        BuildInstrumentTables(in.waveform, in.envelope, t);
        std::vector<std::uint8_t> fast(500);
        RenderKeySamples(t, KeyStep(key, 16), 500, fast.data());
        for (std::uint8_t b : fast) ASSERT_EQ(b, 128);
    }
}

// Expected single byte from wave position 0 and envelope point 0: (wave0 x envelope0 / 128 + 128)
// mod 256.
struct LengthOneCase {
    std::int8_t wave0;
    std::int8_t envelope0;
    std::uint8_t expected;
};

class LengthOne : public testing::TestWithParam<LengthOneCase> {};

TEST_P(LengthOne, RendersOneSampleFromPointZero) {
    TrackInstrument in = EnvelopeProbe();
    in.waveform[0] = GetParam().wave0;
    in.envelope[0] = GetParam().envelope0;
    in.waveform[1] = 55;  // never reached: the first sample uses phase 0
    SoundSlotBank bank;
    bank.InitSound(true);
    // Length 1 gives each of the 24 keys only sample 0, at phase 0 and envelope index 0, so slots
    // 424..447 all hold the same byte whatever each key's step is.
    ASSERT_TRUE(RenderInstrument(bank, in.waveform, in.envelope, 8, 1, 424));
    for (int k = 0; k < 24; ++k) {
        ASSERT_EQ(bank.SlotSamples(424 + k), std::vector<std::uint8_t>{GetParam().expected}) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LengthOne,
                         testing::Values(LengthOneCase{-7, 24, 127},  // -168 / 128 truncates to -1
                                         LengthOneCase{7, 24, 129}, LengthOneCase{0, 100, 128},
                                         LengthOneCase{127, 127, 254},   // 126
                                         LengthOneCase{-128, -128, 0},   // +128 wraps to 0
                                         LengthOneCase{100, -128, 28},   // an inverted wave
                                         LengthOneCase{-99, 117, 38}));  // -90

// Envelope index is i x 64 / 10: sample 3 reads 192 / 10 = 19, sample 9 reads 576 / 10 = 57. The
// probe's constant wave makes the step irrelevant, so the fast renderer at an arbitrary step must
// give the same ten bytes.
TEST(Synthesizer, LengthTenUsesTenSpreadEnvelopePoints) {
    const std::vector<std::uint8_t> bytes = RenderPlain(EnvelopeProbe(), 3, 10);
    const std::vector<int> points = {0, 6, 12, 19, 25, 32, 38, 44, 51, 57};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], 128 + points[i]) << i;
    InstrumentTables t;
    const TrackInstrument in = EnvelopeProbe();
    BuildInstrumentTables(in.waveform, in.envelope, t);
    std::vector<std::uint8_t> fast(10);
    RenderKeySamples(t, 1234, 10, fast.data());
    EXPECT_EQ(fast, bytes);
}

// With 65 samples, i x 64 / 65 is 0 for both i = 0 and i = 1, then 1 at i = 2 (128 / 65), and 63
// at the last sample (4096 / 65).
TEST(Synthesizer, LengthSixtyFiveRepeatsPointZeroOnce) {
    const std::vector<std::uint8_t> bytes = RenderPlain(EnvelopeProbe(), 0, 65);
    EXPECT_EQ(bytes[0], 128);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[2], 129);
    EXPECT_EQ(bytes[64], 128 + 63);
}

// Track 1's instrument has length 0. RenderInstrument refuses it, and RebuildVoices leaves track
// 1's slots 424..447 empty while tracks 0 and 2 are still filled.
TEST(Synthesizer, LengthZeroLeavesTheTrackSilentAndEmpty) {
    Song song = SongBuilder().Length(1, 0).Build();
    SoundSlotBank bank;
    bank.InitSound(true);
    const TrackInstrument& in = song.header.instruments[1];
    EXPECT_FALSE(RenderInstrument(bank, in.waveform, in.envelope, 4, 0, 424));
    RebuildVoices(bank, song, VoiceOptions{});
    for (int k = 0; k < 24; ++k) {
        EXPECT_FALSE(bank.SlotFilled(424 + k));
        EXPECT_TRUE(bank.SlotFilled(400 + k));
        EXPECT_TRUE(bank.SlotFilled(448 + k));
    }
}

// kMaxSlotBytes + 1 is refused when the first slot is created, so slot 400 is never filled.
TEST(Synthesizer, TooLongForTheDeviceIsRefusedAtKeyZero) {
    SoundSlotBank bank;
    bank.InitSound(true);
    TrackInstrument in = EnvelopeProbe();
    EXPECT_FALSE(RenderInstrument(bank, in.waveform, in.envelope, 1, kMaxSlotBytes + 1, 400));
    EXPECT_FALSE(bank.SlotFilled(400));
    // A negative song length reads as a huge unsigned count.
    EXPECT_FALSE(
        RenderInstrument(bank, in.waveform, in.envelope, 1, static_cast<std::uint32_t>(-20), 400));
}

// Key 23 at octave 5 steps 11752, the largest in the step table; over 44100 samples the phase
// reaches at most 11752 x 44100, which this checks stays below 2^31.
TEST(Synthesizer, FactorThirtyTwoKeepsThePhaseBelowTwoToTheThirtyOne) {
    EXPECT_LT(std::int64_t{11752} * 44100, std::int64_t{1} << 31);
}

// The segment renderer must equal the per-sample rule for any instrument, step and length,
// including negative and wrapping phases.
TEST(Synthesizer, SegmentRendererMatchesThePerSampleRule) {
    // Fixed seed so a failure repeats; four random instruments are each run against every length
    // and step.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(-128, 127);
    // Lengths below, at and above 64 give envelope segments of zero, one and two samples; the
    // large ones give long, uneven segments.
    const std::uint32_t lengths[] = {1, 2, 3, 63, 64, 65, 127, 128, 129, 1000, 11000, 44100, 70001};
    // Steps include zero, negatives, both int32 extremes, 2^30 and the wrapped octave-31 step, so
    // the phase runs negative and wraps.
    const std::int32_t steps[] = {0,    1,         96,        775,        11752,
                                  -775, INT32_MIN, INT32_MAX, 0x40000000, -134217728};
    for (int trial = 0; trial < 4; ++trial) {
        TrackInstrument in{};
        for (auto& w : in.waveform) w = static_cast<std::int8_t>(byte(rng));
        for (auto& e : in.envelope) e = static_cast<std::int8_t>(byte(rng));
        InstrumentTables tables;
        BuildInstrumentTables(in.waveform, in.envelope, tables);
        for (std::uint32_t length : lengths) {
            for (std::int32_t step : steps) {
                std::vector<std::uint8_t> plain(length), fast(length);
                RenderKeySamplesPlain(in.waveform, in.envelope, step, length, plain.data());
                RenderKeySamples(tables, step, length, fast.data());
                ASSERT_EQ(plain, fast) << "length " << length << " step " << step;
            }
        }
    }
}

// A phase past 2^31 turns negative; its wave index is taken from phase / 256 truncated
// toward zero, not from an arithmetic shift.
TEST(Synthesizer, NegativePhaseIndexTruncatesTowardZero) {
    TrackInstrument in{};
    // waveform[i] = i - 128 makes the index read visible in the output; envelope 127 keeps the
    // scaling fixed.
    for (int i = 0; i < 256; ++i) in.waveform[i] = static_cast<std::int8_t>(i - 128);
    for (auto& e : in.envelope) e = 127;
    std::vector<std::uint8_t> out(2);
    // Second sample: phase -257 gives -1 (index 255), an arithmetic shift would give -2 (254).
    RenderKeySamplesPlain(in.waveform, in.envelope, -257, 2, out.data());
    // Index 255 holds 127: 127 x 127 / 128 = 126, plus 128 gives 254.
    EXPECT_EQ(out[1], static_cast<std::uint8_t>(127 * 127 / 128 + 128));
}

// Truncation toward zero: 299 x 70 = 20930 gives 209, 1 x 70 gives 0, and -3 x 70 = -210 gives -2,
// not -3.
TEST(Synthesizer, SoftDrumLevelIsSeventyPercentOfTheVolumeNumber) {
    EXPECT_EQ(SoftDrumVolume(250), 175);
    EXPECT_EQ(SoftDrumVolume(299), 209);
    EXPECT_EQ(SoftDrumVolume(300), 210);
    EXPECT_EQ(SoftDrumVolume(1), 0);
    EXPECT_EQ(SoftDrumVolume(-3), -2);
    // For INT32_MAX the product wraps in unsigned 32 bits before the signed division by 100.
    EXPECT_EQ(SoftDrumVolume(INT32_MAX),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(INT32_MAX) * 70u) / 100);
}

class RebuildPans : public testing::TestWithParam<bool> {};

// The recorder logs every call, pinning the order. Each track goes through release, create (11000
// bytes), fill, then volume with an optional pan, each step over all 24 slots. Then each drum
// pair, loud 472 + 2j and soft 473 + 2j, gets its pans first when centring and then volumes 300
// and SoftDrumVolume(300) = 210.
TEST_P(RebuildPans, RendersVolumesAndDrumLevelsAndCentresOnlyWhenAsked) {
    const bool centre = GetParam();
    Song song = SongBuilder().Build();
    song.header.instruments[2].volume = 300;
    song.header.drumVolume = 300;
    SlotRecorder recorder;
    RebuildVoices(recorder, song, VoiceOptions{.centrePans = centre});

    std::vector<SlotEvent> expected;
    for (int t = 0; t < 3; ++t) {
        const int first = 400 + 24 * t;
        for (int k = 0; k < 24; ++k) expected.push_back({SlotEvent::Kind::Release, first + k, 0});
        for (int k = 0; k < 24; ++k)
            expected.push_back({SlotEvent::Kind::Create, first + k, 11000});
        for (int k = 0; k < 24; ++k) expected.push_back({SlotEvent::Kind::Fill, first + k, 11000});
        for (int k = 0; k < 24; ++k) {
            // Track 2's instrument volume was set to 300; the other tracks keep the builder's 250.
            expected.push_back({SlotEvent::Kind::Volume, first + k, t == 2 ? 300 : 250});
            // 256 is the middle of the 0..512 pan range.
            if (centre) expected.push_back({SlotEvent::Kind::Pan, first + k, 256});
        }
    }
    for (int j = 0; j < 12; ++j) {
        if (centre) {
            expected.push_back({SlotEvent::Kind::Pan, 472 + 2 * j, 256});
            expected.push_back({SlotEvent::Kind::Pan, 473 + 2 * j, 256});
        }
        expected.push_back({SlotEvent::Kind::Volume, 472 + 2 * j, 300});
        expected.push_back({SlotEvent::Kind::Volume, 473 + 2 * j, 210});
    }
    EXPECT_EQ(recorder.Events(), expected);
}

INSTANTIATE_TEST_SUITE_P(CentredOrNot, RebuildPans, testing::Bool());

// The bank stores pan 96 as 96 x 10 - 2560 = -1600. Slot 405 is released and re-created by the
// rebuild, so its pan reads 0 either way. Slot 472 is only given levels, so it keeps -1600 unless
// centring. Attenuation -400 is volume 250 x 8 - 2400.
TEST(Synthesizer, RebuildKeepsDrumPansUnlessAskedToCentreThem) {
    for (bool centre : {false, true}) {
        SoundSlotBank bank;
        bank.InitSound(true);
        ASSERT_TRUE(bank.CreateSlotBuffer(472, 10, kVoiceFormat));
        bank.SetSlotPan(472, 96);
        bank.SetSlotPan(405, 96);
        Song song = SongBuilder().Build();
        RebuildVoices(bank, song, VoiceOptions{.centrePans = centre});
        EXPECT_EQ(bank.SlotPan(472), centre ? 0 : -1600);
        EXPECT_EQ(bank.SlotPan(405), 0);
        EXPECT_EQ(bank.SlotAttenuation(472), -400);
        EXPECT_EQ(bank.SlotAttenuation(400), -400);
    }
}

// InitSound(false) gives a bank without a device; RebuildVoices then fills none of the kSlotCount
// slots, tracks or drums.
TEST(Synthesizer, WithoutADeviceEveryTrackStaysEmpty) {
    SoundSlotBank bank;
    bank.InitSound(false);
    Song song = SongBuilder().Build();
    RebuildVoices(bank, song, VoiceOptions{.centrePans = true});
    for (int s = 0; s < kSlotCount; ++s) ASSERT_FALSE(bank.SlotFilled(s));
}

}  // namespace
