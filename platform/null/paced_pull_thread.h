// Pulls an audio source at the pace of real time and throws the sound away: what
// drives the steps when there is no audio device.
#pragma once

#include <memory>

#include "platform/audio_out.h"

class PacedPullThread {
  public:
    PacedPullThread();
    ~PacedPullThread();
    PacedPullThread(const PacedPullThread&) = delete;
    PacedPullThread& operator=(const PacedPullThread&) = delete;

    // Renders `source` in millisecond slices against the steady clock, so that frame k
    // is rendered at about k / `rate` s after the start. Does nothing while running.
    void Start(AudioSource& source, int rate);
    // Ends the thread; no render runs after this returns.
    void Stop();

  private:
    struct Runner;  // the thread and its stop signal
    std::unique_ptr<Runner> runner_;
};
