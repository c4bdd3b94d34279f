// The slot operations the synthesizer, drum kit and sequencer issue. The bank
// implements them (locking per call, or all under one held lock); tests put a
// recording implementation in its place.
#pragma once

#include <cstdint>

#include "sound/wave_format.h"

constexpr int kSlotCount = 512;
constexpr int kFirstVoiceSlot = 400;  // slot of key k of track t: 400 + 24t + k

constexpr int VoiceSlot(int track, int key) {
    return kFirstVoiceSlot + 24 * track + key;
}

constexpr std::int32_t kCentrePan = 256;  // on the 0..512 pan scale

// PlaySlot modes.
constexpr int kPlayOnce = 1;      // stop, rewind, play once from the first sample
constexpr int kPlayLooping = -1;  // play looping from the current position
constexpr int kPlayStop = 0;      // stop, keeping the position

class SlotControl {
  public:
    virtual ~SlotControl() = default;
    // Creates a buffer of `bytes` silent samples in the slot (replacing what it held).
    // Refused (false, slot left as it was): no device, slot outside 0..511, 0 bytes or
    // more than 4 MiB, or a format other than 8-bit mono PCM at 100..200000 Hz.
    virtual bool CreateSlotBuffer(int slot, std::uint32_t bytes, const WaveFormat& format) = 0;
    // Copies `count` samples to the start of the slot's buffer; false when the slot is
    // empty, count is 0 or the buffer is shorter than count.
    virtual bool FillSlot(int slot, const std::uint8_t* samples, std::uint32_t count) = 0;
    virtual void ReleaseSlot(int slot) = 0;
    virtual void PlaySlot(int slot, int mode) = 0;
    // Volume on the 0..300 scale: attenuation volume x 8 - 2400 hundredths of a dB.
    virtual void SetSlotVolume(int slot, std::int32_t volume) = 0;
    // Pan on the 0..512 scale: pan x 10 - 2560 hundredths of a dB, 256 = centre.
    virtual void SetSlotPan(int slot, std::int32_t pan) = 0;
};
