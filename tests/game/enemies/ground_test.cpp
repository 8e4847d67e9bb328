// The ground units: emplacements, turret tanks and hatch tanks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemy_sandbox.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/ground.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"

namespace sw::game {
namespace {

// A sandbox with the screen stopped and the ship parked far below the units.
struct Ground : EnemySandbox {
    // With the scroll at zero, a change in a unit's position comes from the unit itself, so tests
    // can read the distance driven straight from x and y. A test about the scroll has to set
    // scroll_speed again.
    explicit Ground(int mode = 2) {
        g().mode = mode;
        g().scroll_speed = 0;
        g().player_x = 120;
        g().player_y = bottom() - 20;
    }
    template <class T>
    T& unit(double x, double y) {
        return make<T>(x, y);
    }
    // Builds a unit from its kind name, so a table of strings can drive one test. The result is
    // null when the name is not registered (id 0) or when the created entity is no enemy; in the
    // second case the entity has still been added to the world.
    enemy* make_kind(const char* kind, double x, double y) {
        const KindId id = w.kinds().find(kind);
        if (id == 0) return nullptr;
        return dynamic_cast<enemy*>(&w.create(id, x, y));
    }
    // Adds 1 for an entity of this kind whose birth frame is the current one. Called after each
    // frame(), it counts a bullet once, in the frame it appears, however long the bullet flies on.
    int made_now(const char* kind) {
        int n = 0;
        w.each(Selector{w.kinds().find(kind), group_none}, [&](Entity& e) { n += e.born_frame() == w.frame(); });
        return n;
    }
};

// Locks are indexed by mode - 1 and hit points are five per lock, so tank00 on mode 3 has 3 locks
// and 15 hp. The expectations are exact, so changing a unit's locks means changing this table too.
TEST(GroundUnits, SizedPerDifficultyGroupedAndArmouredOnReachingTheView) {
    struct Case {
        const char* kind;
        int locks[3];
        bool sensha_group;
    };
    const Case cases[] = {{"houdai", {2, 3, 4}, false},   {"sensha", {2, 3, 4}, true},   {"sensha01", {2, 3, 4}, true},
                          {"sensha13", {2, 3, 4}, true},  {"tank00", {2, 2, 3}, false},  {"tank01", {2, 2, 3}, false},
                          {"tank02", {2, 2, 3}, false},   {"tank07", {2, 2, 3}, false}};
    for (const Case& c : cases)
        for (int mode = 1; mode <= 3; ++mode) {
            Ground s(mode);
            enemy* e = s.make_kind(c.kind, 120, s.top() - 30);
            ASSERT_NE(e, nullptr) << c.kind;
            const std::string what = std::string(c.kind) + " mode " + std::to_string(mode);
            EXPECT_EQ(e->locks, c.locks[mode - 1]) << what;
            EXPECT_EQ(e->hp, 5.0 * c.locks[mode - 1]) << what;
            // Compares the whole group mask, so a unit that gained an extra group would fail as
            // well as one that lost its own.
            EXPECT_EQ(s.w.kinds().info(e->kind()).groups, c.sensha_group ? group_enemy | group_sensha : group_enemy)
                << what;
            ASSERT_NE(e->ins_s.get(), nullptr) << what;
            EXPECT_NE(dynamic_cast<shadow2*>(e->ins_s.get()), nullptr) << what;
            s.frame();
            EXPECT_EQ(e->damage, damage_state::inactive) << what << ": above the view";
            // Exactly on the top edge already counts as being in the view; the frame before, 30
            // above it, did not.
            e->y = s.top();
            s.frame();
            EXPECT_EQ(e->damage, damage_state::armoured) << what << ": armoured in the view";
        }
}

TEST(Emplacement, ShotsSpendOnTheHeadAndThreeLasersMakeAScrollingWreck) {
    Ground s(2);
    houdai& h = s.unit<houdai>(120, s.top() + 100);
    houdai_h* head = h.h_instance.get();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->ins_id.get(), &h);
    s.frame();
    ASSERT_EQ(h.damage, damage_state::armoured);

    // A shot over the hull's edge flies on; one over the gun is spent there, harming nothing.
    shot& edge = s.make<shot>(h.x + 10, h.y + 10);
    // The offset of 10 on both axes misses the head. The shot is then removed by hand so that the
    // exists check below can speak for the second shot alone.
    s.frame();
    EXPECT_TRUE(s.w.exists<shot>());
    s.w.remove(edge);
    s.make<shot>(h.x, h.y);
    s.frame();
    EXPECT_FALSE(s.w.exists<shot>());
    EXPECT_EQ(h.hp, 15);
    EXPECT_EQ(head->hp, 5);

    // On mode 2 the hull has 3 locks and so 15 hp, still untouched after the two shots. Three
    // lasers are just enough to use it up.
    for (int i = 0; i < 3; ++i) {
        laser_arrives(s, h);
        s.frame();
    }
    // A further frame gives the hull a step in which to act on the hit points the last laser took.
    s.frame();
    EXPECT_EQ(h.damage, damage_state::wreck);
    EXPECT_EQ(h.status, houdai::wreck);
    EXPECT_EQ(h.spname, s.w.sprite("spr_ground_wreck"));
    EXPECT_EQ(h.depth, depth::ground_unit + 35);
    EXPECT_FALSE(s.w.exists<houdai_h>()) << "the head goes";
    EXPECT_EQ(h.ins_s.get(), nullptr) << "and the shadow";
    EXPECT_EQ(s.combo(), 1);
    EXPECT_EQ(s.g().score > 0, true);
    // The scroll starts only now, so the 2 pixels measured over the next frame can come from
    // nothing but the wreck following the ground.
    s.g().scroll_speed = 2;
    const double y0 = h.y;
    s.frame();
    EXPECT_DOUBLE_EQ(h.y - y0, 2) << "the wreck rides the ground";
}

// Runs ten seconds, twice the firing time. The silent checks begin at i = 5 * fps + 2, which
// leaves a few frames of slack around the five second mark, and the total over the whole run may
// not pass three bullets.
TEST(Emplacement, FallsSilentAfterFiveSeconds) {
    Ground s(3);
    houdai& h = s.unit<houdai>(120, s.top());
    int shots = 0;
    for (int i = 0; i < 10 * fps; ++i) {
        s.frame();
        if (i > 5 * fps + 1) {
            EXPECT_EQ(h.status, houdai::silent);
            EXPECT_EQ(s.made_now("bullet"), 0);
        }
        shots += s.made_now("bullet");
    }
    EXPECT_LE(shots, 3);
}

// Tries each head 2 pixels inside and 2 pixels outside its blind range, which shrinks from 80 on
// mode 1 to 30 on mode 3, and follows the aim from before the shot until tracking resumes.
TEST(GunHeads, HoldFireWithinTheBlindRangeAndAimInSixteenDirections) {
    struct Case {
        const char* kind;
        const char* bullet;
        int mode;
        double blength;
        double spd;
        int hold;
    };
    const Case cases[] = {{"houdai_h", "bullet", 1, 80, 2, 10}, {"houdai_h", "bullet", 3, 30, 3, 10},
                          {"sensha_h", "bullet4", 1, 80, 2, 20}, {"sensha_h", "bullet4", 3, 30, 3, 20}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.kind) + " mode " + std::to_string(c.mode);
        for (double gap : {c.blength - 2, c.blength + 2}) {
            Ground s(c.mode);
            auto* head = static_cast<houdai_h*>(s.make_kind(c.kind, 120, s.top() + 100));
            // The head is created directly rather than through a hull, so the test puts it into
            // its starting state itself.
            head->status = houdai_h::start;
            // The factors 0.6 and 0.8 are the sides of a 3-4-5 triangle, so the ship ends up
            // exactly gap away. For a gap of 82 the offsets are 49.2 and 65.6, whose length is 82.
            s.g().player_x = 120 + gap * 0.6;
            s.g().player_y = head->y + gap * 0.8;
            s.frame();
            // Sixteen directions lie 22.5 degrees apart, so a snapped aim leaves no remainder.
            EXPECT_EQ(std::fmod(head->dir1, 22.5), 0) << what;
            EXPECT_EQ(head->rot, head->dir1) << what;
            // Kept from before the order, because the bullet has to leave along this snapped aim
            // and not along the exact line to the ship.
            const double aim = head->dir1;
            head->order_fire();
            s.frame();
            EXPECT_EQ(s.made_now(c.bullet), gap > c.blength ? 1 : 0) << what << " gap " << gap;
            s.w.each<enemy>([&](enemy& b) {
                if (b.born_frame() == s.w.frame() && b.kind() == s.w.kinds().find(c.bullet)) {
                    EXPECT_DOUBLE_EQ(b.speed(), c.spd) << what;
                    EXPECT_DOUBLE_EQ(b.direction(), aim) << what;
                }
            });
            // The aim stays frozen while firing, then tracking resumes.
            s.g().player_x = 0;
            // The firing frame is the first of the hold, so the loop covers the other hold - 1:
            // nine more frames for houdai_h, nineteen for sensha_h. This applies inside the blind
            // range too, where no bullet was made.
            for (int i = 1; i < c.hold; ++i) {
                s.frame();
                EXPECT_EQ(head->dir1, aim) << what;
            }
            // The status is back to tracking at the end of the hold, but dir1 still has its old
            // value; it takes the next frame to turn toward the moved ship.
            EXPECT_EQ(head->status, houdai_h::tracking) << what;
            s.frame();
            EXPECT_NE(head->dir1, aim) << what;
        }
    }
}

// Six seconds hold two full cycles, hence two shots, while the distance is measured at the end of
// the first cycle.
TEST(TurretTank, DrivesStopsAndFiresOncePerThreeSecondCycle) {
    Ground s(2);
    sensha08& t = s.unit<sensha08>(40, s.top());
    s.frame();  // armed
    ASSERT_EQ(t.status, sensha::active);
    const double x0 = t.x;
    int shots = 0;
    for (int i = 0; i < 6 * fps; ++i) {
        s.frame();
        shots += s.made_now("bullet4");
        if (i == 3 * fps - 1) {
            // x0 is read after the arming frame, so the drive counted from there is 2 * fps - 1
            // steps of half a pixel, one step short of two full seconds.
            EXPECT_NEAR(t.x - x0, 0.5 * (2 * fps - 1), 1e-9) << "drives two seconds of three";
            // The hull drives right with rot at 360; the comparison is exact, so the equivalent
            // angle 0 would not pass.
            EXPECT_EQ(t.rot, 360);
        }
    }
    EXPECT_EQ(shots, 2);
    sensha_h* turret = t.h_instance.get();
    ASSERT_NE(turret, nullptr);
    // The turret takes its hull's place in its step, before the hull drives at the frame's end.
    EXPECT_NEAR(turret->x, t.x, 0.5) << "the turret rides its hull";
}

TEST(TurretTank, Sensha13StopsOrderingShotsAfterItsRandomMatch) {
    Ground s(2);
    sensha13& t = s.unit<sensha13>(20, s.top() + 300);
    s.frame();
    // The moment of the match is random, so the test steps until the status changes, for at most
    // 120 frames, and measures from there.
    for (int i = 0; i < 120 && t.status == sensha::active; ++i) s.frame();
    ASSERT_EQ(t.status, sensha::driving_silent);
    const double x0 = t.x, y0 = t.y;
    for (int i = 0; i < 200; ++i) {
        s.frame();
        EXPECT_EQ(s.made_now("bullet4"), 0);
    }
    // The silent tank keeps driving diagonally, 0.35 right and 0.35 up per frame, which makes 70
    // pixels on each axis over 200 frames.
    EXPECT_NEAR(t.x - x0, 0.35 * 200, 1e-6);
    EXPECT_NEAR(t.y - y0, -0.35 * 200, 1e-6);
}

TEST(TurretTank, TheGroupDiesAsOneAndAnOutsideOrderLeavesAnUnscoredWreck) {
    Ground s(2);
    sensha& a = s.unit<sensha06>(60, s.top() + 50);
    sensha& b = s.unit<sensha11>(180, s.top() + 50);
    s.frame();
    // One group selector reaches both tanks although they are of different kinds, so zeroing hp
    // here brings the two down in the same frame.
    s.w.each(Selector::of_group(group_sensha), [](Entity& e) { static_cast<enemy&>(e).hp = 0; });
    s.frame();
    for (sensha* t : {&a, &b}) {
        EXPECT_EQ(t->damage, damage_state::wreck);
        EXPECT_EQ(t->spname, s.w.sprite("spr_ground_wreck"));
        EXPECT_EQ(t->depth, depth::ground_unit + 45);
    }
    EXPECT_FALSE(s.w.exists<sensha_h>());
    EXPECT_EQ(s.combo(), 2);

    // A second sandbox, so that the score starts from nothing and the kills above cannot leak into
    // the unscored case.
    Ground q(2);
    sensha& c = q.unit<sensha01>(60, q.top() + 50);
    q.frame();
    // order_down() wrecks the tank on its next step without its hit points being touched from
    // here; the look is the same as after a kill, but no points are paid.
    c.order_down();
    q.frame();
    EXPECT_EQ(c.damage, damage_state::wreck);
    EXPECT_EQ(c.spname, q.w.sprite("spr_ground_wreck"));
    EXPECT_FALSE(q.w.exists<sensha_h>());
    EXPECT_EQ(q.g().score, 0);
}

// Runs the same cycle at x 120 and at x 0. The hatch moves alike in both, but on the very edge of
// the field no bullet leaves.
TEST(HatchTank, OpensAimsAndFiresFromInsideTheField) {
    for (double x : {120.0, 0.0}) {
        Ground s(2);
        tank01& t = s.unit<tank01>(x, s.top() + 50);
        t.start_step = 40;
        s.frame();
        ASSERT_EQ(t.status, tank00::waiting);
        // One frame has already run, so these 38 bring the total to 39. The 40th is the first pass
        // of the loop below, where the tank must be firing.
        s.frames(38);
        ASSERT_EQ(t.status, tank00::waiting) << "waits out its 40 frames";
        int shots = 0;
        for (int f = 1; f <= 90; ++f) {
            s.frame();
            ASSERT_EQ(t.status, tank00::firing);
            ASSERT_EQ(t.step_bullet, f % 90);
            // The hatch is sampled at a few frames: shut (0) at 5, half open (1) at 15, open (2)
            // at 30 and half open again at 85. The value -1 means the picture is not checked in
            // that frame.
            const int expected = f == 5 ? 0 : f == 15 || f == 85 ? 1 : f == 30 ? 2 : -1;
            if (expected >= 0) {
                EXPECT_EQ(t.subImage, expected) << "frame " << f;
            }
            if (f == 40) {
                EXPECT_EQ(std::fmod(t.dir1, 22.5), 0);
                shots = s.made_now("bullet4");
            }
        }
        EXPECT_EQ(shots, x > 0 ? 1 : 0) << "x " << x;
        EXPECT_EQ(t.subImage, 0) << "the cycle restarts shut";
    }
}

TEST(HatchTank, Tank00RebuildsOnAStoppedScreenAfterItsDelay) {
    const int secs[] = {30, 20, 10};
    for (int mode = 1; mode <= 3; ++mode) {
        Ground s(mode);
        tank00& t = s.unit<tank00>(120, s.top() + 100);
        s.frame();
        t.hp = 0;
        s.frame();
        ASSERT_EQ(t.status, tank00::rebuilding);
        EXPECT_EQ(t.subImage, 3);
        EXPECT_EQ(s.combo(), 1);
        // The delay includes the frame of the kill: 1 + (secs * fps - 2) + 1 gives exactly secs *
        // fps, so the frame after this run is the one that rebuilds.
        s.frames(secs[mode - 1] * fps - 2);
        ASSERT_TRUE(s.w.exists<tank00>()) << "still the wreck, mode " << mode;
        EXPECT_EQ(s.w.first<tank00>()->status, tank00::rebuilding);
        s.frame();
        // Looked up afresh, because t refers to the tank that has just been replaced. The count of
        // one shows that the wreck went when the new tank came.
        tank00* fresh = s.w.first<tank00>();
        ASSERT_NE(fresh, nullptr) << mode;
        EXPECT_EQ(s.w.count<tank00>(), 1);
        EXPECT_NE(fresh->status, tank00::rebuilding) << "a new tank, mode " << mode;
        EXPECT_EQ(fresh->hp, fresh->hps);
    }
    Ground s(2);
    tank01& t = s.unit<tank01>(120, s.top() + 100);
    s.frame();
    t.hp = 0;
    // Forty seconds is more than the longest rebuilding delay above, 30 seconds on mode 1.
    s.frames(40 * fps);
    EXPECT_EQ(t.status, tank00::wreck);
    EXPECT_EQ(s.w.count<tank01>(), 1) << "tank01 stays a wreck";
    EXPECT_EQ(s.w.count<tank00>(), 0);
}

TEST(HatchTank, DriversRollTheirStepFor214FramesOfTheCycle) {
    struct Case {
        const char* kind;
        double dx, dy;
    };
    const Case cases[] = {{"tank02", 0, -0.5}, {"tank03", 0, 0.5},   {"tank04", -0.5, 0},
                          {"tank05", 0.5, 0},  {"tank06", 0.5, -0.5}, {"tank07", -0.5, -0.5}};
    for (const Case& c : cases) {
        Ground s(2);
        // Placed 200 below the top because some of these tanks drive upward: 214 steps of half a
        // pixel are 107, which still leaves them 93 inside the view.
        auto* t = static_cast<tank00*>(s.make_kind(c.kind, 120, s.top() + 200));
        t->start_step = 40;
        s.frames(41);
        ASSERT_EQ(t->status, tank00::firing) << c.kind;
        const double x0 = t->x, y0 = t->y;
        s.frames(300);
        EXPECT_NEAR(t->x - x0, 214 * c.dx, 1e-6) << c.kind;
        EXPECT_NEAR(t->y - y0, 214 * c.dy, 1e-6) << c.kind;
    }
}

}  // namespace
}  // namespace sw::game
