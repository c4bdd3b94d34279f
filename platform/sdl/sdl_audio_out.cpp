// SDL audio device over an AudioSource.
#include "platform/sdl/sdl_audio_out.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::int64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Real-time round-robin scheduling for the calling thread, at a modest priority, so a
// busy machine cannot hold a callback back past its buffer. Granted to root and to
// users with an rtprio limit; elsewhere the thread keeps its normal priority.
bool AskRealTimePriority() {
    sched_param param{};
    param.sched_priority = std::min(10, sched_get_priority_max(SCHED_RR));
    return pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

// ZQK_AUDIO_REALTIME=0 leaves the audio thread's priority as it is.
bool RealTimeWanted() {
    const char* wanted = std::getenv("ZQK_AUDIO_REALTIME");
    return wanted == nullptr || std::string_view(wanted) != "0";
}

void KeepLongest(std::atomic<std::int64_t>& longest, std::int64_t took) {
    if (took > longest.load(std::memory_order_relaxed))
        longest.store(took, std::memory_order_relaxed);
}

}  // namespace

SdlAudioOut::~SdlAudioOut() {
    Close();
}

bool SdlAudioOut::Open(AudioSource& source, int rate) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemUp_ = true;
    source_ = &source;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOut::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware runs at, so the
    // source always renders exactly `rate` Hz stereo 16-bit.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Close();
        return false;
    }
    bufferFrames_ = have.samples;
    // Decided here, so the callback only acts on it (once, on its own thread).
    priorityAsked_ = !RealTimeWanted();
    return true;
}

void SdlAudioOut::Start() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOut::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
    }
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
    }
    source_ = nullptr;
    bufferFrames_ = 0;
}

void SdlAudioOut::Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioOut*>(userdata);
    if (!self->priorityAsked_) {
        self->priorityAsked_ = true;
        self->realTime_.store(AskRealTimePriority());
    }
    const std::size_t frames = static_cast<std::size_t>(len) / (2 * sizeof(std::int16_t));
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t cpuStart = ThreadCpuNs();
    self->source_->RenderAudio(reinterpret_cast<std::int16_t*>(stream), frames);
    KeepLongest(self->longestCallbackCpuNs_, ThreadCpuNs() - cpuStart);
    KeepLongest(self->longestCallbackNs_, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
}
