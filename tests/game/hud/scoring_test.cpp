// score() and the combo: the multiplier, the popup, and the 120-frame lapse.
#include <gtest/gtest.h>

#include "game/hud/displays.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/hud/hud_world.hpp"

namespace sw::game {
namespace {

using hud_test::HudWorld;

// A world with a combo tracker and something to score from. add_combo() and score() receive only
// the world, so the tracker has to exist in it for the combo to count; the references let tests
// set and read the entities directly.
struct Killer : HudWorld {
    displays::score& tracker = w.create<displays::score>(0, 0);
    Entity& victim = w.create<word2>(77, 7700);  // any entity will do as the one scoring
    // The combo is raised before the award is worked out, so even the first kill is multiplied: 50
    // becomes 55.
    double combo_kill(double n = 5) {
        add_combo(w);
        return score(w, victim, n);
    }
};

TEST(HudScore, AwardIsTenTimesNGrownByATenthPerComboStep) {
    // The award is 10 * n * (1 + combo / 10): 6.5 at combo 1 gives 65 * 1.1 = 71.5, and 20 at
    // combo 25 gives 200 * 3.5 = 700, so the multiplier is not capped at ten steps.
    struct Case {
        double n;
        int combo;
        double award;
    } cases[] = {{5, 0, 50}, {5, 1, 55}, {5, 3, 65}, {100, 0, 1000}, {6.5, 1, 71.5}, {20, 25, 700}};
    for (const Case& c : cases) {
        Killer k;
        k.g().score = 1000;
        k.tracker.combo_cnt = c.combo;
        EXPECT_EQ(score(k.w, k.victim, c.n), c.award) << c.n << " with combo " << c.combo;
        EXPECT_EQ(k.g().score, 1000 + c.award);
        EXPECT_EQ(k.tracker.combo_cnt, c.combo) << "score() itself never counts a kill";
    }
}

TEST(HudScore, PopupAtTheScorerShowsTheWholePartAndRisesForASecond) {
    Killer k;
    k.tracker.combo_cnt = 1;
    score(k.w, k.victim, 6.5);
    const word5* popup = k.w.first<word5>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->x, 77);
    EXPECT_EQ(popup->y, 7700);
    // The popup keeps the fraction; only its text drops it.
    EXPECT_EQ(popup->word, 71.5);
    EXPECT_EQ(k.texts("+71").size(), 2u) << "the whole part, with its shadow";
    k.steps(59);
    ASSERT_TRUE(k.w.exists<word5>());
    // Looked up afresh, as the popup is gone one step later and the earlier pointer must not
    // outlive it.
    EXPECT_EQ(k.w.first<word5>()->y, 7700 - 59);
    k.steps(1);
    EXPECT_FALSE(k.w.exists<word5>());
}

TEST(HudScore, TenQuickComboKillsPayFiftyFiveUpToAHundred) {
    Killer k;
    double total = 0;
    for (int kill = 1; kill <= 10; ++kill) {
        const double award = k.combo_kill(5);
        EXPECT_EQ(award, 50 + 5 * kill) << "kill " << kill;
        total += award;
        // 100 frames is inside the 120-frame lapse, so the combo climbs by one per kill, from 55
        // to 100, which sums to 775.
        k.steps(100);
    }
    EXPECT_EQ(k.g().score, total);
    EXPECT_EQ(total, 775);
}

// The frames are counted from the tracker's first step after the kill: the combo of a kill
// made between two frames lapses during the 121st frame after it.
TEST(HudScore, ComboLapsesExactlyOneHundredTwentyFramesAfterTheLastComboKill) {
    struct Case {
        int gap;  // frames between two combo kills
        double second_award;
        int combo_after;
    } cases[] = {{1, 60, 2}, {119, 60, 2}, {120, 60, 2}, {121, 55, 1}, {500, 55, 1}};
    for (const Case& c : cases) {
        Killer k;
        k.combo_kill();
        k.steps(c.gap);
        // After a lapse the combo restarts from 0, so the second kill raises it to 1 and pays 55
        // instead of 60.
        EXPECT_EQ(k.combo_kill(), c.second_award) << "gap " << c.gap;
        EXPECT_EQ(k.tracker.combo_cnt, c.combo_after) << "gap " << c.gap;
    }
}

TEST(HudScore, EveryComboKillRestartsTheLapseAndOtherKillsKeepTheMultiplier) {
    Killer k;
    k.combo_kill();
    k.steps(100);
    k.combo_kill();  // combo 2, the lapse starts again
    k.steps(100);
    EXPECT_EQ(score(k.w, k.victim, 5), 60) << "a kill outside the combo is still multiplied";
    // Now 120 frames after the second combo kill, the last frame on which the combo holds; the
    // next step clears both counters.
    k.steps(20);
    EXPECT_EQ(k.tracker.combo_cnt, 2) << "that kill did not restart the lapse";
    k.steps(1);
    EXPECT_EQ(k.tracker.combo_cnt, 0);
    EXPECT_EQ(k.tracker.combo_cnt_pre, 0);
}

// With no tracker in the world, add_combo() has nothing to raise and score() pays the plain 10 *
// n, still adding it to the total.
TEST(HudScore, WithoutATrackerTheAwardHasNoCombo) {
    HudWorld h;
    Entity& e = h.w.create<word2>(0, 0);
    add_combo(h.w);
    EXPECT_EQ(score(h.w, e, 5), 50);
    EXPECT_EQ(h.g().score, 50);
}

}  // namespace
}  // namespace sw::game
