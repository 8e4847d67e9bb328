// The bosses of areas 4 and 5. The moon installation: the scroll stop under the view top, the
// three turrets under one summed bar, turrets hurt by lasers alone and silent while the ship is
// close, the fall that starts the scroll again and the area clear 3 seconds on. The battleship
// pair: the bob between its two lines, the carrier's launches at the top of each bob (on a
// half-pixel rise too) and every 150 frames once the scroll stops, the cannon's low-ship rule,
// and the area clear only once both ships are down, whichever falls first.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../enemies/enemy_sandbox.hpp"
#include "game/bosses/battleship.hpp"
#include "game/bosses/ground_boss.hpp"
#include "game/enemies/bullets.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/messages.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/ground.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"
#include "game/stages/area_clear.hpp"
#include "game/game.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

// Counts the T born in the current world frame. Called once after each frame, it sees each
// newcomer a single time, so results can be added up over a run without counting long-lived
// entities twice.
template <class T>
int made_now(World& w) {
    int n = 0;
    w.each<T>([&](T& e) { n += e.born_frame() == w.frame(); });
    return n;
}

// --- the moon installation -----------------------------------------------------------------------

struct Installation : EnemySandbox {
    zanac_boss& boss;
    // make_boss runs after the sandbox base is built, so the world is ready for it. It sets the
    // mode before making the boss, because the turrets' hit points depend on the mode.
    explicit Installation(int mode = 2) : boss(make_boss(mode)) {}
    zanac_boss& make_boss(int mode) {
        g().mode = mode;
        g().scroll_speed = 2;
        g().player_x = 120;
        // No ship entity is made here. The turrets judge aim and distance by these two globals, so
        // a test moves the ship by writing to them.
        g().player_y = bottom() - 20;
        return make<zanac_boss>(120, top());
    }
    void to_fight() {
        // Bounded, so a boss that does not settle fails the assertion instead of looping for ever.
        // ASSERT macros need a function that returns void, and on failure they leave this helper,
        // not the test that called it.
        for (int guard = 0; boss.status != zanac_boss::fight && guard < 500; ++guard) frame();
        ASSERT_EQ(boss.status, zanac_boss::fight);
    }
    zanac_boss_sub& turret(size_t i) { return *boss.turrets[i].get(); }
};

TEST(ZanacBoss, StopsTheScrollAndFightsThroughThreeTurretsUnderOneSummedBar) {
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        Installation f(mode);
        f.frame();
        EXPECT_TRUE(f.w.exists<target_marker>()) << "the spawn marker shows at once";
        EXPECT_EQ(f.g().scroll_speed, 2) << "it rides the ground down to its place first";
        f.to_fight();
        EXPECT_EQ(f.g().scroll_speed, 0);
        EXPECT_DOUBLE_EQ(f.boss.y, f.top() + zanac_boss::stop_below_top);
        // Turret 0 is the middle one, 1 the left and 2 the right, 48 pixels to either side; tests
        // that use turret(1) work on the left one.
        const double xs[3] = {120, 72, 168};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(f.turret(i).x, xs[i]);
            EXPECT_DOUBLE_EQ(f.turret(i).y, f.boss.y);
        }
        // A lock is worth 5 hit points, so the three turrets together hold 150, 225 and 300 on
        // modes 1, 2 and 3.
        const double full = 3 * 5.0 * (5 + 5 * mode);  // 10 / 15 / 20 locks a turret
        EXPECT_DOUBLE_EQ(f.boss.hp, full);
        // hps, the full length of the bar, is checked one frame after the fight begins. From then
        // on it must stay put while hp follows the turrets down.
        f.frame();
        EXPECT_DOUBLE_EQ(f.boss.hps, full);
        f.turret(1).hp -= 20;
        f.frame();
        EXPECT_DOUBLE_EQ(f.boss.hp, full - 20) << "the bar follows the turrets' sum";
        EXPECT_DOUBLE_EQ(f.boss.hps, full);
        f.frames(2);
        const hp2* bar = f.w.first<hp2>();
        ASSERT_NE(bar, nullptr);
        EXPECT_DOUBLE_EQ(bar->hps, full);
        EXPECT_DOUBLE_EQ(bar->hp, full - 20);
        EXPECT_EQ(f.g().scroll_speed, 0) << "no scrolling for the whole fight";
    }
}

TEST(ZanacBoss, OnlyHomingLasersHurtTheTurretsAndNothingTouchesTheInstallation) {
    Installation f;
    f.to_fight();
    zanac_boss_sub& t = f.turret(1);
    const double hp = t.hp;
    // One shot lies on the left turret and one over the plating. Both must still exist after the
    // frame, since a shot that hit something would be spent.
    f.make<shot>(t.x, t.y);
    f.make<shot>(f.boss.x + 80, f.boss.y + 40);  // over the installation's plating
    f.frame();
    EXPECT_EQ(f.w.count<shot>(), 2) << "shots fly on over both";
    EXPECT_DOUBLE_EQ(t.hp, hp);
    EXPECT_EQ(f.boss.locks, 0) << "the sight cannot lock the installation";
    laser_arrives(f, t);
    f.frames(2);
    EXPECT_DOUBLE_EQ(t.hp, hp - 5);
}

TEST(ZanacBoss, ATurretFiresItsFanOnlyAtAShipFartherThan50) {
    struct Case {
        double distance;
        int bullets;
    };
    // The limit is exclusive here: at exactly 50 the turret still holds its fire, and at 51 the
    // whole fan of three comes.
    for (const Case c : {Case{40, 0}, Case{50, 0}, Case{51, 3}, Case{200, 3}}) {
        SCOPED_TRACE(c.distance);
        EnemySandbox s;
        s.g().mode = 2;
        zanac_boss_sub& t = s.make<zanac_boss_sub>(120, s.top() + 120);
        s.g().player_x = 120;
        s.g().player_y = t.y + c.distance;
        s.frame();
        t.status = zanac_boss_sub::volley;
        // The counter is set one short of the firing step, so the next frame reaches it. This
        // tests the distance rule without waiting through a random delay.
        t.step_move = zanac_boss_sub::fire_at - 1;
        s.frame();
        ASSERT_EQ(s.w.count<bullet4>(), c.bullets);
        if (c.bullets == 0) continue;
        // A set drops repeats, so together with the count of three it proves three different
        // headings. The ship is straight below at the same x, which makes the middle one 270.
        std::set<long> dirs;
        s.w.each<bullet4>([&](bullet4& b) { dirs.insert(std::lround(b.direction())); });
        EXPECT_EQ(dirs, (std::set<long>{250, 270, 290})) << "straight at the ship and 20 either side";
    }
}

TEST(ZanacBoss, EachTurretWaitsAFreshRandomTimeAfterEveryVolley) {
    EnemySandbox s;
    s.g().player_y = s.bottom() - 20;
    zanac_boss_sub& t = s.make<zanac_boss_sub>(120, s.top() + 120);
    std::vector<int> waits;
    int volleys = 0;
    // The longest cycle is a wait of 120, one frame for the draw and 50 of volley, 171 in all.
    // Even with the longest draws throughout, 3400 frames hold more than 19 cycles, above the 15
    // asked for below.
    for (int f = 0; f < 20 * 170; ++f) {
        s.frame();
        // step_move is 1 in a single frame of each wait, so each draw is recorded once; step_start
        // holds the length drawn.
        if (t.status == zanac_boss_sub::wait && t.step_move == 1) waits.push_back(t.step_start);
        volleys += made_now<bullet4>(s.w) == 3;
    }
    ASSERT_GE(waits.size(), 15u);
    // The run may stop between a wait and its volley, so the two counts may differ by one.
    EXPECT_NEAR(volleys, int(waits.size()), 1) << "one volley after every wait";
    std::set<int> seen(waits.begin(), waits.end());
    for (int v : seen) EXPECT_TRUE(v == 30 || v == 60 || v == 90 || v == 120) << v;
    EXPECT_GE(seen.size(), 3u) << "a new draw after every volley";
}

TEST(ZanacBoss, ATurretsCycleIsItsDrawItsWaitAndItsFiftyFrameVolley) {
    EnemySandbox s;
    s.g().player_y = s.bottom() - 20;
    zanac_boss_sub& t = s.make<zanac_boss_sub>(120, s.top() + 120);
    std::vector<uint64_t> volleys;
    std::vector<int> waits;
    for (int f = 0; f < 10 * 170; ++f) {
        s.frame();
        if (t.status == zanac_boss_sub::wait && t.step_move == 1) waits.push_back(t.step_start);
        if (made_now<bullet4>(s.w) == 3) volleys.push_back(s.w.frame());
    }
    ASSERT_GE(volleys.size(), 5u);
    // A volley follows its own wait, so there must be at least as many waits as volleys; otherwise
    // waits[k] below could read past the end.
    ASSERT_GE(waits.size(), volleys.size());
    // Volley k is fired after wait k; between two volleys lie the rest of the first (20 frames),
    // the frame that draws the next wait, the wait, and the 30 frames up to the next fan.
    for (size_t k = 1; k < volleys.size(); ++k) {
        SCOPED_TRACE(k);
        // For example, a drawn wait of 60 puts the two fans 60 + 1 + 50 = 111 frames apart.
        EXPECT_EQ(volleys[k] - volleys[k - 1], uint64_t(waits[k] + 1 + zanac_boss_sub::volley_frames));
    }
}

// In the real fourth area, whose clear saves the progress.
TEST(ZanacBoss, FallsWithTheLastTurretRestartsTheScrollAndClearsTheAreaThreeSecondsLater) {
    test::GameFixture f;
    f.enter("rm_stage04");
    f.g().lives = 99;  // a game over would stop every clear
    f.steps(2);
    f.g().scroll_speed = 2;
    zanac_boss& boss = f.w.create<zanac_boss>(120, f.w.view_top());
    for (int guard = 0; boss.status != zanac_boss::fight && guard < 500; ++guard) f.steps(1);
    // One more step after the fight begins, so that hps holds the full sum before it is kept for
    // the comparison at the end.
    f.steps(1);
    const double full = boss.hps;
    // This bullet is there to be swept away: the fall must clear the field of bullets, whoever
    // made them.
    f.w.create<bullet4>(60, f.w.view_top() + 300);
    const displays::score& tracker = *f.w.first<displays::score>();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        zanac_boss_sub& t = *boss.turrets[i].get();
        // Position and award are read before the kill, because the last turret is removed in the
        // very step in which it falls. The combo counts this kill already: 75 hit points would pay
        // 825, 900 and 975 for the first, second and third.
        const double tx = t.x, award = t.hps * 10 * (1 + 0.1 * (tracker.combo_cnt + 1));
        t.hp = 0;
        f.steps(1);
        int paid = 0, blasts = 0;
        // Birth frame, x and amount together single out this turret's own payment; the turrets
        // stand at different x, so another's cannot be taken for it.
        f.w.each<word5>([&](word5& p) { paid += p.born_frame() == f.w.frame() && p.x == tx && std::abs(p.word - award) < 1e-9; });
        f.w.each<bom>([&](bom& b) { blasts += b.born_frame() == f.w.frame() && b.x == tx; });
        EXPECT_EQ(paid, 1) << "each turret pays its own score when it falls, the last one too";
        EXPECT_EQ(blasts, 1);
        EXPECT_EQ(tracker.combo_cnt, int(i) + 1);
        // The wreck is looked at for the first two turrets only, since after the third t refers to
        // an entity that has been removed.
        if (i < 2) {
            EXPECT_EQ(t.damage, 9) << "a wreck stays until the installation falls";
        }
    }
    EXPECT_EQ(boss.status, zanac_boss::defeated) << "it falls in the frame the last turret goes";
    EXPECT_EQ(boss.subImage, 1);
    EXPECT_EQ(f.w.count<zanac_boss_sub>(), 0) << "the turrets go with the fall";
    // The ground restarts at 1, not at the 2 it had before the stop, and the wreck falls at the
    // same speed, so it moves with the ground.
    EXPECT_EQ(f.g().scroll_speed, 1);
    EXPECT_DOUBLE_EQ(boss.vspeed(), 1);
    EXPECT_FALSE(f.w.exists<bullet4>());
    EXPECT_DOUBLE_EQ(boss.hps, full) << "the score is the sum at the start of the fight";
    f.steps(zanac_boss::next_after - 1);
    EXPECT_FALSE(f.w.exists<next_clear>());
    f.steps(1);
    EXPECT_TRUE(f.w.exists<next_clear>());
    EXPECT_FALSE(f.w.exists<zanac_boss>());
}

TEST(ZanacBoss, AWrappedInstallationLeavesTheFieldAloneAndEndsBelowTheRoom) {
    Installation f;
    f.boss.nextflg = 0;
    enemy& bystander = f.make<enemy>(40, f.top() + 300);
    f.to_fight();
    for (auto& t : f.boss.turrets) t->hp = 0;
    f.frames(2);
    ASSERT_EQ(f.boss.status, zanac_boss::defeated);
    EXPECT_NE(bystander.status, enemy::wreck_phase) << "the enemy group is untouched";
    // A Ref turns false once its entity is gone, so the loop can watch for the end; the plain
    // reference in the fixture must not be used after that.
    const Ref<zanac_boss> boss(&f.boss);
    double last_y = 0;
    for (int guard = 0; boss && guard < 1000; ++guard) {
        // The position is taken before each frame because it cannot be read once the boss is gone.
        // The last move, one pixel, is therefore missing from last_y and is added back in the
        // check below.
        last_y = boss->y;
        f.frame();
    }
    EXPECT_FALSE(boss);
    EXPECT_GT(last_y + 1, f.bottom() + zanac_boss::wrapped_end_below) << "it drifts out of the room first";
    EXPECT_FALSE(f.w.exists<next_clear>());
}

// --- the battleship pair -------------------------------------------------------------------------

struct Battleships : EnemySandbox {
    daisenMgr& mgr;
    explicit Battleships(int mode = 2) : mgr(make_mgr(mode)) {}
    daisenMgr& make_mgr(int mode) {
        g().mode = mode;
        g().scroll_speed = 1;
        g().player_x = 200;
        g().player_y = top() + 40;  // high in the view: the cannon holds its fire
        return make<daisenMgr>(24, top());
    }
    daisen1& one() { return *mgr.ship1.get(); }
    daisen2& two() { return *mgr.ship2.get(); }
    template <class Pred>
    void until(Pred done, int limit = 5000) {
        // done is asked before each frame, so a condition that already holds runs no frame at all.
        // Reaching the limit fails the assertion that follows.
        for (int guard = 0; !done() && guard < limit; ++guard) frame();
        ASSERT_TRUE(done());
    }
};

TEST(Battleships, ThePairComesInUnderOneBarAndBobsBetweenItsLines) {
    Battleships f;
    f.frame();
    ASSERT_EQ(f.mgr.status, daisenMgr::fight);
    EXPECT_DOUBLE_EQ(f.one().x, 72);
    EXPECT_DOUBLE_EQ(f.two().x, 144);
    // Made 48 and 480 above it, and moved once with the ground since.
    EXPECT_DOUBLE_EQ(f.mgr.y - f.one().y, 48 - 1);
    EXPECT_DOUBLE_EQ(f.mgr.y - f.two().y, 480 - 1);
    EXPECT_DOUBLE_EQ(f.mgr.hp, 500) << "one bar for both ships";
    f.frames(2);
    ASSERT_NE(f.w.first<hp2>(), nullptr);
    EXPECT_DOUBLE_EQ(f.w.first<hp2>()->hps, 500);
    double lowest = 0, highest = 1e9;
    for (int i = 0; i < 1200; ++i) {
        f.frame();
        // y grows downwards, so the lowest point of the bob is the greatest y and the highest
        // point the smallest.
        lowest = std::max(lowest, f.one().y);
        // The ship comes in from above the view, so its first 300 frames are left out; otherwise
        // the entry would pass for the top of the bob.
        if (i > 300) highest = std::min(highest, f.one().y);
    }
    EXPECT_NEAR(lowest, f.bottom() - daisen_ship::low_line, 1);
    EXPECT_NEAR(highest, f.bottom() - daisen_ship::high_line, 1);
    EXPECT_EQ(f.two().status, daisen2::beside);
    EXPECT_DOUBLE_EQ(f.two().y, f.one().y) << "side by side once level";
    EXPECT_EQ(f.audio.count("snd_gate"), 1);
    EXPECT_EQ(f.one().damage, 2);
    EXPECT_EQ(f.two().damage, 2);
    f.one().hp -= 40;
    f.frame();
    EXPECT_DOUBLE_EQ(f.mgr.hp, 460);
}

TEST(Battleships, TheCarrierLaunchesAtTheTopOfEachBobEvenOnAHalfPixelRise) {
    Battleships f;
    f.frame();
    f.one().hp = 0;  // alone, the carrier bobs by itself
    f.until([&] { return f.two().status == daisen2::alone; });
    daisen2& c = f.two();
    const double top = f.bottom() - daisen_ship::high_line;
    // Waits until the carrier is well below the top line and rising, so that placing it just under
    // the line continues a climb and does not turn it round.
    f.until([&] { return c.y > top + 50 && c.vspeed() < 0; });
    // Put it a quarter pixel under the top line on its way up: the next move crosses it.
    c.y = top + 0.25;
    f.frame();
    EXPECT_LT(c.y, top);
    f.frame();
    EXPECT_EQ(c.step_create, 2) << "a launch from the top of the bob counts from 2";
    int launched = 0;
    for (int i = 0; i < 400; ++i) {
        f.frame();
        if (made_now<sensha06>(f.w) > 0) {
            ++launched;
            const sensha06* tank = f.w.first<sensha06>();
            EXPECT_DOUBLE_EQ(tank->x, c.x);
        }
    }
    EXPECT_EQ(launched, 1) << "one tank a bob while the ground moves";
}

TEST(Battleships, WithTheScrollStoppedTheShipsLieStillAndTheCarrierLaunchesEvery150Frames) {
    Battleships f;
    f.frame();
    f.until([&] { return f.two().status == daisen2::beside; });
    f.g().scroll_speed = 0;
    // One frame for the ships to take in the stopped ground; the resting height is read after it.
    f.frame();
    const double y = f.one().y;
    std::vector<uint64_t> launches;
    for (int i = 0; i < 600; ++i) {
        f.frame();
        if (made_now<sensha06>(f.w) > 0) launches.push_back(f.w.frame());
    }
    EXPECT_DOUBLE_EQ(f.one().y, y);
    EXPECT_DOUBLE_EQ(f.two().y, y);
    ASSERT_GE(launches.size(), 3u);
    // Gaps between neighbours are compared, which leaves the moment of the first launch open.
    // Three launches give the two gaps needed to show a repeating beat.
    for (size_t i = 1; i < launches.size(); ++i) EXPECT_EQ(launches[i] - launches[i - 1], 150u);
}

TEST(Battleships, ASunkShipRidesTheGroundAndLiesBehindTheGroundWrecks) {
    for (bool carrier : {false, true}) {
        SCOPED_TRACE(carrier ? "the carrier sunk" : "the gun ship sunk");
        Battleships f;
        f.frame();
        f.until([&] { return f.two().status == daisen2::beside; });
        // One branch is cast to the shared base and the other converts to it, so the rest of the
        // test treats either ship alike.
        daisen_ship& ship = carrier ? static_cast<daisen_ship&>(f.two()) : f.one();
        ship.hp = 0;
        f.frames(30);
        ASSERT_EQ(ship.damage, 9);
        houdai& pad = f.make<houdai>(200, f.top());
        sensha06& tank = f.make<sensha06>(220, f.top());
        f.frame();
        pad.hp = tank.hp = 0;
        f.frame();
        ASSERT_EQ(pad.damage, 9);
        ASSERT_EQ(tank.damage, 9);
        // A greater depth is drawn farther back. The pad and the tank are sunk after the ship, so
        // they must not end up beneath it.
        EXPECT_GT(ship.depth, pad.depth) << "the ground wrecks lie on top of the sunk ship";
        EXPECT_GT(ship.depth, tank.depth) << "the ground wrecks lie on top of the sunk ship";
        // The ground halts, as it does 3200 frames into the fight, and later moves on.
        f.g().scroll_speed = 0;
        f.frame();
        const double y = ship.y;
        f.frames(100);
        EXPECT_DOUBLE_EQ(ship.y, y) << "the wreck lies still with the ground";
        f.g().scroll_speed = 1;
        f.frames(10);
        EXPECT_DOUBLE_EQ(ship.y, y + 10) << "and drifts with it again";
    }
}

TEST(Battleships, AWrappedPairKeepsScrollingAndEndsOnceBothWrecksDriftOut) {
    Battleships f;
    f.mgr.nextflg = 0;
    f.frame();
    f.until([&] { return f.two().status == daisen2::beside; });
    // These refs are tested after the entities may have gone, which the references returned by
    // one() and two() do not allow.
    const Ref<daisenMgr> mgr(&f.mgr);
    const Ref<daisen1> one(&f.one());
    const Ref<daisen2> two(&f.two());
    one->hp = 0;
    f.frames(700);
    EXPECT_TRUE(one) << "the gun ship's wreck waits while the carrier fights";
    EXPECT_TRUE(mgr);
    two->hp = 0;
    for (int guard = 0; (mgr || one || two) && guard < 1500; ++guard) f.frame();
    EXPECT_FALSE(mgr);
    EXPECT_FALSE(one);
    EXPECT_FALSE(two);
    EXPECT_EQ(f.g().scroll_speed, 1) << "a wrapped pair never stops the ground";
    EXPECT_FALSE(f.w.exists<next_clear>());
}

TEST(Battleships, TheManagerStopsTheScroll3200FramesIntoTheFight) {
    for (int nextflg : {1, 0}) {
        SCOPED_TRACE(nextflg);
        Battleships f;
        f.mgr.nextflg = nextflg;
        f.frame();
        // The fight began in the frame above, so this run ends one frame short of the limit. The
        // next frame must stop the ground, or leave it moving when nextflg is 0.
        f.frames(daisenMgr::scroll_stop_after - 1);
        EXPECT_EQ(f.g().scroll_speed, 1);
        f.frame();
        EXPECT_EQ(f.g().scroll_speed, nextflg == 1 ? 0 : 1);
    }
}

TEST(Battleships, TheCannonFiresOnlyAtALowShipAtLeast50Away) {
    struct Case {
        double px, py_above_bottom;  // the ship's position, its height over the room bottom
        int shells;
    };
    for (const Case c : {Case{200, 300, 0}, Case{200, 100, 1}}) {
        SCOPED_TRACE(c.py_above_bottom);
        Battleships f;
        f.frame();
        daisen1_h& gun = *f.one().turret.get();
        // This replaces the high place the fixture gives the ship, where the cannon would hold its
        // fire in both rows.
        f.g().player_x = c.px;
        f.g().player_y = f.bottom() - c.py_above_bottom;
        // Long enough for one aim and one shot, with two frames to spare, so a count of 1 also
        // shows that no second shell follows at once.
        f.frames(daisen1_h::aim_frames + daisen1_h::shot_at + 2);
        EXPECT_EQ(f.w.count<bullet3>(), c.shells);
        if (c.shells == 0) {
            EXPECT_DOUBLE_EQ(gun.dir1, 270) << "it keeps its last aim while the ship is high";
            continue;
        }
        const bullet3* shell = f.w.first<bullet3>();
        // 360 / 16 is 22.5, and its multiples are exact in binary floating point, so the remainder
        // can be compared with 0 without a tolerance.
        EXPECT_EQ(std::fmod(gun.dir1, 22.5), 0) << "16 directions";
        EXPECT_DOUBLE_EQ(shell->direction(), gun.dir1);
        // The shell must start at the muzzle, one barrel length from the pivot. The gun rides its
        // ship and may have moved since the shot, hence the slack of 4 pixels.
        EXPECT_NEAR(distance_between(shell->xstart, shell->ystart, gun.x, gun.y), gun.length, 4);
    }
}

// In the real fifth area, whose clear saves the progress.
TEST(Battleships, TheAreaClearsThreeSecondsAfterTheSecondShipWhicheverFallsFirst) {
    for (bool carrier_first : {false, true}) {
        SCOPED_TRACE(carrier_first);
        test::GameFixture f;
        f.enter("rm_stage05");
        f.g().lives = 99;  // the area's tanks shoot: a game over would stop every clear
        f.steps(2);
        daisenMgr& mgr = f.w.create<daisenMgr>(24, f.w.view_top());
        f.steps(1);
        daisen1& one = *mgr.ship1.get();
        daisen2& two = *mgr.ship2.get();
        for (int guard = 0; two.status != daisen2::beside && guard < 2000; ++guard) f.steps(1);
        enemy& first = carrier_first ? static_cast<enemy&>(two) : one;
        enemy& second = carrier_first ? static_cast<enemy&>(one) : two;
        first.hp = 0;
        f.steps(1);
        EXPECT_EQ(first.damage, 9);
        EXPECT_EQ(carrier_first ? two.color : one.color, carrier_first ? colors::black : colors::dark_grey);
        if (!carrier_first) {
            EXPECT_FALSE(one.turret) << "the cannon goes with its ship";
        }
        // Four seconds outlast the three-second delay, so a clear wrongly set off by the first
        // ship would have shown by now.
        f.steps(4 * fps);
        EXPECT_FALSE(f.w.exists<next_clear>()) << "one ship down is not the end";
        // A tank on the field, near the top so that it is still there when the clear comes.
        const Ref<sensha06> tank(&f.w.create<sensha06>(150, f.w.view_top() + 20));
        second.hp = 0;
        f.steps(1);
        EXPECT_EQ(second.damage, 9);
        f.steps(daisen1::next_after - 1);
        EXPECT_FALSE(f.w.exists<next_clear>());
        f.steps(2);
        EXPECT_TRUE(f.w.exists<next_clear>());
        // The tank is held by a Ref and checked first, because reading the damage of one that had
        // already left the field would not be valid.
        ASSERT_TRUE(tank);
        EXPECT_EQ(tank->damage, 9) << "the area clear takes every tank with it";
        EXPECT_TRUE(f.w.exists<daisenMgr>()) << "the manager stays";
    }
}

// --- the areas reach their bosses ------------------------------------------------------------------

TEST(SurfaceBosses, EachAreaBringsItsBossOnTheStepOfItsMapOnEveryDifficulty) {
    struct Case {
        const char* room;
        const char* kind;
        int step;  // (view top - map y) / scroll speed
    };
    for (const Case c : {Case{"rm_stage04", "zanac_boss", 3524}, Case{"rm_stage05", "daisenMgr", 4072}})
        for (int mode = 1; mode <= 3; ++mode) {
            SCOPED_TRACE(c.room);
            SCOPED_TRACE(mode);
            test::GameFixture f;
            std::string error;
            // Mode and lives are set in a callback handed to the start of the room, so they belong
            // to the start itself and the steps counted below run under them.
            ASSERT_TRUE(start_in_room(f.w, c.room, &error, [&](World& w) {
                gs(w).mode = mode;
                gs(w).lives = 99;
            })) << error;
            // The boss kind is looked up by its name at run time, which lets one loop serve two
            // areas with different boss types.
            const Selector boss{f.w.kinds().find(c.kind), group_none};
            // Checking one step before and then on the step itself pins the arrival exactly; a
            // boss that came early or late by one would fail.
            f.steps(c.step - 1);
            EXPECT_FALSE(f.w.exists(boss));
            f.steps(1);
            EXPECT_TRUE(f.w.exists(boss));
        }
}

}  // namespace
}  // namespace sw::game
