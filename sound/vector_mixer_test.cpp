// The vector mixer against the table mixer: the same integers, sample for sample.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sound/mix_fast_form.h"
#include "sound/mix_table.h"
#include "sound/sound_slot_bank.h"

namespace {

// Every channel level the bank can reach is attenuation + min(0, -+pan), -20000..0:
// each one's split must give exactly its table.
TEST(FastMixForm, ReproducesEveryReachableTableExactly) {
    std::vector<std::uint64_t> table(256);
    FastMixForm form;
    int checked = 0;
    for (std::int32_t level = -20000; level <= 0; ++level) {
        const std::int32_t attenuation = std::max(level, -10000);
        const std::int32_t pan = level - attenuation;  // 0 or negative: the left side takes it
        BuildMixTable(attenuation, pan, table.data());
        ASSERT_TRUE(BuildFastMixForm(table.data(), form)) << "level " << level;
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 2; ++c) {
                const std::uint64_t half = c == 0 ? (table[b] & 0xFFFFFFFFu) : (table[b] >> 32);
                ASSERT_EQ(FastMixContribution(form, c, static_cast<std::uint8_t>(b)),
                          static_cast<std::int64_t>(half) - kMixBias)
                    << "level " << level << " byte " << b << " channel " << c;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 20001);
}

struct VoiceSpec {
    std::vector<std::uint8_t> samples;
    std::int32_t volume;
    std::int32_t pan;
    std::uint32_t rate;
    bool looping;
};

// Loud and quiet voices, silent heads and tails, voices shorter than a chunk, loops,
// other rates; started between mixes of random sizes.
std::vector<VoiceSpec> RandomVoices(std::mt19937& rng, int count, bool loud) {
    std::uniform_int_distribution<int> byte(0, 255), volume(0, 300), pan(0, 512), len(1, 3000), coin(0, 3);
    std::vector<VoiceSpec> voices;
    for (int v = 0; v < count; ++v) {
        VoiceSpec spec{std::vector<std::uint8_t>(std::size_t(len(rng)), 128), loud ? 300 : volume(rng), pan(rng),
                       coin(rng) == 0 ? 11025u : 22050u, coin(rng) == 0};
        const std::size_t head = spec.samples.size() * std::size_t(coin(rng)) / 8;
        const std::size_t tail = spec.samples.size() - spec.samples.size() * std::size_t(coin(rng)) / 8;
        for (std::size_t i = head; i < tail; ++i) spec.samples[i] = static_cast<std::uint8_t>(byte(rng));
        voices.push_back(std::move(spec));
    }
    return voices;
}

void Load(SoundSlotBank& bank, const std::vector<VoiceSpec>& voices) {
    bank.InitSound(true);
    for (std::size_t v = 0; v < voices.size(); ++v) {
        const int slot = static_cast<int>(v);
        WaveFormat format = kVoiceFormat;
        format.samplesPerSec = voices[v].rate;
        format.avgBytesPerSec = voices[v].rate;
        const auto size = static_cast<std::uint32_t>(voices[v].samples.size());
        ASSERT_TRUE(bank.CreateSlotBuffer(slot, size, format));
        ASSERT_TRUE(bank.FillSlot(slot, voices[v].samples.data(), size));
        bank.SetSlotVolume(slot, voices[v].volume);
        bank.SetSlotPan(slot, voices[v].pan);
    }
}

TEST(VectorMixer, GivesTheTableMixersSamplesExactly) {
    SoundSlotBank vector(BankAccess::Shared, MixPath::Fastest);
    SoundSlotBank table(BankAccess::Shared, MixPath::Table);
    if (!vector.MixesWithVectors()) GTEST_SKIP() << "this processor has no AVX-512 VBMI/VNNI";
    ASSERT_FALSE(table.MixesWithVectors());
    std::mt19937 rng(16);
    std::uniform_int_distribution<int> chunk(1, 1300), pick(0, 1 << 30);
    const int counts[] = {1, 3, 4, 5, 96, 300, 512};
    for (int count : counts) {
        for (bool loud : {false, true}) {
            const std::vector<VoiceSpec> voices = RandomVoices(rng, count, loud);
            Load(vector, voices);
            Load(table, voices);
            for (int round = 0; round < 12; ++round) {
                // Start a few voices, restart some, then mix a random span.
                for (int k = 0; k < 1 + count / 4; ++k) {
                    const int slot = pick(rng) % count;
                    const int mode = voices[std::size_t(slot)].looping ? kPlayLooping : kPlayOnce;
                    vector.PlaySlot(slot, mode);
                    table.PlaySlot(slot, mode);
                }
                const auto n = static_cast<std::size_t>(chunk(rng));
                std::vector<std::int16_t> a(2 * n), b(2 * n);
                vector.Mix(a.data(), n);
                table.Mix(b.data(), n);
                ASSERT_EQ(a, b) << count << " voices, loud " << loud << ", round " << round;
                for (int slot = 0; slot < count; ++slot) {
                    ASSERT_EQ(vector.SlotPlaying(slot), table.SlotPlaying(slot)) << "slot " << slot;
                    ASSERT_EQ(vector.SlotPlayPosition(slot), table.SlotPlayPosition(slot)) << "slot " << slot;
                }
            }
        }
    }
}

}  // namespace
