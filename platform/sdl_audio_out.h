// The live sound device: 22050 Hz, 16-bit stereo, pulled through an AudioSource.
#pragma once

#include <SDL.h>

#include "platform/audio_out.h"

class SdlAudioOut {
public:
    static constexpr int kBufferFrames = 512;

    SdlAudioOut() = default;
    SdlAudioOut(const SdlAudioOut&) = delete;
    SdlAudioOut& operator=(const SdlAudioOut&) = delete;
    ~SdlAudioOut();

    // Opens the device paused. False when there is none (SDL_AUDIODRIVER is honoured);
    // the caller then runs silent.
    bool Open(AudioSource& source);
    // Starts pulling; nothing happens before.
    void Start();
    // Stops the callback for good; no RenderAudio call runs after this returns.
    void Close();

    bool IsOpen() const { return device_ != 0; }
    // Frames per callback the device granted (0 when closed).
    int BufferFrames() const { return bufferFrames_; }

private:
    static void Callback(void* userdata, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
    int bufferFrames_ = 0;
    bool subsystemUp_ = false;
};
