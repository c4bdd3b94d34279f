/*
 * Checks PlayerEngine's stepping against the frames it renders. Each step is expected to leave a
 * nonzero left sample at its tick's frame, and Render collects these across chunked calls. The
 * tests cover exact tick frames for odd chunk and wait sizes, Play before a load, zero waits,
 * ticks while stopped and restarts. They also call AdvanceStep directly with a SlotRecorder to
 * check wrapping and rewinding.
 */
#include "sound/player_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/slot_recorder.h"
#include "tests/support/song/test_songs.h"
#include "tests/support/sound/step_click_engine.h"

namespace {

class Engine : public testing::Test, public StepClickEngine {
  protected:
    // Renders `frames` frames in chunks of the given sizes, cycling; returns the frames
    // (counted from the first rendered) that sounded.
    std::vector<std::uint64_t> Render(std::uint64_t frames,
                                      const std::vector<std::size_t>& chunks) {
        std::vector<std::uint64_t> hits;
        std::vector<std::int16_t> buffer;
        std::uint64_t done = 0;
        for (std::size_t c = 0; done < frames; ++c) {
            const std::size_t n = std::min<std::uint64_t>(chunks[c % chunks.size()], frames - done);
            buffer.assign(2 * n, 0);
            engine.RenderAudio(buffer.data(), n);
            for (std::size_t i = 0; i < n; ++i) {
                // Only the left sample is checked; a nonzero one marks a step at frame rendered +
                // i, counted across all calls.
                if (buffer[2 * i] != 0) hits.push_back(rendered + i);
            }
            done += n;
            rendered += n;
        }
        return hits;
    }
    // rendered carries over between Render calls, so hits keep frame numbers counted from the
    // first render.
    std::uint64_t rendered = 0;
};

TEST_F(Engine, StepsLandOnTheirExactFramesWhateverTheChunks) {
    engine.StartStepTimer(150);
    engine.Play();
    const std::vector<std::uint64_t> hits =
        Render(StepSample(40, 150) + 1, {1, 7, 333, 1000, 13, 4096, 2});
    ASSERT_EQ(hits.size(), 40u);
    for (std::uint64_t k = 1; k <= 40; ++k) EXPECT_EQ(hits[k - 1], StepSample(k, 150)) << k;
    EXPECT_EQ(engine.Position(), 39);
}

TEST_F(Engine, OddWaitsDoNotDrift) {
    engine.StartStepTimer(37);
    engine.Play();
    // A wait of 37 ms is 815.85 frames; rounding each wait down and adding them would reach 500 x
    // 815 = 407500, not 407925.
    const std::vector<std::uint64_t> hits = Render(StepSample(500, 37) + 1, {511});
    ASSERT_EQ(hits.size(), 500u);
    EXPECT_EQ(hits.back(), StepSample(500, 37));  // floor(500 x 37 x 22.05) = 407925
    EXPECT_EQ(hits.back(), 407925u);
}

TEST_F(Engine, NothingStepsBeforeTheFirstLoad) {
    engine.Play();
    // With no StartStepTimer yet, songLoaded_ is false and Play leaves playing off.
    EXPECT_FALSE(engine.Playing());
    EXPECT_TRUE(Render(50000, {512}).empty());
    EXPECT_EQ(engine.Position(), -1);
}

TEST_F(Engine, ZeroWaitNeverSteps) {
    engine.StartStepTimer(0);
    engine.Play();
    EXPECT_TRUE(engine.Playing());
    EXPECT_TRUE(Render(50000, {512}).empty());
    EXPECT_EQ(engine.Position(), -1);
}

TEST_F(Engine, TicksWhileStoppedDoNothingAndPlayJoinsTheRunningTimer) {
    engine.StartStepTimer(100);
    // Ticks 1 to 3 pass while stopped; AdvanceStep returns at once, so nothing sounds.
    EXPECT_TRUE(Render(StepSample(3, 100) + 10, {256}).empty());
    EXPECT_EQ(engine.Position(), -1);
    engine.Play();
    // Rendering through StepSample(5, 100) catches ticks 4 and 5, which play steps 0 and 1.
    const std::vector<std::uint64_t> hits = Render(StepSample(5, 100) - rendered + 1, {256});
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{StepSample(4, 100), StepSample(5, 100)}));
    EXPECT_EQ(engine.Position(), 1);
}

TEST_F(Engine, EachLoadStartsSteppingAnewWithItsWait) {
    engine.StartStepTimer(100);
    engine.Play();
    Render(StepSample(2, 100) + 100, {300});
    EXPECT_EQ(engine.Position(), 1);
    engine.StopStepTimer();
    EXPECT_TRUE(Render(10000, {300}).empty());
    engine.StartStepTimer(50);
    // The new start counts from the first frame rendered after StartStepTimer(50).
    const std::uint64_t restart = rendered;
    const std::vector<std::uint64_t> hits = Render(StepSample(3, 50) + 1, {300});
    EXPECT_EQ(hits,
              (std::vector<std::uint64_t>{restart + StepSample(1, 50), restart + StepSample(2, 50),
                                          restart + StepSample(3, 50)}));
}

TEST_F(Engine, StartSteppingAtTickZeroPlaysAtOnce) {
    engine.StartStepping(100, 0);
    engine.Play();
    const std::vector<std::uint64_t> hits = Render(StepSample(2, 100) + 1, {100});
    // Ticks count from 0, so tick k lands on StepSample(k, 100) and the first lands on frame 0.
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{0, StepSample(1, 100), StepSample(2, 100)}));
}

TEST_F(Engine, RewindMakesTheNextTickPlayStepZero) {
    song.header.loopEnd = 4;
    SlotRecorder recorder;
    engine.StartStepTimer(100);
    engine.Play();
    for (int i = 0; i < 6; ++i) engine.AdvanceStep(recorder);
    EXPECT_EQ(engine.Position(), 1);  // 0 1 2 3 0 1
    engine.Rewind();
    EXPECT_EQ(engine.Position(), -1);
    EXPECT_EQ(engine.AdvanceStep(recorder), 0);
    EXPECT_EQ(engine.Position(), 0);
    engine.Stop();
    recorder.Clear();
    EXPECT_EQ(engine.AdvanceStep(recorder), 0);
    EXPECT_EQ(engine.Position(), 0);
    // While stopped, AdvanceStep returns page 0 and records nothing.
    EXPECT_TRUE(recorder.Events().empty());
}

TEST_F(Engine, ThePlayerNeverStopsByItself) {
    song.header.loopStart = 2;
    song.header.loopEnd = 5;
    SlotRecorder recorder;
    engine.StartStepTimer(100);
    engine.Play();
    std::vector<std::int32_t> positions;
    for (int i = 0; i < 9; ++i) {
        engine.AdvanceStep(recorder);
        positions.push_back(engine.Position());
    }
    // Loop 2..5: step 4 is followed by 2, and with the loop on the song never ends.
    EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 2, 3, 4, 2}));
    EXPECT_TRUE(engine.Playing());
}

}  // namespace
