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
        const std::uint64_t sleepNs = FramePacer::SleepNs(now, deadline);
        if (sleepNs > 0) now += sleepNs + oversleepNs;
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

TEST(FramePacerTest, AVsyncPresentStartsTheSeriesThatHeldFramesFollow) {
    FramePacer pacer;
    pacer.NextDeadline(1'000'000'000ull);
    // A present on vsync ends at an instant of the screen's own; the frames after it that
    // show nothing new are paced from there, not from the old series.
    const std::uint64_t vsync = 1'030'000'000ull;
    pacer.SyncTo(vsync);
    const std::uint64_t held = pacer.NextDeadline(vsync + 1'500'000);
    EXPECT_EQ(held, vsync + 16'666'666);
    EXPECT_EQ(pacer.NextDeadline(held + 800'000), vsync + 33'333'333);
    // A slow frame after the present begins a new series from its end.
    pacer.SyncTo(vsync);
    EXPECT_EQ(pacer.NextDeadline(vsync + 40'000'000), vsync + 40'000'000 + 16'666'666);
}

struct SleepCase {
    std::uint64_t now, deadline;
    std::uint64_t expectedNs;
};

TEST(FramePacerTest, SleepsToJustBeforeTheDeadline) {
    const SleepCase cases[] = {
        {0, 16'666'666, 16'616'666},                             // all but the last 50 us
        {1'000, 51'000, 0},                                      // exactly the spin left
        {1'000, 51'001, 1},          {0, 30'000, 0}, {5, 3, 0},  // already late
    };
    for (const SleepCase& c : cases) {
        EXPECT_EQ(FramePacer::SleepNs(c.now, c.deadline), c.expectedNs)
            << c.now << " " << c.deadline;
    }
}

TEST(FramePacerTest, AFrameIsMissedWhenItOutlastsAQuarterPeriodMore) {
    const struct {
        std::uint64_t periodNs;
        bool missed;
    } cases[] = {
        {16'666'666, false}, {17'300'000, false}, {20'833'332, false},
        {20'833'333, true},  {33'333'333, true},
    };
    for (const auto& c : cases) EXPECT_EQ(FramePacer::Missed(c.periodNs), c.missed) << c.periodNs;
}

}  // namespace
