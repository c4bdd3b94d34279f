/*
 * Loads the shipped drum WAVE images into sound slots. kKit pairs each drum name with two slots.
 * LoadDrumKit walks that table and, when asked, copies HAT2 into ten more slots. Each load goes
 * through LoadDrumSample, which reads the sample count and format at fixed offsets and checks the
 * count against the image's size before the bank creates and fills the slot.
 */
#include "sound/drum_kit.h"

#include <cstring>

#include "sound/wave_format.h"

namespace {

struct KitEntry {
    std::string_view name;
    int slot;
};

constexpr KitEntry kKit[] = {
    {"BASS1", 472},  {"BASS1", 473},  {"BASS2", 474},   {"BASS2", 475},
    {"SNARE1", 476}, {"SNARE1", 477}, {"HAT1", 480},    {"HAT1", 481},
    {"HAT2", 482},   {"HAT2", 483},   {"SYMBAL1", 484}, {"SYMBAL1", 485},
};

constexpr int kUpperHatFirst = 486;
constexpr int kUpperHatLast = 495;

}  // namespace

bool LoadDrumSample(SlotControl& slots, const DrumLookup& lookup, std::string_view name, int slot) {
    if (!lookup) return false;
    const std::span<const std::uint8_t> image = lookup(name);
    if (image.size() < kDrumSamplesOffset) return false;
    std::uint32_t count = 0;
    std::memcpy(&count, image.data() + kDrumCountOffset, sizeof count);
    // The subtraction is safe after the size check, so even a count of 0xFFFFFFFF is compared
    // without overflow and rejected.
    if (count > image.size() - kDrumSamplesOffset) return false;
    WaveFormat format{};
    std::memcpy(&format, image.data() + kDrumFormatOffset, sizeof format);
    if (!slots.CreateSlotBuffer(slot, count, format)) return false;
    return slots.FillSlot(slot, image.data() + kDrumSamplesOffset, count);
}

void LoadDrumKit(SlotControl& slots, const DrumLookup& lookup, const VoiceOptions& options) {
    // Results are ignored: a drum that fails leaves its slot empty, and the rest still load.
    for (const KitEntry& entry : kKit) LoadDrumSample(slots, lookup, entry.name, entry.slot);
    if (options.hatsOnUpperKeys) {
        for (int slot = kUpperHatFirst; slot <= kUpperHatLast; ++slot) {
            LoadDrumSample(slots, lookup, "HAT2", slot);
        }
    }
}
