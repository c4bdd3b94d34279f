// What the player's commands drive: the step timer and the sequencer's run state.
// PlayerEngine provides it in the program; tests put a recording fake in its place.
#pragma once

#include <cstdint>

class StepControl {
  public:
    virtual ~StepControl() = default;
    // Stepping anew every waitMs; the first step one wait after the start.
    virtual void StartStepTimer(std::uint32_t waitMs) = 0;
    // Returns once no step runs; none starts until the next StartStepTimer.
    virtual void StopStepTimer() = 0;
    virtual void Play() = 0;  // only has an effect once a song was loaded
    virtual void Stop() = 0;
    virtual void Rewind() = 0;  // position := -1
};
