// The enemy bullets: culling bounds, what a shot does to each, the ring launch, the missile's
// and the shell's steering, bursts and scores.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemy_sandbox.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/player/ship.hpp"
#include "game/player/shots.hpp"

namespace sw::game {
namespace {

// Gives the smaller angle between two headings, 0 to 180, whichever way round they lie. For 350
// and 10: 350 - 10 + 180 = 520 wraps to 160, less 180 is -20, so the answer is 20. A plain
// difference would say 340.
double angle_between(double a, double b) { return std::abs(Entity::wrap_degrees(a - b + 180) - 180); }

// One row holds the kinds that share the same four limits. A bullet exactly on a limit is removed,
// and one half a pixel inside it stays.
struct CullBounds {
    std::vector<const char*> kinds;
    double top, bottom, right, left;  // relative to view top, room bottom; absolute x
};

TEST(Bullets, CullingBounds) {
    // View top 7600, room bottom 8000, field width 240.
    const CullBounds table[] = {
        {{"bullet", "bullet4", "bullet2", "bullet2_2"}, 24, 24, 242, -2},
        {{"bullet5"}, -128, 24, 245, -5},
        {{"bullet3"}, -128, 30, 242, -2},
        {{"bullet_circle"}, -72, 72, 312, -72},
        {{"bullet_l", "bullet_l2", "bullet_m"}, 0, 36, 276, -36},
    };
    for (const CullBounds& row : table) {
        for (const char* kind : row.kinds) {
            SCOPED_TRACE(kind);
            EnemySandbox s;
            const double top = s.top() + row.top, bottom = s.bottom() + row.bottom;
            struct Point {
                double x, y;
                bool removed;
            };
            // Each limit is tried on the line and half a pixel inside, with the other coordinate
            // well within the field so that one limit alone decides. For bullet3 the top is 7600 -
            // 128 = 7472 and the bottom 8000 + 30 = 8030.
            const Point points[] = {
                {120, top, true},          {120, top + 0.5, false},   {120, bottom, true},
                {120, bottom - 0.5, false}, {row.right, 7800, true},   {row.right - 0.5, 7800, false},
                {row.left, 7800, true},     {row.left + 0.5, 7800, false},
            };
            // The references turn empty when their bullet is removed, which is how the loop below
            // tells who is gone. Plain pointers would be left dangling.
            std::vector<Ref<>> made;
            for (const Point& p : points) {
                Entity& b = s.w.create(s.w.kinds().find(kind), p.x, p.y);
                // At rest, so that movement in the one frame run cannot carry a bullet across a
                // limit half a pixel away.
                b.set_speed(0);
                made.emplace_back(&b);
            }
            s.frame();
            for (size_t i = 0; i < made.size(); ++i)
                EXPECT_EQ(!made[i], points[i].removed) << "at (" << points[i].x << ", " << points[i].y << ")";
        }
    }
}

TEST(Bullets, AnAimedShotGoingUpIsGoneAtViewTopPlus24) {
    EnemySandbox s;
    bullet4& b = s.make<bullet4>(120, 7700);
    b.motion_set(90, 4);
    double last_y = b.y;
    const Ref<bullet4> ref(&b);
    while (ref) {
        // The position is noted before each frame, since the bullet cannot be read after the frame
        // that removes it. The line is at 7624, and 76 pixels at 4 a frame are 19 steps from the
        // start.
        last_y = b.y;
        s.frame();
    }
    EXPECT_LE(last_y, s.top() + 24);
    EXPECT_GT(last_y, s.top() + 24 - 4) << "removed on the first step at or above the line";
}

TEST(Bullets, EveryBulletHasAShadowAndOnlyTheMissileCanBeLocked) {
    EnemySandbox s;
    for (const char* kind : {"bullet", "bullet4", "bullet2", "bullet2_2", "bullet5", "bullet_circle", "bullet_l",
                             "bullet_l2", "bullet_m", "bullet3"}) {
        SCOPED_TRACE(kind);
        // The cast is unchecked, so a kind added to this list must derive from enemy.
        auto& b = static_cast<enemy&>(s.w.create(s.w.kinds().find(kind), 120, 7800));
        EXPECT_EQ(b.damage, damage_state::active);
        const Entity* shadow_of = b.ins_s.get();
        ASSERT_NE(shadow_of, nullptr);
        // No frame has run yet: creation alone must supply the shadow, 16 pixels right of and
        // below its owner.
        EXPECT_EQ(shadow_of->x, 136);
        EXPECT_EQ(shadow_of->y, 7816);
        EXPECT_EQ(shadow_of->spname, b.spname);
        const bool missile = std::string(kind) == "bullet_m";
        EXPECT_EQ(b.lock, missile ? 1 : 0);
        EXPECT_EQ(b.locks, missile ? 1 : 0);
        EXPECT_EQ(b.lockflg, missile ? 0 : 1);
        // The missile stands outside the bullet group, so whatever clears bullets by that group
        // has to deal with bullet_m separately.
        EXPECT_EQ(s.w.in_group(b, group_bullet), !missile);
    }
}

TEST(Bullets, OneShotBurstsTheSmallOnesAndTheShotProofOnesOnlySpendIt) {
    struct Case {
        const char* kind;
        bool bursts;
    };
    const Case cases[] = {{"bullet", true},   {"bullet4", true},   {"bullet2", true},  {"bullet2_2", true},
                          {"bullet_circle", true}, {"bullet5", false}, {"bullet_l", false}, {"bullet_l2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemySandbox s;
        Entity& b = s.w.create(s.w.kinds().find(c.kind), 120, 7800);
        const Ref<> ref(&b);
        s.make<shot>(120, 7800);
        s.frame();
        EXPECT_FALSE(s.w.exists<shot>()) << "the shot is spent either way";
        // Time for the bullet to act on the hit, yet well within the 30 frames a bom_s lasts, so
        // the burst is still there to be counted.
        s.frames(3);
        EXPECT_EQ(!ref, c.bursts);
        EXPECT_EQ(s.w.count<bom_s>(), c.bursts ? 1 : 0);
        EXPECT_EQ(s.g().score, 0);
        EXPECT_EQ(s.combo(), 0);
    }
}

TEST(Bullets, RingOfMixedModesLaunchesAfterThirtyFramesHalfOutwardHalfAsABlock) {
    EnemySandbox s;
    s.g().mode = 2;  // NORMAL: 4 pixels per frame
    player& ship = s.make<player>(60, 7900);
    ship.hold();
    std::vector<bullet_circle*> ring;
    for (int k = 0; k < 8; ++k) {
        // Eight bullets stand on a circle of radius 20, 45 degrees apart. The sine is subtracted
        // because y grows downwards while angles turn counter-clockwise: k 2, at 90 degrees, is at
        // 120, 7680, above the centre.
        const double a = k * 45.0;
        bullet_circle& b = s.make<bullet_circle>(120 + 20 * std::cos(a * std::numbers::pi / 180),
                                                  7700 - 20 * std::sin(a * std::numbers::pi / 180));
        // The heading is given at speed zero and must survive the wait, as the bullets with mode 0
        // leave along it. Those with mode 1 drop it for the common aim.
        b.motion_set(a, 0);
        b.mode = k % 2;
        ring.push_back(&b);
    }
    s.frames(29);
    for (bullet_circle* b : ring) {
        EXPECT_EQ(b->x, b->xstart);
        EXPECT_EQ(b->y, b->ystart);
    }
    s.frame();
    // Without an urchin the ring is aimed from the view's centre at the ship.
    const double block = std::atan2(-(7900.0 - (s.bottom() - 200)), 60.0 - 120) * 180 / std::numbers::pi;
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        bullet_circle* b = ring[size_t(k)];
        EXPECT_DOUBLE_EQ(b->speed(), 4);
        EXPECT_NE(std::make_pair(b->x, b->y), std::make_pair(b->xstart, b->ystart)) << "moved in the launch frame";
        if (b->mode == 0)
            EXPECT_NEAR(b->direction(), k * 45.0, 1e-9);
        else
            EXPECT_NEAR(b->direction(), Entity::wrap_degrees(block), 1e-9);
    }
}

TEST(Bullets, MissileSteersAfterTheShipAtTwoPixelsAFrameAndBurstsAfterThreeSeconds) {
    EnemySandbox s;
    player& ship = s.make<player>(200, 7800);
    ship.hold();
    bullet_m& m = s.make<bullet_m>(40, 7700);
    m.set_direction(0);
    const Ref<bullet_m> ref(&m);
    int puffs = 0;
    for (int f = 1; f < 3 * fps; ++f) {
        s.frame();
        ASSERT_TRUE(ref) << "gone at frame " << f;
        EXPECT_LE(m.speed(), 2 + 1e-9);
        // A puff lives for many frames, so only those born in the current frame are counted;
        // otherwise each would be counted again and again. From 2 to 177 in steps of 5 makes 36.
        s.w.each<ato>([&](ato& a) { puffs += a.born_frame() == s.w.frame(); });
        if (f == 60) {
            const double to_ship = std::atan2(m.y - ship.y, ship.x - m.x) * 180 / std::numbers::pi;
            EXPECT_LT(angle_between(m.direction(), to_ship), 45) << "heading for the ship";
        }
    }
    EXPECT_EQ(puffs, 36) << "a puff every 5 frames, on frames 2, 7, ... 177";
    EXPECT_EQ(m.rot, m.image_angle);
    s.frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(s.w.count<bom>(), 1);
    EXPECT_EQ(s.g().score, 0) << "a burst scores nothing";
}

TEST(Bullets, MissileThatLosesItsTargetTurnsDown) {
    EnemySandbox s;
    // The ship is up and to the right of the missile, so the missile has no reason to head down
    // while it has a target. Ending near 270 can then only come from losing it.
    player& ship = s.make<player>(120, 7650);
    ship.hold();
    bullet_m& m = s.make<bullet_m>(60, 7700);
    m.set_direction(0);
    s.frames(10);
    s.w.remove(ship);
    s.frames(40);
    EXPECT_LT(angle_between(m.direction(), 270), 20);
}

TEST(Bullets, ShotDownMissileScoresThenCountsInTheComboShellScoresWithoutIt) {
    struct Case {
        const char* kind;
        int shots;
        double score;  // at combo 2
        int combo_after;
    };
    // The points are the shots needed times 10, times 1.2 for combo 2: 24 for the missile and 60
    // for the shell. The missile is paid before its kill raises the combo to 3, unlike the
    // standard death, which counts first and would pay at 1.3.
    const Case cases[] = {{"bullet_m", 2, 2 * 10 * 1.2, 3}, {"bullet3", 5, 5 * 10 * 1.2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemySandbox s;
        s.tracker->combo_cnt = 2;
        Entity& b = s.w.create(s.w.kinds().find(c.kind), 120, 7800);
        b.set_speed(0);
        const Ref<> ref(&b);
        for (int i = 0; i < c.shots; ++i) {
            ASSERT_TRUE(ref) << "destroyed by " << i << " shots";
            s.make<shot>(b.x, b.y);
            s.frame();
        }
        // The last shot only takes the hit points; the death follows in the next frame.
        s.frame();
        EXPECT_FALSE(ref);
        EXPECT_DOUBLE_EQ(s.g().score, c.score);
        EXPECT_EQ(s.combo(), c.combo_after);
        EXPECT_EQ(s.w.count<bom>(), 1);
    }
}

TEST(Bullets, ShellIsDrawnToTheShipAndBurstsAfterTwoSeconds) {
    EnemySandbox s;
    player& ship = s.make<player>(120, 7990);
    ship.hold();
    // Straight above the ship, so the pull has no sideways part and the heading stays at 270.
    // Gaining 0.05 a frame, the shell reaches 5.95 after 119 frames and has fallen about 357
    // pixels, to 7977, still short of the ship's 7990.
    bullet3& b = s.make<bullet3>(120, 7620);
    const Ref<bullet3> ref(&b);
    s.frames(2 * fps - 1);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(b.direction(), 270, 1e-6);
    EXPECT_NEAR(b.speed(), 0.05 * (2 * fps - 1), 1e-6) << "not capped";
    s.frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(s.w.count<bom>(), 1);
    EXPECT_EQ(s.g().score, 0);
}

TEST(Bullets, Bullet5ShadowLiesAt270WhileTheDartFacesItsHeading) {
    EnemySandbox s;
    bullet5& b = s.make<bullet5>(120, 7700);
    b.motion_set(300, 2);
    s.frames(2);
    EXPECT_DOUBLE_EQ(b.rot, 300);
    // This shadow keeps its own angle, so copying the owner's rot to its shadow for every kind
    // would break it.
    EXPECT_DOUBLE_EQ(b.ins_s->rot, 270);
}

}  // namespace
}  // namespace sw::game
