// The percussion track's drum kit: six WAVE images loaded into loud/soft slot pairs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "sound/slot_control.h"
#include "sound/voice_options.h"

// The WAVE image of a drum by name ("BASS1", ...), or an empty span.
using DrumLookup = std::function<std::span<const std::uint8_t>(std::string_view name)>;

// Where a drum image keeps what the loader reads.
constexpr std::size_t kDrumFormatOffset = 20;
constexpr std::size_t kDrumCountOffset = 54;
constexpr std::size_t kDrumSamplesOffset = 58;

// Loads the drum image `name` into the slot with the image's own wave format. False
// (slot left empty) when the image is missing, too short for its header or for the
// sample count it states, or the bank refuses the buffer.
bool LoadDrumSample(SlotControl& slots, const DrumLookup& lookup, std::string_view name, int slot);

// BASS1 472/473, BASS2 474/475, SNARE1 476/477, HAT1 480/481, HAT2 482/483,
// SYMBAL1 484/485; with options.hatsOnUpperKeys HAT2 into 486..495 as well. Failures
// are skipped.
void LoadDrumKit(SlotControl& slots, const DrumLookup& lookup, const VoiceOptions& options);
