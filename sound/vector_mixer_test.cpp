// The vector mixer against the table mixer: the same integers, sample for sample, with
// each kernel this processor runs.
#include "sound/vector_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "sound/mix_fast_form.h"
#include "sound/mix_table.h"
#include "sound/sound_slot_bank.h"

namespace {

// Reads one channel of a packed mix-table entry: the low 32 bits hold left (channel 0) and the
// high 32 bits right, each stored plus kMixBias. Subtracting the bias gives the signed
// contribution the fast forms must reproduce.
std::int64_t TableEntry(const std::vector<std::uint64_t>& table, int b, int channel) {
    const std::uint64_t half =
        channel == 0 ? (table[std::size_t(b)] & 0xFFFFFFFFu) : (table[std::size_t(b)] >> 32);
    return static_cast<std::int64_t>(half) - kMixBias;
}

// Both forms of the table for this attenuation and pan give every entry exactly.
void ExpectBothFormsReproduce(std::int32_t attenuation, std::int32_t pan) {
    // Builds the table, then both fast forms from it; either form being unusable fails here,
    // before the 512 entry comparisons.
    std::vector<std::uint64_t> table(256);
    FastMixForm form;
    BuildMixTable(attenuation, pan, table.data());
    BuildFastMixForm(table.data(), form);
    ASSERT_TRUE(form.usable) << "attenuation " << attenuation << " pan " << pan;
    ASSERT_TRUE(form.wordUsable) << "attenuation " << attenuation << " pan " << pan;
    // Each byte on each channel is checked through both the byte form and the word form against
    // the table itself.
    for (int b = 0; b < 256; ++b) {
        for (int c = 0; c < 2; ++c) {
            const auto byte = static_cast<std::uint8_t>(b);
            ASSERT_EQ(FastMixContribution(form, c, byte), TableEntry(table, b, c))
                << "byte form, attenuation " << attenuation << " pan " << pan << " byte " << b
                << " channel " << c;
            ASSERT_EQ(WordMixContribution(form, c, byte), TableEntry(table, b, c))
                << "word form, attenuation " << attenuation << " pan " << pan << " byte " << b
                << " channel " << c;
        }
    }
}

// Every channel level the bank can reach is attenuation + min(0, -+pan), -20000..0:
// each one's forms must give exactly its table.
TEST(FastMixForm, ReproducesEveryReachableLevelsTableExactly) {
    // Levels below -10000 cannot come from attenuation alone, so the rest moves into pan. Level
    // -15000 gives attenuation -10000 and pan -5000; level -300 gives attenuation -300 and pan 0.
    for (std::int32_t level = -20000; level <= 0; ++level) {
        const std::int32_t attenuation = std::max(level, -10000);
        ExpectBothFormsReproduce(attenuation, level - attenuation);  // the left side takes the pan
        // Stops at the first failing level instead of reporting up to 20001 of them.
        if (testing::Test::HasFatalFailure()) return;
    }
}

// The same level splits differently between attenuation and pan, and the two factors
// round differently: every volume (0..300) and pan (0..512) the bank takes.
TEST(FastMixForm, ReproducesEveryVolumeAndPanTableExactly) {
    // Volume 0..300 maps to attenuation volume x 8 - 2400 (-2400..0), and pan 0..512 to pan x 10 -
    // 2560 (-2560..2560, 256 centred). That makes 301 x 513 tables in all.
    for (std::int32_t volume = 0; volume <= 300; ++volume) {
        for (std::int32_t pan = 0; pan <= 512; ++pan) {
            ExpectBothFormsReproduce(volume * 8 - 2400, pan * 10 - 2560);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

// No single gain explains one entry moved 1000 off its neighbours. The builder must mark both
// forms unusable, and FormFits must then reject the table for a byte-form and a word-form kernel
// alike.
TEST(FastMixForm, RefusesATableNoGainExplains) {
    std::vector<std::uint64_t> table(256);
    BuildMixTable(-600, 300, table.data());
    table[200] += 1000;  // the left entry of one byte, far off the line
    FastMixForm form;
    BuildFastMixForm(table.data(), form);
    EXPECT_FALSE(form.usable);
    EXPECT_FALSE(form.wordUsable);
    EXPECT_FALSE(FormFits(VectorKernel::Avx512, form));
    EXPECT_FALSE(FormFits(VectorKernel::Avx2, form));
}

// The bank builds only the form its kernel reads: the same form, the other left unusable.
TEST(FastMixForm, OneKernelsFormAlone) {
    // Three tables: full level centred, a mid level panned, and the quietest volume with the pan
    // hard over.
    std::vector<std::uint64_t> table(256);
    for (const auto& [attenuation, pan] :
         {std::pair{0, 0}, std::pair{-600, 300}, std::pair{-2400, -2560}}) {
        BuildMixTable(attenuation, pan, table.data());
        FastMixForm both, bytes, words, simdWords;
        BuildFastMixForm(table.data(), both);
        // The kernel-specific builder fills only the form that kernel reads: the byte form for
        // Avx512, the word form for Avx2 and Simd128. The filled form's contributions must equal
        // those of the form built for both.
        BuildFastMixForm(table.data(), VectorKernel::Avx512, bytes);
        BuildFastMixForm(table.data(), VectorKernel::Avx2, words);
        BuildFastMixForm(table.data(), VectorKernel::Simd128, simdWords);
        EXPECT_TRUE(bytes.usable && !bytes.wordUsable) << attenuation << " " << pan;
        EXPECT_TRUE(words.wordUsable && !words.usable) << attenuation << " " << pan;
        EXPECT_TRUE(simdWords.wordUsable && !simdWords.usable) << attenuation << " " << pan;
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 2; ++c) {
                const auto byte = static_cast<std::uint8_t>(b);
                ASSERT_EQ(FastMixContribution(bytes, c, byte), FastMixContribution(both, c, byte));
                ASSERT_EQ(WordMixContribution(words, c, byte), WordMixContribution(both, c, byte));
                ASSERT_EQ(WordMixContribution(simdWords, c, byte),
                          WordMixContribution(both, c, byte));
            }
        }
    }
}

// Pairs each kernel with the MixPath that makes a SoundSlotBank mix through it, plus a name for
// test output.
struct KernelCase {
    const char* name;
    VectorKernel kernel;
    MixPath path;
};

const KernelCase kKernels[] = {
    {"Avx512", VectorKernel::Avx512, MixPath::Avx512},
    {"Avx2", VectorKernel::Avx2, MixPath::Avx2},
    {"Simd128", VectorKernel::Simd128, MixPath::Simd128},
};

// Runs every kernel case but skips those not built for this target or not run by this processor,
// so the suite passes on any machine.
class EachKernel : public testing::TestWithParam<KernelCase> {
  protected:
    void SetUp() override {
        if (!VectorKernelRuns(GetParam().kernel))
            GTEST_SKIP() << "this target does not run " << GetParam().name;
    }
};

// Names each instantiation after its kernel instead of an index.
std::string KernelName(const testing::TestParamInfo<KernelCase>& info) {
    return info.param.name;
}
// Lets gtest print a failing parameter by name rather than as raw bytes.
void PrintTo(const KernelCase& c, std::ostream* os) {
    *os << c.name;
}

// A table of gain g (table units per step of s) on both channels, as BuildMixTable makes them.
void BuildLineTable(double g, std::uint64_t* table) {
    // Entry for byte b is (b - 128) x g rounded with halves up, plus kMixBias, packed the same
    // into both halves; byte 0 gives -128 x g, the largest magnitude, and byte 255 gives 127 x g.
    for (int b = 0; b < 256; ++b) {
        const auto e = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(std::floor((b - 128) * g + 0.5)) + kMixBias);
        table[b] = e | (e << 32);
    }
}

// The kernel alone, voices of their own volume and pan in rows of exactly `frames` bytes
// (a read past one is an out-of-bounds read), against the sums of their tables. Every
// fifth frame all voices read 0, the largest contribution, so voices all at full volume
// and centred reach the largest sums a run of voices may have; gain 39999.000001 takes
// the word form's remainder for 0 to its largest, 128.
TEST_P(EachKernel, AddsExactlyTheTablesEntries) {
    const VectorKernel kernel = GetParam().kernel;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255), volume(0, 300), pan(0, 512), coin(0, 1);
    enum class Level { Mixed, Full, LargestRest };  // Mixed: about half at full volume
    struct Voices {
        std::size_t count;
        Level level;
    };
    // Counts around 256 and up to 509 at full volume push the per-frame sums toward their largest.
    // Counts 1 to 3 are not whole groups of the four or two voices the header's kernels combine at
    // once.
    const Voices voiceCases[] = {{1, Level::Mixed},         {2, Level::Mixed},
                                 {3, Level::Full},          {254, Level::Full},
                                 {255, Level::Full},        {256, Level::Full},
                                 {509, Level::Mixed},       {509, Level::Full},
                                 {256, Level::LargestRest}, {509, Level::LargestRest}};
    // Frame counts just under, at and over 16 and 32, plus odd sizes, exercise each kernel's
    // leftover frames.
    const std::size_t frameCounts[] = {1, 15, 16, 17, 31, 33, 64, 100, 512};
    for (const Voices& c : voiceCases) {
        std::vector<std::vector<std::uint64_t>> tables(c.count, std::vector<std::uint64_t>(256));
        std::vector<FastMixForm> forms(c.count);
        for (std::size_t v = 0; v < c.count; ++v) {
            const bool full = c.level == Level::Full || coin(rng) == 0;
            if (c.level == Level::LargestRest) {
                BuildLineTable(39999.000001, tables[v].data());
            } else {
                // Full means volume 300 and pan 256, that is attenuation 0 and pan 0; otherwise
                // volume and pan are random.
                BuildMixTable((full ? 300 : volume(rng)) * 8 - 2400,
                              (full ? 256 : pan(rng)) * 10 - 2560, tables[v].data());
            }
            BuildFastMixForm(tables[v].data(), forms[v]);
            // Every table built here is reachable and must fit, so a refusal is a failure, not a
            // skip.
            ASSERT_TRUE(FormFits(kernel, forms[v]));
        }
        for (std::size_t frames : frameCounts) {
            std::vector<std::vector<std::uint8_t>> rows(c.count, std::vector<std::uint8_t>(frames));
            std::vector<VectorVoice> voices(c.count);
            // Sums start at 5 and -5, so a kernel that overwrote left and right instead of adding
            // to them would fail.
            std::vector<std::int64_t> left(frames, 5), right(frames, -5), wantLeft(frames, 5),
                wantRight(frames, -5);
            for (std::size_t v = 0; v < c.count; ++v) {
                for (std::size_t i = 0; i < frames; ++i) {
                    // Byte 0 every fifth frame and 255 the next, random otherwise, so both extreme
                    // bytes land at many offsets within a chunk.
                    const int b = i % 5 == 0 ? 0 : (i % 5 == 1 ? 255 : byte(rng));
                    rows[v][i] = static_cast<std::uint8_t>(b);
                    // Expected sums come straight from the tables, voice by voice, onto the same
                    // starting values.
                    wantLeft[i] += TableEntry(tables[v], b, 0);
                    wantRight[i] += TableEntry(tables[v], b, 1);
                }
                voices[v] = {rows[v].data(), &forms[v]};
            }
            VectorMixAdd(kernel, voices.data(), c.count, frames, left.data(), right.data());
            ASSERT_EQ(left, wantLeft) << c.count << " voices, " << frames << " frames";
            ASSERT_EQ(right, wantRight) << c.count << " voices, " << frames << " frames";
        }
    }
}

// RoundMixSum is the scalar reference. Each kernel must give the same int16 for every input, then
// again through the metered overload, with the same meter totals as ClipMeter::Add over
// RoundMixSumWide.
TEST_P(EachKernel, RoundsAndSaturatesAsRoundMixSumAndMetersIt) {
    const VectorKernel kernel = GetParam().kernel;
    std::mt19937 rng(9);
    std::uniform_int_distribution<std::int64_t> wide(-(std::int64_t{1} << 34),
                                                     std::int64_t{1} << 34);
    std::uniform_int_distribution<std::int64_t> near(-700, 700);
    // Around every rounding and saturation edge, and beyond them.
    const std::int64_t edges[] = {0,
                                  128,
                                  -128,
                                  32767 * 256 + 127,
                                  32767 * 256 + 128,
                                  -32768 * 256 - 128,
                                  -32768 * 256 - 129,
                                  std::int64_t{1} << 32,
                                  -(std::int64_t{1} << 32)};
    // Frame counts around 8, the SIMD128 step, plus a long run.
    for (std::size_t frames : {1, 7, 8, 9, 23, 512}) {
        std::vector<std::int64_t> left(frames), right(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            // pick is the low 4 bits of a value in -700..700, so 0..15. Below the 9 edges it picks
            // an edge jittered by -2..2, otherwise a wide value of up to 2^34 in size. right is
            // wide or small by pick's parity.
            const std::size_t pick = static_cast<std::size_t>(near(rng) & 15);
            left[i] = pick < std::size(edges) ? edges[pick] + near(rng) % 3 : wide(rng);
            right[i] = pick % 2 ? wide(rng) : near(rng);
        }
        std::vector<std::int16_t> out(2 * frames), want(2 * frames);
        for (std::size_t i = 0; i < frames; ++i) {
            want[2 * i] = RoundMixSum(left[i]);
            want[2 * i + 1] = RoundMixSum(right[i]);
        }
        VectorRoundMix(kernel, left.data(), right.data(), frames, out.data());
        ASSERT_EQ(out, want) << frames << " frames";
        // Metered: the same samples, and what saturation took, as the scalar meter finds it.
        ClipMeter meter, wantMeter;
        // Both meters start with 3 clipped, so Add must accumulate onto the count rather than
        // reset it.
        meter.clipped = 3;
        wantMeter.clipped = 3;
        for (std::size_t i = 0; i < frames; ++i) {
            wantMeter.Add(RoundMixSumWide(left[i]));
            wantMeter.Add(RoundMixSumWide(right[i]));
        }
        // Clears out, so the metered call must write every sample itself.
        std::fill(out.begin(), out.end(), std::int16_t{0});
        VectorRoundMix(kernel, left.data(), right.data(), frames, out.data(), meter);
        ASSERT_EQ(out, want) << frames << " frames, metered";
        EXPECT_EQ(meter.clipped, wantMeter.clipped) << frames << " frames";
        EXPECT_EQ(meter.high, wantMeter.high) << frames << " frames";
        EXPECT_EQ(meter.low, wantMeter.low) << frames << " frames";
    }
}

// One voice for both banks: unsigned 8-bit samples, bank volume 0..300, pan 0..512, source rate,
// and whether it plays looping.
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
    // Lengths are 1..3000 and coin yields 0..3, so one voice in four plays at 11025 Hz and one in
    // four loops, and head and tail silences span 0 to 3 eighths.
    std::uniform_int_distribution<int> byte(0, 255), volume(0, 300), pan(0, 512), len(1, 3000),
        coin(0, 3);
    std::vector<VoiceSpec> voices;
    for (int v = 0; v < count; ++v) {
        // Braced initialization evaluates left to right, so the draws happen in the same order on
        // every compiler and the voices repeat with the seed.
        VoiceSpec spec{std::vector<std::uint8_t>(std::size_t(len(rng)), 128),
                       loud ? 300 : volume(rng), pan(rng), coin(rng) == 0 ? 11025u : 22050u,
                       coin(rng) == 0};
        // Samples from head up to tail are random; the rest stay at the midpoint byte 128.
        const std::size_t head = spec.samples.size() * std::size_t(coin(rng)) / 8;
        const std::size_t tail =
            spec.samples.size() - spec.samples.size() * std::size_t(coin(rng)) / 8;
        for (std::size_t i = head; i < tail; ++i)
            spec.samples[i] = static_cast<std::uint8_t>(byte(rng));
        voices.push_back(std::move(spec));
    }
    return voices;
}

// Reinitializes the bank, then creates, fills and levels slot v for voice v, with the voice's rate
// as both sample rate and byte rate, one byte per sample.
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

// Two banks with the same voices, one mixing through the kernel and one through tables, get
// identical play calls and mix spans. After each span their output and every slot's playing flag
// and position must agree.
TEST_P(EachKernel, GivesTheTableMixersSamplesExactly) {
    SoundSlotBank vector(BankAccess::Shared, GetParam().path);
    SoundSlotBank table(BankAccess::Shared, MixPath::Table);
    ASSERT_EQ(vector.MixKernel(), GetParam().kernel);
    ASSERT_FALSE(table.MixesWithVectors());
    std::mt19937 rng(16);
    std::uniform_int_distribution<int> chunk(1, 1300), pick(0, 1 << 30);
    // Counts below, at and above four voices, up to 512.
    const int counts[] = {1, 3, 4, 5, 96, 300, 512};
    for (int count : counts) {
        for (bool loud : {false, true}) {
            const std::vector<VoiceSpec> voices = RandomVoices(rng, count, loud);
            Load(vector, voices);
            Load(table, voices);
            for (int round = 0; round < 12; ++round) {
                // Start a few voices, restart some, then mix a random span.
                for (int k = 0; k < 1 + count / 4; ++k) {
                    // A slot may be picked twice or already be playing, so restarts are exercised
                    // too.
                    const int slot = pick(rng) % count;
                    const int mode = voices[std::size_t(slot)].looping ? kPlayLooping : kPlayOnce;
                    vector.PlaySlot(slot, mode);
                    table.PlaySlot(slot, mode);
                }
                // Spans of 1..1300 frames end at arbitrary points in each voice.
                const auto n = static_cast<std::size_t>(chunk(rng));
                std::vector<std::int16_t> a(2 * n), b(2 * n);
                vector.Mix(a.data(), n);
                table.Mix(b.data(), n);
                ASSERT_EQ(a, b) << count << " voices, loud " << loud << ", round " << round;
                for (int slot = 0; slot < count; ++slot) {
                    ASSERT_EQ(vector.SlotPlaying(slot), table.SlotPlaying(slot)) << "slot " << slot;
                    ASSERT_EQ(vector.SlotPlayPosition(slot), table.SlotPlayPosition(slot))
                        << "slot " << slot;
                }
            }
        }
    }
}

// Each instantiation is named after its kernel through KernelName.
INSTANTIATE_TEST_SUITE_P(Kernels, EachKernel, testing::ValuesIn(kKernels), KernelName);

// MixPath::Fastest must use whatever FastestVectorKernel reports. With both x86 kernels running,
// the timed choice is made once, so a second bank gets the same kernel. A single running kernel is
// chosen outright, and with none the bank mixes from its tables.
TEST(VectorMixer, FastestPathTakesTheFastestKernelThereIs) {
    const SoundSlotBank fastest(BankAccess::Shared, MixPath::Fastest);
    EXPECT_EQ(fastest.MixKernel(), FastestVectorKernel());
    const bool wide = VectorKernelRuns(VectorKernel::Avx512),
               narrow = VectorKernelRuns(VectorKernel::Avx2);
    if (wide && narrow) {
        // Chosen by timing, once: either may win, but the answer stays.
        ASSERT_TRUE(FastestVectorKernel().has_value());
        EXPECT_EQ(FastestVectorKernel(),
                  SoundSlotBank(BankAccess::Shared, MixPath::Fastest).MixKernel());
    } else if (wide) {
        EXPECT_EQ(FastestVectorKernel(), VectorKernel::Avx512);
    } else if (narrow) {
        EXPECT_EQ(FastestVectorKernel(), VectorKernel::Avx2);
    } else if (VectorKernelRuns(VectorKernel::Simd128)) {
        EXPECT_EQ(FastestVectorKernel(), VectorKernel::Simd128);
    } else {
        EXPECT_FALSE(fastest.MixesWithVectors());
    }
}

}  // namespace
