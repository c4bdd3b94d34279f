/*
 * Tests the drum kit from three sides. The six shipped images must have the exact 58-byte WAVE
 * header the loader reads and must hold a real sound. LoadDrumKit must fill exactly the table's
 * slots, with or without the upper hats. LoadDrumSample must load or refuse crafted images without
 * reading past their bytes, must leave slots empty when the lookup or device is missing, and loud
 * and soft copies must play and pan together.
 */
#include "sound/drum_kit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "sound/sequencer.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"
#include "tests/support/song/test_songs.h"

namespace {

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

struct DrumCase {
    const char* name;
    std::uint32_t bytes;
};

class ShippedDrums : public testing::TestWithParam<DrumCase> {};

TEST_P(ShippedDrums, AreFiftyEightByteHeaderWaveImages) {
    const std::span<const std::uint8_t> image = drum_samples::Find(GetParam().name);
    const std::uint32_t n = GetParam().bytes;
    // The image is the header, then n samples, then one pad byte when n is odd. For example,
    // BASS2: 58 + 1897 + 1 = 1956.
    ASSERT_EQ(image.size(), 58 + n + (n & 1));
    auto tag = [&](std::size_t at) {
        return std::string(reinterpret_cast<const char*>(image.data() + at), 4);
    };
    EXPECT_EQ(tag(0), "RIFF");
    // The RIFF size counts everything after its own 8 bytes.
    EXPECT_EQ(Read32(image, 4), image.size() - 8);
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    // An 18-byte fmt chunk spans bytes 20 to 38, which puts "fact" at 38 and the data count at 54.
    EXPECT_EQ(Read32(image, 16), 18u);
    WaveFormat format;
    std::memcpy(&format, image.data() + 20, sizeof format);
    EXPECT_EQ(std::memcmp(&format, &kVoiceFormat, sizeof format), 0);
    EXPECT_EQ(tag(38), "fact");
    EXPECT_EQ(Read32(image, 42), 4u);
    EXPECT_EQ(Read32(image, 46), n);
    EXPECT_EQ(tag(50), "data");
    EXPECT_EQ(Read32(image, 54), n);
    if (n & 1) {
        EXPECT_EQ(image.back(), 0);
    }
    // A real sound: loud somewhere, and ending in silence.
    int peak = 0;
    // The peak is the greatest distance of a sample from 128, the middle value the sound must also
    // end on.
    for (std::uint32_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(image[58 + i] - 128));
    EXPECT_GT(peak, 90);
    EXPECT_EQ(image[58 + n - 1], 128);
}

INSTANTIATE_TEST_SUITE_P(Kit, ShippedDrums,
                         testing::Values(DrumCase{"BASS1", 2016}, DrumCase{"BASS2", 1897},
                                         DrumCase{"SNARE1", 3234}, DrumCase{"HAT1", 15076},
                                         DrumCase{"HAT2", 738}, DrumCase{"SYMBAL1", 15567}));

class Kit : public testing::TestWithParam<bool> {};

TEST_P(Kit, FillsThePairsOfTheTable) {
    const bool upperHats = GetParam();
    SoundSlotBank bank;
    bank.InitSound(true);
    LoadDrumKit(bank, drum_samples::Find, VoiceOptions{.hatsOnUpperKeys = upperHats});
    const std::map<int, std::string> editorKit = {
        {472, "BASS1"},  {473, "BASS1"},  {474, "BASS2"},   {475, "BASS2"},
        {476, "SNARE1"}, {477, "SNARE1"}, {480, "HAT1"},    {481, "HAT1"},
        {482, "HAT2"},   {483, "HAT2"},   {484, "SYMBAL1"}, {485, "SYMBAL1"}};
    // Covers 472 to 495. Slots 478 and 479 are never in the table, and 486 to 495 are filled only
    // with the option.
    for (int slot = 472; slot <= 495; ++slot) {
        std::string name;
        if (editorKit.count(slot)) name = editorKit.at(slot);
        if (upperHats && slot >= 486) name = "HAT2";
        if (name.empty()) {
            EXPECT_FALSE(bank.SlotFilled(slot)) << slot;
            continue;
        }
        const std::span<const std::uint8_t> image = drum_samples::Find(name);
        // The expected bytes come from the image's own data count, not from the case table.
        const std::uint32_t n = Read32(image, 54);
        EXPECT_EQ(bank.SlotSamples(slot),
                  std::vector<std::uint8_t>(image.begin() + 58, image.begin() + 58 + n))
            << slot;
        EXPECT_EQ(bank.SlotAttenuation(slot), 0);  // full volume until the first rebuild
    }
    // Slots below the kit's range must stay untouched.
    for (int slot = 400; slot < 472; ++slot) EXPECT_FALSE(bank.SlotFilled(slot));
}

INSTANTIATE_TEST_SUITE_P(UpperHatsOrNot, Kit, testing::Bool());

// Builds an image with the given count field around `samples` real sample bytes.
std::vector<std::uint8_t> Image(std::uint32_t count, std::size_t samples,
                                WaveFormat format = kVoiceFormat) {
    // Every byte except the format and count starts as 140, so the result depends only on those
    // two fields and on the length.
    std::vector<std::uint8_t> image(58 + samples, 140);
    std::memcpy(image.data() + 20, &format, sizeof format);
    std::memcpy(image.data() + 54, &count, sizeof count);
    return image;
}

struct HostileCase {
    const char* what;
    std::vector<std::uint8_t> image;
    bool loads;
};

class Images : public testing::TestWithParam<HostileCase> {};

TEST_P(Images, AreNeverReadOutsideTheirBytes) {
    SoundSlotBank bank;
    bank.InitSound(true);
    const std::vector<std::uint8_t>& image = GetParam().image;
    // The lookup ignores the name and hands back the case's bytes by reference; they stay alive
    // for the whole test.
    const DrumLookup lookup = [&](std::string_view) {
        return std::span<const std::uint8_t>(image);
    };
    EXPECT_EQ(LoadDrumSample(bank, lookup, "X", 472), GetParam().loads) << GetParam().what;
    EXPECT_EQ(bank.SlotFilled(472), GetParam().loads);
}

// Empty, 57-byte, count-past-end and 0xFFFFFFFF images fail in LoadDrumSample's own checks. A zero
// count and the 16-bit stereo format pass those checks, so their refusal comes from the bank's
// CreateSlotBuffer or FillSlot.
INSTANTIATE_TEST_SUITE_P(
    Table, Images,
    testing::Values(HostileCase{"empty", {}, false},
                    HostileCase{"57 bytes", std::vector<std::uint8_t>(57), false},
                    HostileCase{"header only, count 0", Image(0, 0), false},
                    HostileCase{"count one past the end", Image(11, 10), false},
                    HostileCase{"count 0xFFFFFFFF", Image(0xFFFFFFFFu, 10), false},
                    HostileCase{"exact fit without pad", Image(10, 10), true},
                    HostileCase{"fewer than present", Image(3, 10), true},
                    HostileCase{"16-bit stereo format",
                                Image(10, 10, {1, 2, 22050, 88200, 4, 16, 0}), false},
                    HostileCase{"other rate", Image(10, 10, {1, 1, 8000, 8000, 1, 8, 0}), true}));

TEST(DrumKit, MissingImagesAndNoDeviceLeaveSlotsEmpty) {
    SoundSlotBank bank;
    bank.InitSound(true);
    // SNARE2 is not among the shipped images, so its lookup gives nothing to load.
    EXPECT_FALSE(LoadDrumSample(bank, drum_samples::Find, "SNARE2", 476));
    EXPECT_FALSE(LoadDrumSample(bank, DrumLookup{}, "BASS1", 472));
    const VoiceOptions upperHats{.hatsOnUpperKeys = true};
    // An empty DrumLookup fails every load, even with the upper hats on.
    LoadDrumKit(bank, DrumLookup{}, upperHats);
    SoundSlotBank silent;
    silent.InitSound(false);
    // The bank started with InitSound(false) takes no buffers, so every slot stays empty despite
    // real images.
    LoadDrumKit(silent, drum_samples::Find, upperHats);
    for (int slot = 472; slot <= 495; ++slot) {
        EXPECT_FALSE(bank.SlotFilled(slot));
        EXPECT_FALSE(silent.SlotFilled(slot));
    }
}

TEST(DrumKit, LoudAndSoftCopiesSoundTogether) {
    SoundSlotBank bank;
    bank.InitSound(true);
    LoadDrumKit(bank, drum_samples::Find, VoiceOptions{});
    Song song =
        SongBuilder().Key(3, 0, 0).Key(3, 0, 1).Key(3, 0, 6).Key(3, 0, 7).Key(3, 0, 14).Build();
    RebuildVoices(bank, song, VoiceOptions{});
    // After RebuildVoices the loud copy of a drum sits at -400 and the soft copy at -1000.
    EXPECT_EQ(bank.SlotAttenuation(472), -400);
    EXPECT_EQ(bank.SlotAttenuation(473), -1000);
    // Triggering step 0 starts both copies of BASS1, and nothing else sounds.
    TriggerStep(song, 0, bank);
    EXPECT_EQ(bank.SoundingCount(), 2);
    EXPECT_TRUE(bank.SlotPlaying(472));
    EXPECT_TRUE(bank.SlotPlaying(473));
    // A pan code pans the filled drum slots; empty ones ignore it.
    song.tracks[3][1] = WithPan(0, 1);
    TriggerStep(song, 1, bank);
    EXPECT_EQ(bank.SlotPan(472), -1600);
    // Slot 485 never played yet still takes the pan, because it is filled.
    EXPECT_EQ(bank.SlotPan(485), -1600);
}

}  // namespace
