// Pulls an audio source at the pace of real time and throws the sound away: what
// drives the steps when there is no audio device.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio_out.h"

class PacedPullThread {
public:
    PacedPullThread() = default;
    ~PacedPullThread() { Stop(); }
    PacedPullThread(const PacedPullThread&) = delete;
    PacedPullThread& operator=(const PacedPullThread&) = delete;

    // Renders `source` in millisecond slices against the steady clock, so that frame k
    // is rendered at about k / 22050 s after the start. Does nothing while running.
    void Start(AudioSource& source);
    // Ends the thread; no render runs after this returns.
    void Stop();

private:
    void Loop(AudioSource& source);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};
