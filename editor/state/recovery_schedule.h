// What the frame loop tells the song's recovery copy after each frame and asks of it,
// so the loop needs nothing of how or where copies are written.
#pragma once

#include <cstdint>
#include <string_view>

// The sign shown when a copy could not be written.
inline constexpr std::string_view kRecoveryFailedSign = "NO RECOVERY COPY";

class RecoverySchedule {
  public:
    virtual ~RecoverySchedule() = default;
    // Once per frame: `changeCount` grows with every change of the song.
    virtual void AfterFrame(std::uint64_t changeCount, std::uint32_t nowMs) = 0;
    // True once for each copy that could not be written since the last call.
    virtual bool TakeWriteFailure() = 0;
};
