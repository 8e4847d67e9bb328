// The overlay's figures: a second's frames, and the mean and worst of each phase in it.
#include <gtest/gtest.h>

#include "platform/sdl/frame_stats.hpp"

namespace sw::sdl {
namespace {

TEST(FrameStats, EachSecondGivesItsFramesMeanAndWorst) {
    constexpr uint64_t hz = 1000000;  // ticks of a microsecond
    FrameStats stats(hz);
    EXPECT_EQ(stats.last_second().frames, 0);
    // A first second of 60 frames: steps of 0.1 ms, draws of 1 ms with one of 5 ms, presents 2 ms.
    for (uint64_t k = 0; k <= 60; ++k) stats.add(k * hz / 60, 100, k == 30 ? 5000 : 1000, 2000);
    const FrameStats::Second& s = stats.last_second();
    EXPECT_EQ(s.frames, 61);  // the frame at 1 s closes the second it ends
    EXPECT_NEAR(s.phase[FrameStats::step].mean_ms, 0.1, 1e-9);
    EXPECT_NEAR(s.phase[FrameStats::draw].mean_ms, (60 * 1.0 + 5.0) / 61, 1e-9);
    EXPECT_NEAR(s.phase[FrameStats::draw].worst_ms, 5.0, 1e-9);
    EXPECT_NEAR(s.phase[FrameStats::present].worst_ms, 2.0, 1e-9);
    // The next second starts afresh: the 5 ms draw is forgotten there, kept for the whole run.
    for (uint64_t k = 61; k <= 121; ++k) stats.add(k * hz / 60, 100, 1000, 2000);
    EXPECT_NEAR(stats.last_second().phase[FrameStats::draw].worst_ms, 1.0, 1e-9);
    EXPECT_NEAR(stats.whole_run().phase[FrameStats::draw].worst_ms, 5.0, 1e-9);
    EXPECT_EQ(stats.whole_run().frames, 122);
    const auto lines = stats.lines("software");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "60 FPS");
    EXPECT_EQ(lines[2], "DRAW 1.00 MAX 1.00 MS");
    EXPECT_EQ(lines[4], "SOFTWARE");
}

}  // namespace
}  // namespace sw::sdl
