// Drum image target: one WAVE image through the drum loader and the kit (as every drum
// of the player), then the mixer playing the loaded slots.
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "sound/drum_kit.h"
#include "sound/sound_slot_bank.h"
#include "sound/wave_format.h"

namespace {

constexpr int kFirstDrumSlot = 472;
constexpr int kLastDrumSlot = 495;

// Whether the loader should take the image: long enough for the samples it promises,
// and a format and size the bank accepts.
bool Loadable(std::span<const std::uint8_t> image, std::uint32_t& count) {
    if (image.size() < kDrumSamplesOffset) return false;
    std::memcpy(&count, image.data() + kDrumCountOffset, sizeof count);
    WaveFormat f{};
    std::memcpy(&f, image.data() + kDrumFormatOffset, sizeof f);
    return count <= image.size() - kDrumSamplesOffset && count > 0 && count <= kMaxSlotBytes &&
           f.formatTag == kWaveFormatPcm && f.channels == 1 && f.bitsPerSample == 8 &&
           f.blockAlign == 1 && f.samplesPerSec >= kMinSlotRate && f.samplesPerSec <= kMaxSlotRate;
}

}  // namespace

void FuzzDrumImage(std::span<const std::uint8_t> image) {
    static SoundSlotBank bank;
    bank.InitSound(true);
    const DrumLookup lookup = [image](std::string_view) { return image; };

    std::uint32_t count = 0;
    const bool loadable = Loadable(image, count);
    FuzzExpect(LoadDrumSample(bank, lookup, "BASS1", kFirstDrumSlot) == loadable,
               "drum loader result");
    FuzzExpect(bank.SlotFilled(kFirstDrumSlot) == loadable, "drum slot filled");
    if (loadable) {
        const std::vector<std::uint8_t> samples = bank.SlotSamples(kFirstDrumSlot);
        FuzzExpect(samples.size() == count &&
                       std::memcmp(samples.data(), image.data() + kDrumSamplesOffset, count) == 0,
                   "drum samples differ from the image");
    }

    LoadDrumKit(bank, lookup, kPlayedSongVoices);
    for (int slot = kFirstDrumSlot; slot <= kLastDrumSlot; ++slot) {
        bank.SetSlotVolume(slot, slot % 2 == 0 ? 250 : 175);
        bank.SetSlotPan(slot, 96 + slot % 7 * 50);
        bank.PlaySlot(slot, slot == kLastDrumSlot ? kPlayLooping : kPlayOnce);
    }
    std::int16_t out[2 * 512];
    for (int chunk = 0; chunk < 4; ++chunk) bank.Mix(out, 512);
    bank.FramesUntilSilent();
    bank.StopAllSlots();
}
