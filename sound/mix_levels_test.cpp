// The shared level tables: every held level's table is the one its attenuation and pan
// build, however levels come and go; a held level is found again, and one let go is kept
// until its room is needed.
#include "sound/mix_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "sound/mix_table.h"

namespace {

struct Held {
    MixLevels::Id id;
    std::int32_t attenuation;
    std::int32_t pan;
};

void ExpectLevel(const MixLevels& levels, const Held& h) {
    std::array<std::uint64_t, 256> want{};
    BuildMixTable(h.attenuation, h.pan, want.data());
    ASSERT_TRUE(levels.Is(h.id, h.attenuation, h.pan));
    ASSERT_TRUE(std::equal(want.begin(), want.end(), levels.Table(h.id)))
        << "attenuation " << h.attenuation << " pan " << h.pan;
    FastMixForm form;
    BuildFastMixForm(want.data(), VectorKernel::Avx2, form);
    const FastMixForm& got = levels.Form(h.id);
    ASSERT_TRUE(got.wordUsable);
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(got.gainWeight[c], form.gainWeight[c]);
        ASSERT_EQ(got.restWeight[c], form.restWeight[c]);
    }
}

// Random holds and releases, up to the most a bank holds at once, over a few levels
// (found again) and many (which push out the oldest unheld ones and reuse their rooms,
// taking their keys out of the lookup).
TEST(MixLevels, EveryHeldLevelKeepsItsOwnTable) {
    MixLevels levels(VectorKernel::Avx2);
    std::mt19937 rng(24);
    for (const std::int32_t spread : {4, 20, 60, 3000}) {
        std::uniform_int_distribution<std::int32_t> attenuation(0, spread), pan(-spread, spread);
        std::vector<Held> held;
        for (int op = 0; op < 6000; ++op) {
            const bool full = held.size() == MixLevels::kMaxHolds;
            if (!held.empty() && (full || rng() % 2 == 0)) {
                const std::size_t i = rng() % held.size();
                levels.Release(held[i].id);
                held[i] = held.back();
                held.pop_back();
            } else if (!held.empty() && rng() % 4 == 0) {
                const Held again = held[rng() % held.size()];
                levels.Hold(again.id);
                held.push_back(again);
            } else {
                Held h{0, -attenuation(rng) * 3, pan(rng) * 3};
                h.id = levels.Acquire(h.attenuation, h.pan);
                // A held level is found, never built twice.
                for (const Held& other : held) {
                    if (other.attenuation == h.attenuation && other.pan == h.pan) {
                        ASSERT_EQ(h.id, other.id);
                    }
                }
                held.push_back(h);
                ExpectLevel(levels, h);
            }
            if (op % 500 == 0) {
                for (const Held& h : held) ExpectLevel(levels, h);
            }
            if (testing::Test::HasFatalFailure()) return;
        }
        for (const Held& h : held) levels.Release(h.id);
    }
}

TEST(MixLevels, ALevelLetGoIsFoundAgainAndTwoLevelsNeverShareARoom) {
    MixLevels levels(std::nullopt);
    const MixLevels::Id left = levels.Acquire(-600, -2560);
    const MixLevels::Id right = levels.Acquire(-600, 2560);
    EXPECT_NE(left, right);
    EXPECT_EQ(levels.Acquire(-600, -2560), left);
    levels.Release(left);
    levels.Release(left);
    // Unheld, but kept until its room is needed: a pan back to it builds nothing.
    levels.Acquire(-1200, 0);
    EXPECT_EQ(levels.Acquire(-600, -2560), left);
}

}  // namespace
