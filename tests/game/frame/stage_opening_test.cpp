// What every area controller does as the area opens: its numbers, the music on step 60, the
// name, the opening ramp, and the two table schemes.
#include <gtest/gtest.h>

#include "game/frame/room_ids.hpp"
#include "game/play_manager.hpp"
#include "game/stages/stage_controllers.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

using test::GameFixture;

// Runs whole areas in the game fixture and checks, at exact step counts, the run's numbers, the
// music, the layer speeds and the table controller. The steps calls add up within a test, so
// inserting one moves each check after it. Every row of the first test builds a new fixture, which
// keeps one area's speeds and sound counts out of the next.
TEST(StageOpening, AreaNumbersAndMusicOnStepSixty) {
    struct Case {
        const char* room;
        double scroll, bg;
        int par;
        const char* track;
    } cases[] = {
        {"rm_stage01", 2, 6, 130, "snd_music_stage01"},  // the ramp set the stars to 6 on step 1
        {"rm_stage02", 1, 1.2, 130, "snd_music_stage02"},
        {"rm_stage03", 2, 3, 130, "snd_music_stage03"},
        {"rm_stage04", 2, 2, 130, "snd_music_stage04"},  // keeps the title's 2
        {"rm_stage05", 1, 2, 150, "snd_music_stage05"},
        {"rm_stage06", 2, 3, 130, "snd_music_stage06"},
        {"rm_stage07", 1, 3, 180, "snd_music_stage07"},
        {"rm_stage_bonus", 2, 6, 130, "snd_music_bonus"},
    };
    for (const Case& c : cases) {
        GameFixture f;
        f.enter(c.room);
        EXPECT_EQ(f.g().stage_bonus, 50) << c.room;
        EXPECT_EQ(f.g().stage_time, c.par) << c.room;
        EXPECT_EQ(f.g().scroll_speed, c.scroll) << c.room;
        EXPECT_TRUE(f.w.exists<gameMgr>()) << c.room;
        // The background speed is read only now because an opening ramp writes it during the first
        // step, not on entry.
        f.steps(1);
        EXPECT_NEAR(f.g().bg_speed, c.bg, 1e-9) << c.room;
        // With the step above this makes 59, so the track must still be silent; the next step is
        // the sixtieth.
        f.steps(58);
        EXPECT_EQ(f.audio.count(c.track), 0) << c.room;
        f.steps(1);
        EXPECT_EQ(f.audio.count(c.track), 1) << c.room;
    }
}

TEST(StageOpening, AreaOneRampSlowsTheBackdropForTenSeconds) {
    GameFixture f;
    f.enter("rm_stage01");
    f.steps(1);
    EXPECT_FLOAT_EQ(f.w.scene.layers[2].vspeed, 10);
    // From 6 down to 3 in 300 steps is 0.01 a step, so the tolerance of 0.011 forgives one step of
    // drift.
    f.steps(300);  // five seconds later the stars reached 3
    EXPECT_NEAR(f.g().bg_speed, 3, 0.011);
    f.steps(300);
    EXPECT_NEAR(f.w.scene.layers[2].vspeed, 5, 0.011);
    const float settled = f.w.scene.layers[2].vspeed;
    // Compared exactly: the ramp has to stop at its end value, not go on creeping towards it.
    f.steps(120);
    EXPECT_EQ(f.w.scene.layers[2].vspeed, settled);
}

TEST(StageOpening, AreaThreeDriftsTheStarsAndMakesFallingPieces) {
    GameFixture f;
    f.enter("rm_stage03");
    f.steps(2);
    EXPECT_EQ(f.w.scene.layers[0].hspeed, 1);
    EXPECT_EQ(f.w.scene.layers[1].hspeed, 1);
    EXPECT_EQ(f.w.count(Selector{f.w.kinds().find("lad2whiteMgr"), group_none}), 1);
}

TEST(StageOpening, QueueStartsFiveSecondsInAndPlacementShiftsTheGround) {
    GameFixture f;
    f.enter("rm_stage06");
    const stage_controller* c = f.w.first<stage06>();
    ASSERT_NE(c, nullptr);
    f.steps(299);
    EXPECT_EQ(c->status, 0);
    f.steps(1);
    EXPECT_NE(c->status, 0);
    GameFixture p;
    p.enter("rm_stage05");
    p.steps(10);
    // This area scrolls at 1 in the first table, and ten steps shift the ground by 10.
    EXPECT_FLOAT_EQ(p.w.scene.ground.offset_y, 10);
}

}  // namespace
}  // namespace sw::game
