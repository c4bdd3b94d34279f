// The mixer law, checked against a plain double-precision mix of the same law.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "sound/mix_table.h"
#include "sound/sound_slot_bank.h"

namespace {

// A voice as the reference mixer sees it.
struct RefVoice {
    std::vector<std::uint8_t> samples;
    std::int32_t attenuation;
    std::int32_t pan;
    std::size_t start;  // first output frame of the voice
};

// Mixes in double precision, frame by frame: every voice sounding at frame i adds its (byte - 128)
// x 256 scaled by the attenuation and pan factors, and each channel sum is rounded and clamped
// just once, giving the result the table mixer must stay within 1 of.
std::vector<std::int16_t> ReferenceMix(const std::vector<RefVoice>& voices, std::size_t frames) {
    std::vector<std::int16_t> out(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double left = 0, right = 0;
        for (const RefVoice& v : voices) {
            // Tests i < start first, so the unsigned i - start never wraps; a voice past its last
            // sample adds nothing.
            if (i < v.start || i - v.start >= v.samples.size()) continue;
            const double s = (v.samples[i - v.start] - 128) * 256.0;
            const double g = std::pow(10.0, v.attenuation / 2000.0);
            left += s * g * std::pow(10.0, std::min(0, -v.pan) / 2000.0);
            right += s * g * std::pow(10.0, std::min(0, v.pan) / 2000.0);
        }
        // Halves go upward as in RoundMixSum: 0.5 gives 1, -0.5 gives 0.
        auto round = [](double x) {
            return static_cast<std::int16_t>(std::clamp(std::floor(x + 0.5), -32768.0, 32767.0));
        };
        out[2 * i] = round(left);
        out[2 * i + 1] = round(right);
    }
    return out;
}

// Volume and pan numbers (0..300, 0..512 scales) that give these device values.
std::int32_t VolumeFor(std::int32_t attenuation) {
    // Inverse of attenuation = 8 x volume - 2400, exact for multiples of 8: 0 gives 300, -2000
    // gives 50.
    return (attenuation + 2400) / 8;
}
std::int32_t PanFor(std::int32_t pan) {
    // Inverse of pan = 10 x number - 2560: -2560 gives 0, 0 gives 256, 2560 gives 512.
    return (pan + 2560) / 10;
}

class Mixer : public testing::Test {
  protected:
    Mixer() { bank.InitSound(true); }
    // Loads the bytes into the slot, then checks that the bank reports exactly the intended
    // attenuation and pan, so each test's expected numbers rest on those values.
    void Add(int slot, const RefVoice& v) {
        ASSERT_TRUE(bank.CreateSlotBuffer(slot, static_cast<std::uint32_t>(v.samples.size()),
                                          kVoiceFormat));
        ASSERT_TRUE(
            bank.FillSlot(slot, v.samples.data(), static_cast<std::uint32_t>(v.samples.size())));
        bank.SetSlotVolume(slot, VolumeFor(v.attenuation));
        bank.SetSlotPan(slot, PanFor(v.pan));
        ASSERT_EQ(bank.SlotAttenuation(slot), v.attenuation);
        ASSERT_EQ(bank.SlotPan(slot), v.pan);
    }
    SoundSlotBank bank;
};

TEST_F(Mixer, OneFullVoiceGivesItsBytesTimes256OnBothSides) {
    Add(400, {{0, 1, 127, 128, 129, 255}, 0, 0, 0});
    bank.PlaySlot(400, kPlayOnce);
    // The seventh frame, past the six bytes, must read 0, not 1234.
    std::vector<std::int16_t> out(14, 1234);  // written, not added to
    bank.Mix(out.data(), 7);
    // Each byte gives (b - 128) x 256: 0 gives -32768, 127 gives -256, 255 gives 32512.
    EXPECT_EQ(out, (std::vector<std::int16_t>{-32768, -32768, -32512, -32512, -256, -256, 0, 0, 256,
                                              256, 32512, 32512, 0, 0}));
}

TEST_F(Mixer, AttenuationAndPanFollowTheLaw) {
    // -2000 is a tenth; a pan of +2000 leaves the right side whole and the left a tenth.
    Add(400, {{178}, -2000, 2000, 0});
    bank.PlaySlot(400, kPlayOnce);
    std::int16_t out[2];
    bank.Mix(out, 1);
    EXPECT_EQ(out[0], 128);          // 12800 x 0.1 x 0.1
    EXPECT_EQ(out[1], 1280);         // 12800 x 0.1
    // Byte 78 is -50 x 256 = -12800 on the left; the right, -0.128, rounds to 0.
    Add(401, {{78}, 0, -10000, 0});  // far left: right side 10^-5
    bank.PlaySlot(401, kPlayOnce);
    bank.Mix(out, 1);
    EXPECT_EQ(out[0], -12800);
    EXPECT_EQ(out[1], 0);
}

TEST_F(Mixer, SumsSaturateToSixteenBits) {
    // Four voices of 255 sum to 4 x 32512 = 130048 and four of 200 to 73728, both clipped to
    // 32767; four of 0 clip to -32768.
    for (int s = 0; s < 4; ++s) Add(400 + s, {{255, 0, 200}, 0, 0, 0});
    for (int s = 0; s < 4; ++s) bank.PlaySlot(400 + s, kPlayOnce);
    std::vector<std::int16_t> out(6);
    bank.Mix(out.data(), 3);
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, 32767, -32768, -32768, 32767, 32767}));
}

TEST_F(Mixer, VolumeAndPanChangesActAtOnce) {
    // Byte 228 gives 100 x 256 = 25600; the volume step takes a tenth, and the pan then cuts the
    // right a further tenth to 256.
    Add(400, {std::vector<std::uint8_t>(10, 228), 0, 0, 0});
    bank.PlaySlot(400, kPlayOnce);
    std::int16_t out[2];
    bank.Mix(out, 1);
    EXPECT_EQ(out[0], 25600);
    bank.SetSlotVolume(400, VolumeFor(-2000));
    bank.Mix(out, 1);
    EXPECT_EQ(out[0], 2560);
    bank.SetSlotPan(400, PanFor(-2000));
    bank.Mix(out, 1);
    EXPECT_EQ(out[0], 2560);
    EXPECT_EQ(out[1], 256);
    // 301 is one past the 0..300 volume scale.
    bank.SetSlotVolume(400, 301);  // refused: unchanged
    bank.Mix(out, 1);
    EXPECT_EQ(out[0], 2560);
}

// Random voices at random levels, started at random frames and mixed in odd chunks:
// never more than 1 from the double-precision mix, and almost always equal.
TEST_F(Mixer, StaysWithinOneOfTheDoubleReference) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> byte(0, 255), att(-10000, 0), pan(-10000, 10000);
    std::uniform_int_distribution<int> len(1, 3000), start(0, 4000), chunk(1, 700);
    for (int trial = 0; trial < 6; ++trial) {
        bank.InitSound(true);
        std::vector<RefVoice> voices;
        const int count = 1 + trial * 20;
        for (int v = 0; v < count; ++v) {
            RefVoice voice{{},
                           (att(rng) / 8) * 8,
                           (pan(rng) / 10) * 10 + (trial % 2 ? 0 : 0),
                           std::size_t(start(rng))};
            voice.samples.resize(std::size_t(len(rng)));
            // Quiet voices in big groups so the sums rarely saturate.
            const int spread = count > 20 ? 12 : 127;
            for (auto& b : voice.samples)
                b = static_cast<std::uint8_t>(128 + byte(rng) * 2 * spread / 255 - spread);
            voice.attenuation = std::min(voice.attenuation, 0);
            voices.push_back(voice);
            Add(v, voice);
        }
        const std::size_t frames = 8000;
        std::vector<std::int16_t> mixed(2 * frames);
        std::size_t done = 0;
        // Each chunk stops at the next voice's start, so every PlaySlot lands on its exact frame;
        // chunk sizes of 1..700 move the chunk edges everywhere else.
        while (done < frames) {
            for (int v = 0; v < count; ++v) {
                if (voices[v].start == done) bank.PlaySlot(v, kPlayOnce);
            }
            std::size_t next = frames;
            for (const RefVoice& v : voices) {
                if (v.start > done) next = std::min(next, v.start);
            }
            // next is always beyond done, so n is at least 1 and the loop ends.
            const std::size_t n = std::min<std::size_t>(next - done, std::size_t(chunk(rng)));
            bank.Mix(mixed.data() + 2 * done, n);
            done += n;
        }
        const std::vector<std::int16_t> reference = ReferenceMix(voices, frames);
        int equal = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            // Within 1 is the bound mix_table.h gives for up to 512 voices.
            ASSERT_LE(std::abs(mixed[i] - reference[i]), 1) << "trial " << trial << " sample " << i;
            equal += mixed[i] == reference[i];
        }
        EXPECT_GT(equal, int(mixed.size() * 99 / 100)) << "trial " << trial;
    }
}

// More voices than one biased group holds (255) still sum exactly.
TEST_F(Mixer, ManyVoicesBeyondOneGroup) {
    std::vector<RefVoice> voices;
    // 400 voices pass kMixGroupVoices (255), so the sum spans more than one biased group; frame
    // 0's bytes 125..131 sum to -768 and are compared exactly.
    for (int v = 0; v < 400; ++v) {
        RefVoice voice{
            {static_cast<std::uint8_t>(128 + (v % 7) - 3), static_cast<std::uint8_t>(131)},
            0,
            0,
            0};
        voices.push_back(voice);
        Add(v, voice);
        bank.PlaySlot(v, kPlayOnce);
    }
    std::vector<std::int16_t> out(6);
    bank.Mix(out.data(), 3);
    EXPECT_EQ(out, ReferenceMix(voices, 3));
    EXPECT_EQ(out[2], 32767);  // 400 x 768 saturates
}

TEST(MixTable, EntriesAreBiasedAndPacked) {
    std::vector<std::uint64_t> table(256);
    BuildMixTable(0, 0, table.data());
    // Byte 128 contributes nothing, leaving just the bias in each half; byte 0 at full gain is
    // -128 x 65536 = -2^23, whose biased entry is 0.
    EXPECT_EQ(table[128], (std::uint64_t{kMixBias} << 32) | kMixBias);
    EXPECT_EQ(static_cast<std::int64_t>(table[0] & 0xFFFFFFFFu) - kMixBias, -128 * 256 * 256);
    EXPECT_EQ(static_cast<std::int64_t>(table[255] >> 32) - kMixBias, 127 * 256 * 256);
    // (sum + 128) >> 8 rounds halves up: 128 gives 1, 127 gives 0, -128 gives 0 and -129 gives -1;
    // 40000 x 256 rounds to 40000 and saturates.
    EXPECT_EQ(RoundMixSum(128), 1);
    EXPECT_EQ(RoundMixSum(127), 0);
    EXPECT_EQ(RoundMixSum(-128), 0);
    EXPECT_EQ(RoundMixSum(-129), -1);
    EXPECT_EQ(RoundMixSum(std::int64_t{40000} * 256), 32767);
}

}  // namespace
