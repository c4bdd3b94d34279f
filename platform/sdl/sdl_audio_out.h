// The live sound device: 16-bit stereo at the source's rate, pulled through an AudioSource.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "platform/audio_out.h"

class SdlAudioOut {
  public:
    // 11.6 ms at 22050 Hz: a note clicked sounds at most this much after its frame.
    static constexpr int kBufferFrames = 256;

    SdlAudioOut() = default;
    SdlAudioOut(const SdlAudioOut&) = delete;
    SdlAudioOut& operator=(const SdlAudioOut&) = delete;
    ~SdlAudioOut();

    // Opens the device paused, pulling `source` at `rate` frames per second. False when
    // there is none (SDL_AUDIODRIVER is honoured); the caller then runs silent.
    bool Open(AudioSource& source, int rate);
    // Starts pulling; nothing happens before.
    void Start();
    // Stops the callback for good; no RenderAudio call runs after this returns.
    void Close();

    bool IsOpen() const { return device_ != 0; }
    // Frames per callback the device granted (0 when closed).
    int BufferFrames() const { return bufferFrames_; }
    // The longest time one callback took so far, in nanoseconds. (SDL 2 tells nothing
    // of underruns, so this is what shows whether the callback keeps up.)
    std::int64_t LongestCallbackNs() const { return longestCallbackNs_.load(); }
    // The same in the audio thread's own CPU time: the work, without the waits of a
    // loaded machine's scheduler.
    std::int64_t LongestCallbackCpuNs() const { return longestCallbackCpuNs_.load(); }

    // True once the audio thread runs at real-time priority.
    bool RealTime() const { return realTime_.load(); }

  private:
    static void Callback(void* userdata, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
    int bufferFrames_ = 0;
    bool subsystemUp_ = false;
    bool priorityAsked_ = false;  // set by Open, then by the audio thread at its first callback
    std::atomic<std::int64_t> longestCallbackNs_{0};
    std::atomic<std::int64_t> longestCallbackCpuNs_{0};
    std::atomic<bool> realTime_{false};
};
