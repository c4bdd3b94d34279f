/*
 * Checks the slot bank's public behaviour on a bank made ready with a device. It covers which
 * slots, sizes and formats a buffer may have, what filling, releasing and the level setters accept
 * or ignore, and what Mix produces. A new slot starts at full volume and centre pan, where each
 * unit above 128 comes out as 256 on both channels, so a sample of 138 mixes to 2560.
 * Parameterized suites pair one input with its expected result; the other tests mix a few frames
 * through Left and compare the left samples.
 */
#include "sound/sound_slot_bank.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets a fresh bank with the default shared access and fastest mixer path, made ready
// with a device so that buffers may be created.
class Bank : public testing::Test {
  protected:
    Bank() { bank.InitSound(true); }
    // A slot holding the given bytes in the voice format.
    void Fill(int slot, const std::vector<std::uint8_t>& bytes, WaveFormat format = kVoiceFormat) {
        // A failed ASSERT here returns only from Fill, not from the calling test, which then goes
        // on with the slot left unfilled.
        ASSERT_TRUE(bank.CreateSlotBuffer(slot, static_cast<std::uint32_t>(bytes.size()), format));
        ASSERT_TRUE(bank.FillSlot(slot, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    }
    // Mixes the next frames and keeps the even entries, the left half of each interleaved pair.
    // Every call moves each playing voice forward, so tests also call it only to let time pass.
    std::vector<std::int16_t> Left(std::size_t frames) {
        std::vector<std::int16_t> out(2 * frames);
        bank.Mix(out.data(), frames);
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
        return left;
    }
    SoundSlotBank bank;
};

struct SizeCase {
    int slot;
    std::uint32_t bytes;
    // Both what CreateSlotBuffer returns and whether the slot then reads as filled.
    bool accepted;
};

class BufferSizes : public Bank, public testing::WithParamInterface<SizeCase> {};

TEST_P(BufferSizes, AreAcceptedUpToFourMebibytes) {
    EXPECT_EQ(bank.CreateSlotBuffer(GetParam().slot, GetParam().bytes, kVoiceFormat),
              GetParam().accepted);
    EXPECT_EQ(bank.SlotFilled(GetParam().slot), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(bank.SlotBytes(GetParam().slot), GetParam().bytes);
        const std::vector<std::uint8_t> bytes = bank.SlotSamples(GetParam().slot);
        // 128 is the unsigned 8-bit zero level, so a buffer that was created but never filled
        // mixes to silence.
        EXPECT_EQ(bytes.front(), 128);  // a new buffer is silent
        EXPECT_EQ(bytes.back(), 128);
    }
}

// Sizes run from 1 to kMaxSlotBytes inclusive and slots from 0 to 511; 0 bytes, one byte over the
// limit, slot 512 and slot -1 are all refused.
INSTANTIATE_TEST_SUITE_P(Table, BufferSizes,
                         testing::Values(SizeCase{400, 0, false}, SizeCase{400, 1, true},
                                         SizeCase{400, 4194304, true},
                                         SizeCase{400, 4194305, false}, SizeCase{0, 10, true},
                                         SizeCase{511, 10, true}, SizeCase{512, 10, false},
                                         SizeCase{-1, 10, false}));

struct FormatCase {
    WaveFormat format;
    bool accepted;
};

class Formats : public Bank, public testing::WithParamInterface<FormatCase> {};

TEST_P(Formats, OnlyEightBitMonoPcmInTheRateRange) {
    EXPECT_EQ(bank.CreateSlotBuffer(400, 16, GetParam().format), GetParam().accepted);
}

// Each refused case differs from an accepted one in one place: a rate just outside 100..200000,
// two channels, 16 bits, another format tag, or all fields zero.
INSTANTIATE_TEST_SUITE_P(Table, Formats,
                         testing::Values(FormatCase{kVoiceFormat, true},
                                         FormatCase{{1, 1, 11025, 11025, 1, 8, 0}, true},
                                         FormatCase{{1, 1, 100, 100, 1, 8, 0}, true},
                                         FormatCase{{1, 1, 200000, 200000, 1, 8, 0}, true},
                                         FormatCase{{1, 1, 99, 99, 1, 8, 0}, false},
                                         FormatCase{{1, 1, 200001, 200001, 1, 8, 0}, false},
                                         FormatCase{{1, 2, 22050, 44100, 2, 8, 0}, false},
                                         FormatCase{{1, 1, 22050, 44100, 2, 16, 0}, false},
                                         FormatCase{{3, 1, 22050, 22050, 1, 8, 0}, false},
                                         FormatCase{{0, 0, 0, 0, 0, 0, 0}, false}));

TEST_F(Bank, WithoutADeviceEverythingIsHarmlessAndSilent) {
    // A second bank made ready without a device; the fixture's own bank plays no part in this
    // test.
    SoundSlotBank silent;
    EXPECT_FALSE(silent.InitSound(false));
    EXPECT_FALSE(silent.CreateSlotBuffer(400, 10, kVoiceFormat));
    const std::uint8_t bytes[3] = {1, 2, 3};
    EXPECT_FALSE(silent.FillSlot(400, bytes, 3));
    silent.PlaySlot(400, kPlayOnce);
    silent.SetSlotVolume(400, 100);
    silent.SetSlotPan(400, 100);
    silent.ReleaseSlot(400);
    silent.StopAllSlots();
    // Prefilled with 77 so the check proves that Mix writes zeros rather than leaving the buffer
    // untouched.
    std::vector<std::int16_t> out(64, 77);
    silent.Mix(out.data(), 32);
    for (std::int16_t v : out) EXPECT_EQ(v, 0);
}

// FillSlot needs a created slot in range and a count from 1 up to the buffer's size; it writes
// only that prefix.
TEST_F(Bank, FillNeedsAFilledSlotLongEnough) {
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(bank.FillSlot(400, bytes, 4));  // empty slot
    ASSERT_TRUE(bank.CreateSlotBuffer(400, 3, kVoiceFormat));
    EXPECT_FALSE(bank.FillSlot(400, bytes, 4));
    EXPECT_FALSE(bank.FillSlot(400, bytes, 0));
    EXPECT_FALSE(bank.FillSlot(600, bytes, 1));
    EXPECT_TRUE(bank.FillSlot(400, bytes, 2));
    // The two filled bytes replace the front and the third byte keeps its silent 128.
    EXPECT_EQ(bank.SlotSamples(400), (std::vector<std::uint8_t>{1, 2, 128}));
}

TEST_F(Bank, ReleaseEmptiesAndIgnoresEmptySlots) {
    bank.ReleaseSlot(401);
    bank.ReleaseSlot(9999);
    Fill(401, {130, 131});
    // Releasing while the slot plays also stops it, so nothing is left sounding.
    bank.PlaySlot(401, kPlayOnce);
    bank.ReleaseSlot(401);
    EXPECT_FALSE(bank.SlotFilled(401));
    EXPECT_FALSE(bank.SlotPlaying(401));
    EXPECT_EQ(bank.SoundingCount(), 0);
}

// Slot 402 was never created, so play, volume and pan are ignored and its attenuation still reads
// 0. Out-of-range slots -5 and 700 must be ignored as well.
TEST_F(Bank, OperationsOnEmptySlotsDoNothing) {
    bank.PlaySlot(402, kPlayOnce);
    bank.SetSlotVolume(402, 100);
    bank.SetSlotPan(402, 100);
    EXPECT_FALSE(bank.SlotPlaying(402));
    EXPECT_EQ(bank.SlotAttenuation(402), 0);
    bank.PlaySlot(-5, kPlayOnce);
    bank.SetSlotPan(700, 1);
}

TEST_F(Bank, NewBufferStartsAtFullVolumeAndCentre) {
    Fill(410, {200});
    EXPECT_EQ(bank.SlotAttenuation(410), 0);
    EXPECT_EQ(bank.SlotPan(410), 0);
    EXPECT_FALSE(bank.SlotPlaying(410));
    EXPECT_EQ(bank.SlotFormat(410).samplesPerSec, 22050u);
}

struct LevelCase {
    std::int32_t value;
    std::int32_t expected;  // hundredths of a dB; the previous value when refused
};

class Volumes : public Bank, public testing::WithParamInterface<LevelCase> {};

// The value maps to (value - 300) x 8 hundredths of a dB: 250 gives -400 and 1 gives -2392. A
// result above 0 or below -10000 is refused and leaves the earlier -1600.
TEST_P(Volumes, MapToAttenuationOrAreRefused) {
    Fill(400, {128});
    bank.SetSlotVolume(400, 100);  // -1600 before the value under test
    bank.SetSlotVolume(400, GetParam().value);
    EXPECT_EQ(bank.SlotAttenuation(400), GetParam().expected);
}

// (536870612 - 300) x 8 = 4294962496, which is -4800 as a 32-bit value and so is accepted;
// INT32_MIN likewise lands on -2400.
INSTANTIATE_TEST_SUITE_P(Table, Volumes,
                         testing::Values(LevelCase{300, 0}, LevelCase{250, -400},
                                         LevelCase{175, -1000}, LevelCase{1, -2392},
                                         LevelCase{0, -2400}, LevelCase{301, -1600},  // +8 refused
                                         LevelCase{-950, -10000},                     // the floor
                                         LevelCase{-951, -1600},  // below the floor
                                         // the 32-bit product wraps back into range
                                         LevelCase{536870612, -4800}, LevelCase{INT32_MIN, -2400}));

class Pans : public Bank, public testing::WithParamInterface<LevelCase> {};

// The value maps to (value - 256) x 10 hundredths of a dB: 420 gives 1640 and 1256 gives the limit
// 10000. 1257 would give 10010, so it is refused and the earlier 440 stays.
TEST_P(Pans, MapToHundredthsOfADecibelOrAreRefused) {
    Fill(400, {128});
    bank.SetSlotPan(400, 300);  // +440 before the value under test
    bank.SetSlotPan(400, GetParam().value);
    EXPECT_EQ(bank.SlotPan(400), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Pans,
                         testing::Values(LevelCase{256, 0}, LevelCase{420, 1640},
                                         LevelCase{96, -1600}, LevelCase{0, -2560},
                                         LevelCase{512, 2560}, LevelCase{1256, 10000},
                                         LevelCase{1257, 440}, LevelCase{-744, -10000},
                                         LevelCase{-745, 440}));

TEST_F(Bank, RestartPlaysFromTheFirstSampleAgain) {
    Fill(400, {138, 148, 158, 168});
    bank.PlaySlot(400, kPlayOnce);
    // 138 is 10 above silence, giving 2560; each later sample adds another 2560.
    EXPECT_EQ(Left(2), (std::vector<std::int16_t>{2560, 5120}));
    bank.PlaySlot(400, kPlayOnce);  // still sounding: cut and start over
    // After the restart all four samples sound again from the first one. The fifth frame is 0, and
    // the slot reports stopped once it has played to its end.
    EXPECT_EQ(Left(5), (std::vector<std::int16_t>{2560, 5120, 7680, 10240, 0}));
    EXPECT_FALSE(bank.SlotPlaying(400));
}

TEST_F(Bank, StopKeepsThePositionAndLoopingResumesThere) {
    Fill(400, {138, 148, 158});
    bank.PlaySlot(400, kPlayOnce);
    Left(2);
    bank.PlaySlot(400, kPlayStop);
    EXPECT_EQ(Left(2), (std::vector<std::int16_t>{0, 0}));
    // Stopping after two frames keeps the position at sample 2, so looping resumes at 158 (7680)
    // and then wraps back to 138 (2560).
    EXPECT_EQ(bank.SlotPlayPosition(400), 2u);
    bank.PlaySlot(400, kPlayLooping);
    EXPECT_EQ(Left(5), (std::vector<std::int16_t>{7680, 2560, 5120, 7680, 2560}));
    EXPECT_TRUE(bank.SlotPlaying(400));
    EXPECT_EQ(bank.FramesUntilSilent(), UINT64_MAX);
    // Any mode other than once, stop or looping leaves the voice as it is.
    bank.PlaySlot(400, 7);  // unknown mode: nothing
    EXPECT_TRUE(bank.SlotPlaying(400));
}

TEST_F(Bank, StopAllSlotsStopsEveryVoice) {
    Fill(400, {200, 200});
    Fill(473, {200, 200});
    bank.PlaySlot(400, kPlayOnce);
    bank.PlaySlot(473, kPlayLooping);
    EXPECT_EQ(bank.SoundingCount(), 2);
    bank.StopAllSlots();
    EXPECT_EQ(bank.SoundingCount(), 0);
    EXPECT_TRUE(bank.SlotFilled(400));
}

TEST_F(Bank, OtherRatesStepThroughTheirSamples) {
    // At 11025 Hz the step is half a sample per frame, so each sample is held for two frames and
    // three samples last 6 frames.
    Fill(300, {138, 148, 158}, WaveFormat{1, 1, 11025, 11025, 1, 8, 0});
    bank.PlaySlot(300, kPlayOnce);
    EXPECT_EQ(bank.FramesUntilSilent(), 6u);
    EXPECT_EQ(Left(7), (std::vector<std::int16_t>{2560, 2560, 5120, 5120, 7680, 7680, 0}));
    // At 44100 Hz the step is two samples, so the frames sound samples 0, 2 and 4 (138, 158 and
    // 178), and five samples last 2.5 frames, which counts as 3.
    Fill(301, {138, 148, 158, 168, 178}, WaveFormat{1, 1, 44100, 44100, 1, 8, 0});
    bank.PlaySlot(301, kPlayOnce);
    EXPECT_EQ(bank.FramesUntilSilent(), 3u);
    EXPECT_EQ(Left(4), (std::vector<std::int16_t>{2560, 7680, 12800, 0}));
}

TEST_F(Bank, FramesUntilSilentIsTheLongestRemainder) {
    EXPECT_EQ(bank.FramesUntilSilent(), 0u);
    Fill(400, std::vector<std::uint8_t>(100, 130));
    Fill(401, std::vector<std::uint8_t>(30, 130));
    bank.PlaySlot(400, kPlayOnce);
    Left(10);
    bank.PlaySlot(401, kPlayOnce);
    // Slot 400 has 90 samples left after 10 frames and slot 401 has 30, so the longer one decides.
    // After 90 more frames both have run out.
    EXPECT_EQ(bank.FramesUntilSilent(), 90u);
    Left(90);
    EXPECT_EQ(bank.FramesUntilSilent(), 0u);
    EXPECT_EQ(bank.SoundingCount(), 0);
}

TEST_F(Bank, InitSoundEmptiesEverySlot) {
    Fill(400, {1});
    bank.InitSound(true);
    EXPECT_FALSE(bank.SlotFilled(400));
}

TEST_F(Bank, LockedViewActsLikeTheBank) {
    {
        // The view holds the bank's non-recursive lock for this block, so the bank's own
        // SlotFilled check must come after the block ends.
        SoundSlotBank::Locked locked(bank);
        ASSERT_TRUE(locked.CreateSlotBuffer(400, 2, kVoiceFormat));
        const std::uint8_t bytes[2] = {138, 148};
        ASSERT_TRUE(locked.FillSlot(400, bytes, 2));
        locked.SetSlotVolume(400, 300);
        // Volume 300 and pan 256 map to 0 attenuation and 0 pan, so both channels play at full
        // level; out[3] is the right sample of frame 1.
        locked.SetSlotPan(400, 256);
        locked.PlaySlot(400, kPlayOnce);
        EXPECT_EQ(locked.SoundingCount(), 1);
        std::int16_t out[4];
        locked.Mix(out, 2);
        EXPECT_EQ(out[0], 2560);
        EXPECT_EQ(out[3], 5120);
        locked.ReleaseSlot(400);
    }
    EXPECT_FALSE(bank.SlotFilled(400));
}

}  // namespace
