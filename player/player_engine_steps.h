// The sound engine's player sequencer as the player's StepControl.
#pragma once

#include "player/step_control.h"
#include "sound/player_engine.h"

// Passes each StepControl call unchanged to PlayerEngine. It holds only a reference, so the engine
// must outlive it.
class PlayerEngineSteps : public StepControl {
  public:
    explicit PlayerEngineSteps(PlayerEngine& engine) : engine_(engine) {}
    void StartStepTimer(std::uint32_t waitMs) override { engine_.StartStepTimer(waitMs); }
    void StopStepTimer() override { engine_.StopStepTimer(); }
    void Play() override { engine_.Play(); }
    void Stop() override { engine_.Stop(); }
    void Rewind() override { engine_.Rewind(); }

  private:
    PlayerEngine& engine_;
};
