// A stand-in for the slot bank that records what is asked of it, optionally
// passing every call on; used to test and to trace the sequencer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/slot_control.h"

struct SlotEvent {
    enum class Kind { Create, Fill, Release, Play, Volume, Pan } kind;
    int slot;
    std::int32_t value;  // bytes, count, mode, volume or pan as passed
    bool operator==(const SlotEvent&) const = default;
};

class SlotRecorder : public SlotControl {
  public:
    explicit SlotRecorder(SlotControl* forward = nullptr) : forward_(forward) {}

    bool CreateSlotBuffer(int slot, std::uint32_t bytes, const WaveFormat& format) override;
    bool FillSlot(int slot, const std::uint8_t* samples, std::uint32_t count) override;
    void ReleaseSlot(int slot) override;
    void PlaySlot(int slot, int mode) override;
    void SetSlotVolume(int slot, std::int32_t volume) override;
    void SetSlotPan(int slot, std::int32_t pan) override;

    const std::vector<SlotEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }
    // The pans and restarts so far as one line of text: "pan<t>=<value>" for the 24
    // slots of track t set to one value in a row, the slot number of each mode-1
    // restart, anything else as "<kind>:<slot>=<value>"; space-separated.
    std::string StepActions() const;

  private:
    SlotControl* forward_;
    std::vector<SlotEvent> events_;
};
