// An audio device without sound: pulls from an AudioSource the way the device's
// callback does, either when the test asks or on a thread of its own.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/audio_out.h"

class FakeAudioOut {
  public:
    // `block`: frames per pull, as a device callback asks for them.
    explicit FakeAudioOut(AudioSource& source, std::size_t block = 256)
        : source_(source), block_(block), buffer_(2 * block) {}
    ~FakeAudioOut() { Stop(); }

    // Renders `frames` frames in blocks; the last block's samples stay in Samples().
    void Pull(std::size_t frames) {
        while (frames > 0) {
            const std::size_t n = std::min(frames, block_);
            source_.RenderAudio(buffer_.data(), n);
            frames -= n;
        }
    }
    const std::vector<std::int16_t>& Samples() const { return buffer_; }

    // Pulls on a thread of its own until Stop, like a running device, as fast as it can
    // but giving way after each block: a device waits between callbacks, and a thread
    // that took the source's lock again at once could starve the test's commands.
    void Start() {
        running_ = true;
        thread_ = std::thread([this] {
            std::vector<std::int16_t> out(2 * block_);
            while (running_.load()) {
                source_.RenderAudio(out.data(), block_);
                ++pulls_;
                std::this_thread::yield();
            }
        });
    }
    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // Blocks the thread has rendered so far.
    std::uint64_t Pulls() const { return pulls_.load(); }
    // Returns once the thread has rendered `more` blocks after the call, so what the
    // test did before surely overlapped a running device.
    void WaitForPulls(std::uint64_t more) {
        const std::uint64_t target = pulls_.load() + more;
        while (pulls_.load() < target) std::this_thread::yield();
    }

  private:
    AudioSource& source_;
    std::size_t block_;
    std::vector<std::int16_t> buffer_;
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> pulls_{0};
    std::thread thread_;
};
