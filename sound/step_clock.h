// Frames to steps, for both programs' audio sources: the steps are counted in frames of
// the output stream, so they neither jitter nor drift, whatever the block sizes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sound/engine_rate.h"

static_assert(kOutputRate * 20 == 1000 * 441,
              "StepSample's ratio 441 / 20 is the engine's frames per ms");

// Output frame at which step k of a run sounds: floor(k x wait x 22050 / 1000).
constexpr std::uint64_t StepSample(std::uint64_t k, std::uint32_t waitMs) {
    // k x wait ms x 22050 / 1000 = ms x 441 / 20, split so the product cannot overflow.
    const std::uint64_t ms = k * waitMs;
    return (ms / 20) * 441 + ((ms % 20) * 441) / 20;
}

// A run of steps every waitMs: frame 0 is the first frame after Start, and step k
// (k = firstStep, firstStep + 1, ...) runs before frame StepSample(k, waitMs) is mixed.
struct StepClock {
    bool running = false;
    std::uint32_t waitMs = 0;
    std::uint64_t frame = 0;   // frames produced since the start
    std::uint64_t next = 0;    // number of the next step
    std::uint64_t nextAt = 0;  // its frame

    // A wait of 0 never steps.
    void Start(std::uint32_t wait, std::uint64_t firstStep) {
        running = wait > 0;
        waitMs = wait;
        frame = 0;
        next = firstStep;
        nextAt = StepSample(firstStep, wait);
    }
    void Stop() { running = false; }

    // Produces `frames` frames. Each step due runs `step(k, at)` (`at`: frames produced so
    // far in this call), which may Stop the clock; between steps `mix(at, n)` produces up
    // to n frames and returns how many it did, 0 ending the call early. Returns the frames
    // produced.
    template <typename Step, typename Mix>
    std::size_t Run(std::size_t frames, Step&& step, Mix&& mix) {
        std::size_t done = 0;
        while (done < frames) {
            while (running && frame >= nextAt) {
                const std::uint64_t k = next++;
                nextAt = StepSample(next, waitMs);
                step(k, done);
            }
            std::size_t n = frames - done;
            if (running) n = static_cast<std::size_t>(std::min<std::uint64_t>(n, nextAt - frame));
            n = mix(done, n);
            if (n == 0) break;
            done += n;
            frame += n;
        }
        return done;
    }
};
