// The main gun's cadence and sound window, the shots themselves and the rear guard.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <variant>
#include <vector>

#include "game/player/shots.hpp"
#include "ship_fixture.hpp"

namespace sw::game {
namespace {

// Muzzle flashes made this frame: two per volley.
int new_flashes(World& w) {
    int n = 0;
    w.each<shot_ato>([&](const shot_ato& a) { n += a.step == 0; });
    return n;
}

// Steps `n` frames with fire held (or not) and gives the frames, from 1, that fired a volley.
std::vector<int> run(ShipFixture& f, int n, bool fire) {
    fire ? f.press(vk::space) : f.release(vk::space);
    std::vector<int> volleys;
    for (int i = 1; i <= n; ++i) {
        f.frame();
        const int flashes = new_flashes(f.w);
        EXPECT_TRUE(flashes == 0 || flashes == 2);
        if (flashes) volleys.push_back(i);
    }
    return volleys;
}

TEST(Gun, OneVolleyPerSevenHeldFramesAndTheCountSurvivesARelease) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->shot, 0);
    EXPECT_EQ(run(f, 21, true), (std::vector<int>{7, 14, 21}));
    // A short tap of 3 frames, a pause, and the next press fires after 4 more held frames.
    EXPECT_TRUE(run(f, 3, true).empty());
    EXPECT_TRUE(run(f, 10, false).empty());
    EXPECT_EQ(ship->shot, 3);
    EXPECT_EQ(run(f, 11, true), (std::vector<int>{4, 11}));
}

TEST(Gun, TheShotIsHeardForEightSecondsAfterAStart) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    f.press(vk::space);
    int loud = 0, silent = 0;
    while (ship->step < 8 * fps + 60) {
        const int heard = f.audio.count("snd_shot");
        const int step_before = ship->step;
        f.frame();
        if (!new_flashes(f.w)) continue;
        const bool sounded = f.audio.count("snd_shot") > heard;
        // The volley on the ship's step (counted from 1 at its first step) below 480 is heard.
        EXPECT_EQ(sounded, step_before + 1 < 8 * fps) << "ship step " << step_before + 1;
        (sounded ? loud : silent) += 1;
    }
    EXPECT_GT(loud, 10);
    EXPECT_GT(silent, 5);
    // An area start, a warning or an area clear puts the ship's step back to 0.
    ship->step = 0;
    const int heard = f.audio.count("snd_shot");
    f.frames(7);
    EXPECT_EQ(f.audio.count("snd_shot"), heard + 1);
}

TEST(Shots, TwoBarrelsSpreadWithinTwoDegreesAndTurnTheirHitBox) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    std::set<int> headings;
    f.press(vk::space);
    for (int volley = 0; volley < 30; ++volley) {
        f.frames(7);
        const double sx = ship->x, sy = ship->y;  // the ship holds still
        std::vector<const shot*> fresh;
        f.w.each<shot>([&](const shot& s) {
            if (s.born_frame() == f.w.frame()) fresh.push_back(&s);
        });
        ASSERT_EQ(fresh.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const shot& s = *fresh[i];
            const double d = s.direction();
            EXPECT_EQ(d, std::round(d)) << "a whole heading";
            EXPECT_GE(d, 88);
            EXPECT_LE(d, 92);
            EXPECT_EQ(s.image_angle, d);
            EXPECT_DOUBLE_EQ(s.speed(), 6);
            // Made at (ship x -/+ 5, ship y - 15) and moved once already.
            EXPECT_NEAR(s.x - s.hspeed(), sx + (i == 0 ? -5 : 5), 1e-9);
            EXPECT_NEAR(s.y - s.vspeed(), sy - 15, 1e-9);
            headings.insert(int(d));
        }
    }
    EXPECT_GE(headings.size(), 4u) << "each shot draws its own heading";
    // Drawn pointing straight up whatever the heading.
    DrawList list;
    f.w.draw(list);
    const int spr = f.w.sprite("spr_shot");
    int drawn = 0;
    for (const auto& cmd : list)
        if (const auto* s = std::get_if<DrawSprite>(&cmd.what); s && s->sprite == spr) {
            EXPECT_EQ(s->rot, 90);
            ++drawn;
        }
    EXPECT_GT(drawn, 0);
}

TEST(Shots, VanishFiftyTwoPixelsBelowTheViewTop) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    // At the top clamp the volley starts at view top + 35 and goes on its first step.
    f.press(vk::up);
    f.frames(60);
    f.release(vk::up);
    f.frame();
    ASSERT_EQ(ship->y, f.w.view_top() + 50);
    ship->shot = 6;
    f.press(vk::space);
    f.frame();
    EXPECT_EQ(f.w.count<shot>(), 2);
    f.release(vk::space);
    f.frame();
    EXPECT_EQ(f.w.count<shot>(), 0);
}

TEST(Backshot, FlickersFourAndFiveFramesOnTheShipAndLeavesWithStatusZero) {
    ShipFixture f;
    f.enter_quiet_area();
    for (int i = 0; i < 300 && !f.w.exists<backshot>(); ++i) f.frame();
    const backshot* guard = f.w.first<backshot>();
    ASSERT_NE(guard, nullptr);
    player* ship = f.ship();
    std::vector<int> runs;
    int last = -1;
    for (int i = 0; i < 27; ++i) {
        f.frame();
        EXPECT_EQ(guard->x, ship->x);
        EXPECT_EQ(guard->y, ship->y);
        if (int(guard->subImage) == last) {
            ++runs.back();
        } else {
            runs.push_back(1);
            last = int(guard->subImage);
        }
    }
    EXPECT_EQ(runs, (std::vector<int>{4, 5, 4, 5, 4, 5}));
    EXPECT_EQ(guard->subImage, 1);
    // Another screen takes the ship over.
    ship->hold();
    f.frame();
    EXPECT_FALSE(f.w.exists<backshot>());
}

}  // namespace
}  // namespace sw::game
