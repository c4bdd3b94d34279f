#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A loop that presents, then sleeps and spins to the deadline like the display does,
// on a fake clock whose sleeps oversleep by `oversleepNs`.
std::vector<std::uint64_t> RunFrames(int frames, std::uint64_t workNs, std::uint64_t oversleepNs,
                                     std::uint64_t spinStepNs = 20'000) {
    FramePacer pacer;
    std::uint64_t now = 5'000'000'000ull;
    std::vector<std::uint64_t> presents;
    for (int i = 0; i < frames; ++i) {
        now += workNs;
        presents.push_back(now);
        const std::uint64_t deadline = pacer.NextDeadline(now);
        const std::uint32_t sleepMs = FramePacer::SleepMs(now, deadline);
        if (sleepMs > 0) now += sleepMs * 1'000'000ull + oversleepNs;
        while (now < deadline) now += spinStepNs;
    }
    return presents;
}

TEST(FramePacerTest, HoldsSixtyPerSecondDespiteSleepJitter) {
    // The first frame's work comes before the series starts; from then on every
    // frame lasts 1/60 s.
    const std::vector<std::uint64_t> t = RunFrames(602, 3'000'000, 600'000);
    const double seconds = static_cast<double>(t.back() - t[1]) / 1e9;
    EXPECT_NEAR(600.0 / seconds, 60.0, 0.01);
    for (std::size_t i = 2; i < t.size(); ++i) {
        const std::int64_t period = static_cast<std::int64_t>(t[i] - t[i - 1]);
        EXPECT_NEAR(period, 16'666'667, 100'000) << "frame " << i;
    }
}

TEST(FramePacerTest, SlowFramesResyncInsteadOfBursting) {
    FramePacer pacer;
    const std::uint64_t first = pacer.NextDeadline(1'000'000'000ull);
    EXPECT_EQ(first, 1'000'000'000ull + 16'666'666);
    // The frame after comes 50 ms late: the next deadline is a full period from now.
    const std::uint64_t late = first + 50'000'000;
    EXPECT_EQ(pacer.NextDeadline(late), late + 16'666'666);
    // A frame slightly after its deadline keeps the series.
    const std::uint64_t onTime = late + 16'666'666 + 2'000'000;
    EXPECT_EQ(pacer.NextDeadline(onTime), late + 33'333'333);
}

TEST(FramePacerTest, DeadlinesDoNotAccumulateRounding) {
    FramePacer pacer;
    std::uint64_t deadline = pacer.NextDeadline(0 + 1);
    for (int i = 1; i < 60 * 60; ++i) deadline = pacer.NextDeadline(deadline);
    EXPECT_EQ(deadline, 1 + 60ull * 1'000'000'000ull);
}

struct SleepCase {
    std::uint64_t now, deadline;
    std::uint32_t expectedMs;
};

TEST(FramePacerTest, SleepsToAboutOneMillisecondBeforeTheDeadline) {
    const SleepCase cases[] = {
        {0, 16'666'666, 15},   // 15.67 ms to spare before the spin
        {0, 2'000'000, 1},
        {0, 1'999'999, 0},
        {0, 1'000'000, 0},
        {5, 3, 0},             // already late
    };
    for (const SleepCase& c : cases) {
        EXPECT_EQ(FramePacer::SleepMs(c.now, c.deadline), c.expectedMs) << c.now << " " << c.deadline;
    }
}

}  // namespace
