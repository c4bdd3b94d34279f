#include "sound/step_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The rule written plainly: step k of a run at floor(k x wait x 22050 / 1000).
std::uint64_t ExpectedFrame(std::uint64_t k, std::uint32_t wait) {
    return k * wait * 22050 / 1000;
}

struct StepLog {
    std::vector<std::uint64_t> steps;   // step numbers in the order they ran
    std::vector<std::uint64_t> frames;  // the stream frame each one ran before
};

// Drives the clock in blocks of `block` frames, the way an audio source does, and checks
// that the mixed pieces tile the stream exactly. Stops at `until` frames (a block boundary).
void Drive(StepClock& clock, std::size_t block, std::uint64_t& stream, std::uint64_t until,
           StepLog& run) {
    while (stream < until) {
        std::size_t mixed = 0;
        const std::size_t done = clock.Run(
            block,
            [&](std::uint64_t k, std::size_t at) {
                ASSERT_EQ(at, mixed);  // a step runs before the frame it falls on is mixed
                run.steps.push_back(k);
                run.frames.push_back(stream + at);
            },
            [&](std::size_t at, std::size_t n) {
                EXPECT_EQ(at, mixed);
                EXPECT_GT(n, 0u);
                mixed += n;
                return n;
            });
        ASSERT_EQ(done, block);
        ASSERT_EQ(mixed, block);
        stream += block;
    }
}

struct TempoCase {
    std::uint32_t wait;       // musicWait of the first run
    std::uint64_t firstStep;  // 0: a step at once (the player's restart); 1: one wait later
    std::uint32_t nextWait;   // the tempo after the change
};

class StepClockFrames : public testing::TestWithParam<std::tuple<TempoCase, std::size_t>> {};

TEST_P(StepClockFrames, StepsStartOnTheirFormulaFrameAcrossBlocksAndATempoChange) {
    const auto [tempo, block] = GetParam();
    constexpr std::uint64_t kChangeAround = 45000, kEnd = 100000;
    StepClock clock;
    StepLog first, second;
    std::uint64_t stream = 0;
    clock.Start(tempo.wait, tempo.firstStep);
    const std::uint64_t change = (kChangeAround + block - 1) / block * block;
    Drive(clock, block, stream, change, first);
    clock.Start(tempo.nextWait, 1);
    Drive(clock, block, stream, change + (kEnd + block - 1) / block * block, second);

    std::vector<std::uint64_t> steps, frames;
    for (std::uint64_t k = tempo.firstStep; ExpectedFrame(k, tempo.wait) < change; ++k) {
        steps.push_back(k);
        frames.push_back(ExpectedFrame(k, tempo.wait));
    }
    EXPECT_EQ(first.steps, steps);
    EXPECT_EQ(first.frames, frames);
    steps.clear();
    frames.clear();
    for (std::uint64_t k = 1; change + ExpectedFrame(k, tempo.nextWait) < stream; ++k) {
        steps.push_back(k);
        frames.push_back(change + ExpectedFrame(k, tempo.nextWait));
    }
    EXPECT_EQ(second.steps, steps);
    EXPECT_EQ(second.frames, frames);
}

INSTANTIATE_TEST_SUITE_P(WaitsAndBlocks, StepClockFrames,
                         testing::Combine(testing::Values(TempoCase{1, 1, 150}, TempoCase{37, 0, 1},
                                                          TempoCase{150, 1, 37},
                                                          TempoCase{1000, 0, 20}),
                                          testing::Values(std::size_t{1}, std::size_t{127},
                                                          std::size_t{128}, std::size_t{4096})));

TEST(StepClock, AWaitOfZeroNeverSteps) {
    StepClock clock;
    clock.Start(0, 0);
    StepLog run;
    std::uint64_t stream = 0;
    Drive(clock, 4096, stream, 40960, run);
    EXPECT_TRUE(run.steps.empty());
}

TEST(StepClock, AStepThatStopsTheClockLetsTheBlockMixOnAndMixCanEndItEarly) {
    StepClock clock;
    clock.Start(100, 1);  // steps at 2205, 4410, ...
    std::vector<std::size_t> pieces;
    int steps = 0;
    auto mixAll = [&](std::size_t, std::size_t n) {
        pieces.push_back(n);
        return n;
    };
    auto stopAtTheSecond = [&](std::uint64_t, std::size_t) {
        if (++steps == 2) clock.Stop();
    };
    EXPECT_EQ(clock.Run(5000, stopAtTheSecond, mixAll), 5000u);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(pieces, (std::vector<std::size_t>{2205, 2205, 590}));

    // A mix that produces less ends the call there (a song that has rung out).
    std::size_t left = 300;
    auto mixTail = [&](std::size_t, std::size_t n) {
        n = std::min(n, left);
        left -= n;
        return n;
    };
    EXPECT_EQ(clock.Run(
                  1000, [&](std::uint64_t, std::size_t) { ++steps; }, mixTail),
              300u);
    EXPECT_EQ(clock.Run(
                  1000, [&](std::uint64_t, std::size_t) { ++steps; }, mixTail),
              0u);
    EXPECT_EQ(steps, 2);
}

TEST(StepSamples, AreFloorOfTicksTimesWaitInSamples) {
    EXPECT_EQ(StepSample(0, 150), 0u);
    EXPECT_EQ(StepSample(1, 150), 3307u);  // 3307.5
    EXPECT_EQ(StepSample(2, 150), 6615u);
    EXPECT_EQ(StepSample(1, 20), 441u);
    EXPECT_EQ(StepSample(3, 1), 66u);  // 66.15
    EXPECT_EQ(StepSample(1000, 1000), 22050000u);
    EXPECT_EQ(StepSample(0xFFFFFFFFull, 0xFFFFFFFFu),
              0xFFFFFFFE00000001ull / 20 * 441 + (0xFFFFFFFE00000001ull % 20) * 441 / 20);
}

}  // namespace
