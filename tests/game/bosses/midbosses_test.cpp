// The mid-bosses and the big ship: when they fire and when they hold back, their managers'
// endings and the pair bonus, the hatch's launch band and the turrets' firing limits.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/bosses/midbosses.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/enemy_sandbox.hpp"
#include "game/enemies/flying.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/messages.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"
#include "game/player/ship.hpp"

namespace sw::game {
namespace {

// Runs n frames with the ship put back at (x, y) before each: it would otherwise fly in.
void frames_with_ship_at(EnemySandbox& s, player& ship, double x, double y, int n) {
    // Putting the ship back before each step undoes whatever its own movement did in the step
    // before, so enemies work from a fixed place. After the last frame it is left where that frame
    // put it.
    for (int i = 0; i < n; ++i) {
        ship.x = x;
        ship.y = y;
        s.frame();
    }
}

// --- mid01 ---------------------------------------------------------------------------------------

// Runs a lone mid01 from the view top through its attack, the ship at `ship_y`.
struct Mid01Run {
    EnemySandbox s;
    player* ship;
    mid01* gun;
    explicit Mid01Run(int mode, double ship_x, double ship_y) {
        // The mode is set before the gun is made because its hit points are settled at creation: 5
        // * (3 + 2 * mode) gives 25, 35 and 45 for modes 1 to 3.
        s.g().mode = mode;
        ship = &s.make<player>(ship_x, ship_y);
        gun = &s.make<mid01>(120, s.top() - 32);
    }
};

TEST(Mid01, HoversThenAttacksAimingAtTheShipExceptOnEasy) {
    struct Case {
        int mode;
        int pairs;
        double speed;
    };
    // On mode 1 no bullet is expected, so the per-bullet checks visit nothing and the 2.5 in that
    // row is not compared.
    for (const Case c : {Case{1, 0, 2.5}, Case{2, 4, 3}, Case{3, 4, 3.5}}) {
        SCOPED_TRACE(c.mode);
        Mid01Run r(c.mode, 40, 8000 - 40);  // the ship low on the left
        EXPECT_EQ(r.gun->damage, damage_state::inactive);
        EXPECT_EQ(r.gun->hp, 5 * (3 + 2 * c.mode));
        r.s.frames(60);
        EXPECT_EQ(r.gun->status, mid01::advance);
        EXPECT_EQ(r.gun->damage, damage_state::active) << "can be hurt from its 60th frame";
        EXPECT_EQ(r.gun->y, r.s.top() - 32) << "held still while hovering";
        r.s.frames(140);
        ASSERT_EQ(r.gun->status, mid01::aiming);
        // Aiming may have begun some frames before this point, so its counter is read and the run
        // made up to 80: a start of 10 would leave 70 frames to go.
        const int start = r.gun->step_move;
        r.s.frames(80 - start);
        EXPECT_EQ(r.s.count("bullet4"), 2 * c.pairs);
        r.s.w.each<bullet4>([&](bullet4& b) {
            EXPECT_DOUBLE_EQ(b.speed(), c.speed);
            // The heading is worked out from where gun and ship are now, not where they were at
            // the shot; the degree of slack covers the difference.
            EXPECT_NEAR(b.direction(), heading_between(120, r.gun->y, r.ship->x, r.ship->y), 1.0);
        });
        r.s.frames(100);
        EXPECT_EQ(r.gun->status, mid01::leaving) << "dives away after 180 frames";
    }
}

TEST(Mid01, AShipWithinReachHoldsItInItsAttack) {
    Mid01Run r(2, 120, 0);
    r.s.frames(200);
    ASSERT_EQ(r.gun->status, mid01::aiming);
    // The place is worked out once, before the call, so the ship is pinned 80 pixels below where
    // the gun was then. The 400 frames are more than twice the 180 after which the attack
    // otherwise ends.
    frames_with_ship_at(r.s, *r.ship, r.gun->x, r.gun->y + 80, 400);
    EXPECT_EQ(r.gun->status, mid01::aiming);
    EXPECT_EQ(r.s.count("bullet4"), 0);
    r.ship->y = r.s.bottom() - 40;
    r.s.frames(180);
    EXPECT_EQ(r.gun->status, mid01::leaving);
}

TEST(Mid01, DeathLeavesAWreckFallingAndCountsInTheCombo) {
    Mid01Run r(2, 40, 0);
    r.ship->y = r.s.bottom() - 40;
    r.s.frames(70);
    r.gun->hp = 0;
    // Zero hit points take effect in the gun's next step: this one frame makes the wreck,
    // recolours it, counts the combo and drops the coin.
    r.s.frame();
    EXPECT_EQ(r.gun->status, mid01::wreck);
    EXPECT_EQ(r.gun->damage, damage_state::wreck);
    EXPECT_EQ(r.gun->color, colors::dark_grey);
    EXPECT_EQ(r.s.combo(), 1);
    EXPECT_EQ(r.s.count("coin_random"), 1);
    const double y = r.gun->y;
    r.s.frame();
    EXPECT_DOUBLE_EQ(r.gun->y, y + 3);
}

// Both are made at x 120 and stand 72 pixels either side of it a frame later, so the lane comes
// from the kind and not from the place of creation.
TEST(Mid01, LaneKindsStayOnTheirLanes) {
    EnemySandbox s;
    mid01l& l = s.make<mid01l>(120, s.top() - 32);
    mid01r& r = s.make<mid01r>(120, s.top() - 32);
    s.frame();
    EXPECT_EQ(l.x, 48);
    EXPECT_EQ(r.x, 192);
}

// --- mid01Mgr ------------------------------------------------------------------------------------

TEST(Mid01Mgr, PaysTheBonusOnceOnlyWhenBothWingsAreShotDown) {
    for (const bool shoot_both : {true, false}) {
        SCOPED_TRACE(shoot_both);
        EnemySandbox s;
        s.g().mode = 3;
        s.make<player>(120, s.bottom() - 40);
        s.make<mid01Mgr>(120, s.top());
        s.frames(31);
        ASSERT_EQ(s.count("mid01l"), 1);
        ASSERT_EQ(s.count("mid01r"), 1);
        s.frames(70);
        // One wing falls and leaves the screen before the other is hit.
        s.w.first<mid01l>()->hp = 0;
        // These frames let the kill be noticed before the wing is taken away by hand. Afterwards
        // there is no left wing to ask, so the kill must already have been noted.
        s.frames(5);
        s.w.remove(*s.w.first<mid01l>());
        s.frames(3);
        ASSERT_TRUE(s.w.exists<mid01Mgr>());
        if (shoot_both) {
            s.w.first<mid01r>()->hp = 0;
            s.frame();
            // The score is read after the frame in which the second wing dies, so whatever that
            // death pays stays out of the difference and the 500 belongs to the next step alone.
            const double before = s.g().score;
            s.frame();
            EXPECT_DOUBLE_EQ(s.g().score - before, 500) << "not multiplied by the combo";
            EXPECT_FALSE(s.w.exists<mid01Mgr>());
            ASSERT_TRUE(s.w.exists<word_message>());
        } else {
            // Removing a wing that was not shot stands for one that got away: the manager still
            // ends on the next frame, but pays nothing.
            s.w.remove(*s.w.first<mid01r>());
            const double before = s.g().score;
            s.frame();
            EXPECT_FALSE(s.w.exists<mid01Mgr>());
            EXPECT_DOUBLE_EQ(s.g().score, before);
        }
    }
}

// --- mid02 ---------------------------------------------------------------------------------------

TEST(Mid02Mgr, BringsTheFighterFromItsEdgeAndEndsWhenItIsShotDown) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        EnemySandbox s;
        s.make<player>(120, s.bottom() - 40);
        // Both branches are cast to the common base because a conditional expression needs one
        // type for its two results.
        mid02_manager& m = right ? static_cast<mid02_manager&>(s.make<mid02Mgr1>(120, s.top()))
                                 : static_cast<mid02_manager&>(s.make<mid02Mgr2>(120, s.top()));
        EXPECT_EQ(m.x1, right ? 264 : -24);
        EXPECT_EQ(m.y1, s.bottom() - 100);
        s.frame();
        EXPECT_EQ(s.count("target"), 1);
        s.frames(30);
        ASSERT_TRUE(s.w.exists<mid02>());
        mid02& f = *s.w.first<mid02>();
        s.frame();
        EXPECT_EQ(f.status, mid02::to_centre);
        EXPECT_TRUE(s.w.exists<mid_long>());
        f.hp = 0;
        s.frame();
        EXPECT_EQ(f.status, mid02::wreck);
        EXPECT_FALSE(s.w.exists<mid_long>());
        s.frame();
        EXPECT_EQ(s.count("mid02Mgr1") + s.count("mid02Mgr2"), 0) << "ends while the wreck still falls";
        EXPECT_TRUE(s.w.exists<mid02>());
    }
}

TEST(Mid02, FliesInThenFiresFourPairsPerWindowDownOnEveryDifficultyThenClimbs) {
    EnemySandbox s;
    s.g().mode = 1;
    player& ship = s.make<player>(200, s.bottom() - 40);
    mid02& f = s.make<mid02>(s.w.field_width + 24, s.bottom() - 100);
    // The guard bounds the wait, so a fighter that does not arrive fails the assertion below
    // instead of hanging the test.
    int guard = 0;
    while (f.status != mid02::hovering && ++guard < 400) s.frame();
    ASSERT_EQ(f.status, mid02::hovering);
    EXPECT_FALSE(s.w.exists<mid_long>());
    EXPECT_NEAR(f.x, 120, 2);
    EXPECT_NEAR(f.y, s.bottom() - 300, 2);
    s.frames(120);
    // Four pairs are 8 bullets, so 16 are two windows' worth in the first 120 frames of hovering.
    EXPECT_EQ(s.count("bullet4"), 16);
    s.w.each<bullet4>([](bullet4& b) {
        EXPECT_DOUBLE_EQ(b.direction(), 270);
        EXPECT_DOUBLE_EQ(b.speed(), 2.5);
    });
    EXPECT_GT(f.x, 120) << "drifts toward the ship";
    (void)ship;
    s.frames(5 * 60 - 120);
    EXPECT_EQ(f.status, mid02::leaving);
    const double y = f.y;
    s.frame();
    EXPECT_DOUBLE_EQ(f.y, y - 2);
}

// --- The big ship --------------------------------------------------------------------------------

TEST(Bigship, HullTakesShotsWithoutHarmAndCannotBeLocked) {
    EnemySandbox s;
    s.make<player>(120, s.bottom() - 40);
    s.make<bigshipMgr01>(120, s.top() + 200);
    s.frames(2);
    bigship* hull = s.w.first<bigship>();
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->x, 192);
    EXPECT_EQ(hull->lockflg, 1);
    EXPECT_EQ(hull->locks, 0);
    EXPECT_EQ(s.count("bigship_h2"), 6);
    bigship_h1* hatch = s.w.first<bigship_h1>();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->x, 96);
    EXPECT_EQ(hatch->position, 0);

    // Direction 90 is up, but at speed 0 each shot stays where it is placed on the hull, so it
    // disappears through the hit and not by flying away.
    for (int i = 0; i < 2; ++i) {
        s.make<shot>(hull->x, hull->y - 100).motion_set(90, 0);
        s.frame();
    }
    EXPECT_FALSE(s.w.exists<shot>()) << "each shot is spent";
    EXPECT_EQ(hull->hp, 50);
    EXPECT_GE(s.count("collision"), 1);
    EXPECT_EQ(s.audio.count("snd_collision"), 2);
    EXPECT_LE(s.audio.playing("snd_collision"), 1) << "the hit sound restarts";

    s.w.remove(*s.w.first<bigshipMgr01>());
    EXPECT_FALSE(s.w.exists<bigship>()) << "the hull goes with its manager";
}

TEST(Bigship, ManagersSwayMirrored) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left);
        EnemySandbox s;
        Entity& m = left ? static_cast<Entity&>(s.make<bigshipMgr02>(120, s.top()))
                         : static_cast<Entity&>(s.make<bigshipMgr01>(120, s.top()));
        EXPECT_EQ(m.x, left ? 48 : 192);
        const double sign = left ? -1 : 1;
        s.frames(2);  // waiting, then building the ship
        // The table is written for the right-hand manager, with frames counted from the building
        // of the ship; the left one is checked against the same speeds with the sign turned.
        const struct {
            int at;
            double hspeed;
        } plan[] = {{60, 0.5}, {120, 0}, {300, -0.5}, {420, 0}, {480, 0.5}, {600, 0.5}};
        int t = 0;
        for (const auto& p : plan) {
            s.frames(p.at - t);
            t = p.at;
            // For the left manager a rest is expected as -1 * 0, minus zero, which compares equal
            // to zero.
            EXPECT_DOUBLE_EQ(m.hspeed(), sign * p.hspeed) << p.at;
        }
    }
}

TEST(Bigship, HatchLaunchesOnlyInsideItsBandAndHalfAsOftenOnEasy) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        EnemySandbox s;
        s.g().mode = mode;
        s.make<player>(120, s.bottom() - 40);
        enemy& owner = s.make<enemy>(0, s.bottom() - 380);  // a still stand-in for the manager
        owner.damage = damage_state::inactive;
        bigship_h1& h = s.make<bigship_h1>(96, owner.y);
        // The hatch takes its place from its owner, so the links are filled in by hand here. That
        // is why moving the owner further down carries the hatch into its band.
        h.ins_id = &owner;
        h.ins_x = 96;
        s.frames(20);
        EXPECT_EQ(h.status, bigship_h1::launching);
        EXPECT_EQ(h.step_create, 0) << "above the band";
        EXPECT_FALSE(s.w.exists<enemy11l>());
        owner.y += 100;  // into the band
        int launched = 0;
        for (int i = 0; i < 440; ++i) {
            const int before = s.count("enemy11l");
            s.frame();
            // Rises in the count are added and falls ignored, so a launched enemy that leaves the
            // field does not lower the total.
            launched += std::max(0, s.count("enemy11l") - before);
        }
        EXPECT_EQ(launched, mode == 1 ? 4 : 8);
    }
}

TEST(Bigship, TurretsHoldFireOutsideTheirLimits) {
    struct Case {
        const char* name;
        double x, dy;         // turret position: x, and height above the room bottom
        // A positive distance puts the ship below the turret. The negative one goes with the
        // turret 48 above the room bottom, where 150 below would be 102 pixels under the floor.
        double ship_distance;
        bool fires;
    };
    // Apart from "below the band", each row that holds fire differs from "inside" in one value, so
    // a failure points at one limit. The distance limit is inclusive: 49 holds fire and 50 does
    // not.
    const Case cases[] = {
        {"inside", 120, 200, 150, true},
        {"left margin", 24, 200, 150, false},
        {"right margin", 216, 200, 150, false},
        {"above the band", 120, 448, 150, false},
        {"below the band", 120, 48, -150, false},
        {"ship too close", 120, 200, 49, false},
        {"ship just far enough", 120, 200, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySandbox s;
        s.g().mode = 2;
        enemy& owner = s.make<enemy>(0, 0);
        owner.damage = damage_state::inactive;
        bigship_h2& t = s.make<bigship_h2>(c.x, s.bottom() - c.dy);
        // With the owner at (0, 0), the offsets and the turret's place in the room are the same
        // numbers, so it stays where it was made.
        t.ins_id = &owner;
        t.ins_x = c.x;
        t.ins_y = s.bottom() - c.dy;
        player& ship = s.make<player>(c.x, s.bottom() - c.dy + c.ship_distance);
        frames_with_ship_at(s, ship, c.x, s.bottom() - c.dy + c.ship_distance, 95);
        EXPECT_EQ(t.damage, damage_state::armoured);
        EXPECT_EQ(s.count("bullet") > 0, c.fires);
        if (c.fires) {
            // In both rows that fire, the ship is straight below the turret at the same x, which
            // makes the aim exactly 270.
            s.w.each<bullet>([](bullet& b) {
                EXPECT_DOUBLE_EQ(b.direction(), 270);
                EXPECT_DOUBLE_EQ(b.speed(), 3);
            });
        }
    }
}

}  // namespace
}  // namespace sw::game
