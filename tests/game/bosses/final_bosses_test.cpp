// The last three bosses. The ring boss: its counter-rotating rings, pieces back ten seconds
// after they fall, the spiral that turns the other way each cycle, and a defeat that lets
// missiles and lasers fly on. The winged gunship: a drone wave every three seconds, its wings'
// lock counts and darts, its own music, and a fall that leaves no area clear. The urchin: the
// core that nothing hurts, the arms' volleys, their return in red at half strength, the
// ramming bounce, and the end. Then the queues of areas 6 and 7 going on after each boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../enemies/enemy_sandbox.hpp"
#include "game/bosses/gunship.hpp"
#include "game/caravan/caravan.hpp"
#include "game/bosses/ring_boss.hpp"
#include "game/bosses/urchin.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/backdrop.hpp"
#include "game/rooms.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"
#include "game/stages/area_clear.hpp"
#include "game/stages/stage_controllers.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

// The newest entity of a kind made since `after` (an id), or nullptr.
template <class T>
std::vector<T*> made_since(World& w, uint32_t after) {
    // Collects every T with an id above `after`, in the world's own order, and returns an empty
    // vector when there is none. The pointers hold only while those entities live, so callers use
    // them within the same frame.
    std::vector<T*> out;
    w.each<T>([&](T& e) {
        if (e.id() > after) out.push_back(&e);
    });
    return out;
}

uint32_t newest_id(World& w) {
    // Taken before a frame, this is the mark that made_since compares with after it. It covers the
    // enemy group and the health bars only. For a kind outside those two, an entity that already
    // existed could have a higher id and be mistaken for a new one. An empty world gives 0.
    uint32_t id = 0;
    w.each(Selector::of_group(group_enemy), [&](Entity& e) { id = std::max(id, e.id()); });
    w.each<hp2>([&](hp2& e) { id = std::max(id, e.id()); });
    return id;
}

// --- the ring boss -------------------------------------------------------------------------------

struct RingFight : EnemySandbox {
    // Only the manager is made here. It brings the core and both rings in its first frame, so
    // core() and pieces() need at least one frame first, and core() would dereference null before
    // that.
    enMgr& mgr;
    explicit RingFight(int mode = 2) : mgr(make_mgr(mode)) {}
    enMgr& make_mgr(int mode) {
        // Set before the manager is created, because lock counts and bullet speeds differ by mode.
        g().mode = mode;
        g().scroll_speed = 2;
        return make<enMgr>(120, top());
    }
    en& core() { return *w.first<en>(); }
    // Lists the inner ring first and then the outer one through their common base class.
    // World::each is asked for the two kinds separately, and the test tells them apart again with
    // dynamic_cast.
    std::vector<en_sub*> pieces() {
        std::vector<en_sub*> out;
        w.each<en_sub1>([&](en_sub1& p) { out.push_back(&p); });
        w.each<en_sub2>([&](en_sub2& p) { out.push_back(&p); });
        return out;
    }
};

TEST(RingBoss, FormsFourHundredAboveTheViewAndRingsTurnOppositeWays) {
    RingFight f;
    f.frame();
    // The scroll step is part of the expected value: the manager is placed at bottom - 800 and
    // moves 2 down in the same frame, because scroll_speed is 2 in this fixture.
    EXPECT_DOUBLE_EQ(f.mgr.y, f.bottom() - 800 + 2) << "set 400 above the view top, then one scroll step";
    EXPECT_TRUE(f.w.exists<target_marker>());
    ASSERT_EQ(f.pieces().size(), 8u);
    EXPECT_EQ(f.core().damage, 1) << "the core can be hit from the frame it is made in";
    f.frame();
    EXPECT_EQ(f.core().damage, 1);
    EXPECT_TRUE(f.w.exists<hp2>());
    f.g().scroll_speed = 0;  // hold the manager still to measure the turn
    f.frame();
    struct Was {
        en_sub* p;
        double radian;
    };
    // Remembers each piece's angle so that ten frames of turning can be measured as a difference:
    // 10 * 0.05 = 0.5 inside and 10 * -0.03 = -0.3 outside. The plain subtraction works because
    // radian is not wrapped within those frames.
    std::vector<Was> was;
    for (en_sub* p : f.pieces()) was.push_back({p, p->radian});
    f.frames(10);
    for (const Was& s : was) {
        const bool inner = dynamic_cast<en_sub1*>(s.p) != nullptr;
        SCOPED_TRACE(inner ? "inner" : "outer");
        EXPECT_NEAR(s.p->radian - s.radian, inner ? 0.5 : -0.3, 1e-9) << "inner turns +0.05, outer -0.03 a frame";
        EXPECT_DOUBLE_EQ(s.p->length, inner ? 48 : 90);
        // The position is recomputed from length and angle around the manager. This holds to 1e-9
        // only because the scroll was stopped; otherwise the manager's own movement could separate
        // the two.
        EXPECT_NEAR(s.p->x, f.mgr.x + s.p->length * std::cos(s.p->radian), 1e-9);
        EXPECT_NEAR(s.p->y, f.mgr.y + s.p->length * std::sin(s.p->radian), 1e-9);
        EXPECT_NEAR(s.p->rot, heading_between(s.p->x, s.p->y, f.mgr.x, f.mgr.y), 1e-9) << "it faces the centre";
        EXPECT_EQ(s.p->damage, 1);
    }
}

TEST(RingBoss, ShotsItTakesByDifficultyWithFixedHitPointsOnTheOuterRing) {
    // The core and the inner ring take five shots for each lock, so on mode 2 that is 250 and 25.
    // The outer ring has 5 locks on each difficulty but takes 10, 20 or 30 shots, so its hit
    // points do not follow from its locks.
    struct Case {
        int mode;
        int core_locks;
        double core_spd;
        int inner_locks;
        int outer_shots;
    };
    for (const Case c : {Case{1, 40, 2, 4, 10}, Case{2, 50, 3, 5, 20}, Case{3, 60, 4, 6, 30}}) {
        SCOPED_TRACE(c.mode);
        {
            RingFight f(c.mode);
            f.frame();
            EXPECT_EQ(f.core().lock, c.core_locks) << "the sight may lock it that many times";
            EXPECT_DOUBLE_EQ(f.core().spd, c.core_spd);
            EXPECT_EQ(f.w.first<en_sub1>()->lock, c.inner_locks);
            EXPECT_EQ(f.w.first<en_sub2>()->lock, 5) << "five locks on every difficulty";
            // The formation starts far above the view. Moving the manager is enough, since the
            // pieces are placed relative to it, and the two frames that follow let them catch up.
            f.mgr.y = f.bottom() - 300;  // down in the view, where shots reach
            f.frames(2);
            EXPECT_EQ(shots_to_bring_down(f, *f.w.first<en_sub1>()), 5 * c.inner_locks);
            EXPECT_EQ(shots_to_bring_down(f, *f.w.first<en_sub2>()), c.outer_shots);
        }
        // The core is shot at in a new sandbox, so the pieces brought down above and the shots
        // spent on them cannot affect its count.
        RingFight f(c.mode);
        f.frame();
        f.mgr.y = f.bottom() - 300;
        f.frames(2);
        EXPECT_EQ(shots_to_bring_down(f, f.core()), 5 * c.core_locks) << "five shots a lock";
    }
}

TEST(RingBoss, APieceShotDownComesBackTenSecondsLaterAtItsRaisedFullValue) {
    for (bool inner : {true, false}) {
        SCOPED_TRACE(inner ? "inner" : "outer");
        RingFight f;
        f.frames(3);
        // The cast to the base class gives both branches of the conditional one type, so a single
        // reference can stand for either ring's piece.
        en_sub& p = inner ? static_cast<en_sub&>(*f.w.first<en_sub1>()) : *f.w.first<en_sub2>();
        const int combo = f.combo();
        // Raising hps to an odd value shows which number the revival uses. A piece that came back
        // with its original full value would fail the check for 33.
        p.hps = 33;  // a killing laser late in its volley raised it
        p.hp = 0;
        f.frame();
        EXPECT_EQ(p.status, en_sub::down);
        EXPECT_EQ(p.damage, 9) << "shots pass through the gap";
        EXPECT_EQ(p.color, colors::dark_grey);
        EXPECT_EQ(f.combo(), combo + 1);
        EXPECT_TRUE(f.w.exists<bom>());
        constexpr int ten_seconds = 10 * 60;
        // The frame of the fall is followed by 598 in which the piece is still down. Three more
        // frames reach past the 600 mark, which leaves the revival a frame or so of slack.
        f.frames(ten_seconds - 2);
        EXPECT_EQ(p.damage, 9) << "still down before ten seconds";
        f.frames(3);
        EXPECT_EQ(p.damage, 1) << "back after ten seconds";
        EXPECT_DOUBLE_EQ(p.hp, 33);
        // The colour is checked one frame after damage and hit points, so the grey may last into
        // the frame of the revival.
        f.frame();
        EXPECT_EQ(p.color, colors::white);
    }
}

TEST(RingBoss, TheCoreSpiralTurnsTheOtherWayEachCycle) {
    RingFight f;
    f.frames(2);
    en& core = f.core();
    ASSERT_EQ(core.status, en::fighting);
    struct Volley {
        int step;
        double dir;
    };
    std::vector<Volley> volleys;
    // Covers exactly two cycles. Each frame's new bullets are stored with the core's step and
    // their heading, so timing and turning can be checked separately afterwards.
    for (int i = 0; i < 2 * en::cycle; ++i) {
        const uint32_t before = newest_id(f.w);
        f.frame();
        for (bullet4* b : made_since<bullet4>(f.w, before)) {
            volleys.push_back({core.step_move, b->direction()});
            EXPECT_DOUBLE_EQ(b->speed(), 3);
            EXPECT_NEAR(Entity::wrap_degrees(b->rot), b->direction(), 1e-9);
        }
    }
    // Fatal, because the lines below index up to volleys[19].
    ASSERT_EQ(volleys.size(), 39u) << "19 volleys in the first cycle's middle stretch, 20 in the next";
    EXPECT_EQ(volleys.front().step, 105);
    EXPECT_EQ(volleys[18].step, 195);
    // The first window fires at 105, 110 and so on to 195, which makes 19 volleys. If the window
    // runs from 101 to 199, that leaves 4 frames on a counter of 5, so the next window fires on
    // its first frame and fits 20.
    EXPECT_EQ(volleys[19].step, 101) << "the firing counter carries over from the last window";
    EXPECT_NEAR(volleys.front().dir, 330, 1e-9) << "the first cycle turns by -30 from 0";
    for (size_t i = 1; i < volleys.size(); ++i) {
        SCOPED_TRACE(i);
        const double turn = Entity::wrap_degrees(volleys[i].dir - volleys[i - 1].dir);
        // Turns are wrapped to the range of a heading, so -30 reads as 330. Index 19 compares the
        // last volley of the first cycle with the first of the second, and it already turns by
        // +30: the direction flips before that volley is fired.
        EXPECT_NEAR(turn, i < 19 ? 330 : 30, 1e-9);
    }
}

// Places one bullet, one missile and one laser on the field, so the count of each kind after the
// defeat shows what was swept. The pieces of both rings are not removed but turn grey and fall
// with the manager.
TEST(RingBoss, CoreDefeatLetsMissilesAndLasersFlyAndClearsTheAreaThreeSecondsLater) {
    for (int nextflg : {1, 0}) {
        SCOPED_TRACE(nextflg);
        test::GameFixture f;
        f.enter("rm_stage06");
        f.steps(2);
        enMgr& mgr = f.w.create<enMgr>(120, f.w.view_top());
        f.steps(2);
        en& core = *f.w.first<en>();
        core.nextflg = nextflg;
        mgr.y = f.w.room_bottom() - 300;
        f.steps(2);
        ASSERT_EQ(mgr.status, enMgr::circling);
        f.w.create<bullet4>(100, f.w.view_top() + 100);
        f.w.create<bullet_m>(100, f.w.view_top() + 100);
        enemy& aimed = f.w.create<enemy>(60, f.w.view_top() + 100);
        hlaser& laser = f.w.create<hlaser>(120, f.w.room_bottom() - 40);
        // The laser gets a target of its own, so it does not depend on the core that is about to
        // fall.
        laser.ins_id = &aimed;
        core.hp = 0;
        f.steps(1);
        EXPECT_EQ(core.status, en::fallen);
        EXPECT_EQ(core.damage, 9);
        EXPECT_EQ(core.subImage, 0);
        EXPECT_EQ(f.w.count<bullet4>(), 0);
        EXPECT_EQ(f.w.count<bullet_m>(), 1);
        EXPECT_EQ(f.w.count<hlaser>(), 1);
        EXPECT_FALSE(f.w.exists<hp2>());
        f.w.each<en_sub1>([](en_sub1& p) { EXPECT_EQ(p.status, en_sub::grey); });
        f.w.each<en_sub2>([](en_sub2& p) { EXPECT_EQ(p.status, en_sub::grey); });
        // The core falls in one step and the manager starts dropping in the next.
        f.steps(1);
        EXPECT_EQ(mgr.status, enMgr::dropping);
        const double y = mgr.y;
        f.steps(10);
        EXPECT_DOUBLE_EQ(mgr.y, y + 20) << "the formation falls at 2 a frame";
        // The steps since the hit so far are 1 + 1 + 10, which is the 12 taken off. The count is
        // therefore next_after when nothing may exist yet, and the following step makes the area
        // clear.
        f.steps(en::next_after - 12);
        EXPECT_FALSE(f.w.exists<next_clear>());
        f.steps(1);
        EXPECT_EQ(f.w.exists<next_clear>(), nextflg == 1);
        EXPECT_EQ(f.w.exists<en>(), nextflg == 1) << "it stays on the falling manager, or ends";
    }
}

TEST(RingBoss, TheManagerEndsBelowTheRoomTakingTheFormation) {
    RingFight f;
    f.frames(2);
    // Puts the manager straight into its final fall just above the limit. At 2 a frame, 99 below
    // the room becomes 101 after one frame, and the second frame lets it act on that.
    f.mgr.status = enMgr::dropping;
    f.mgr.motion_set(270, 2);
    f.mgr.y = f.bottom() + 99;
    f.frames(2);
    EXPECT_FALSE(f.w.exists<enMgr>());
    EXPECT_FALSE(f.w.exists<en>());
    EXPECT_FALSE(f.w.exists<en_sub1>());
    EXPECT_FALSE(f.w.exists<en_sub2>());
}

// --- the winged gunship --------------------------------------------------------------------------

struct GunshipFight : EnemySandbox {
    // The body makes both wings itself in its first frame, so tests look them up only after a
    // frame or after to_station().
    raiden_boss& boss;
    explicit GunshipFight(int mode = 2) : boss(make_boss(mode)) {}
    raiden_boss& make_boss(int mode) {
        g().mode = mode;
        g().scroll_speed = 1;
        return make<raiden_boss>(120, top());
    }
    void to_station() {
        // Waits by phase order, so any phase after the flight also ends the loop. A fatal failure
        // in here leaves only this helper, and the calling test carries on.
        for (int guard = 0; boss.status < raiden_boss::fighting; ++guard) {
            ASSERT_LT(guard, 200) << "it never reached its station";
            frame();
        }
    }
};

TEST(Gunship, FliesToItsStationAbsorbingShotsWhileItsWingsCanBeHit) {
    GunshipFight f;
    f.frame();
    EXPECT_EQ(f.boss.status, raiden_boss::to_station);
    EXPECT_EQ(f.boss.damage, 0);
    const raiden_boss_l* left = f.w.first<raiden_boss_l>();
    const raiden_boss_r* right = f.w.first<raiden_boss_r>();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->damage, 1);
    f.frame();
    // The wing is compared with the body's current x but its previous y. The body flies downward
    // at this stage, and the wing is placed from where the body was before it moved.
    EXPECT_DOUBLE_EQ(left->x, f.boss.x - 91);
    EXPECT_DOUBLE_EQ(right->y, f.boss.yprevious + 19) << "where the body stood in its step";
    f.to_station();
    EXPECT_NEAR(f.boss.y, f.bottom() - 300, 2);
    EXPECT_EQ(f.boss.damage, 1);
    EXPECT_TRUE(f.w.exists<hp2>());
    EXPECT_EQ(left->status, raiden_boss_wing::firing);
    EXPECT_EQ(right->status, raiden_boss_wing::firing);
}

// Checks that a lost wing counts as a kill in its own right: it raises the combo, adds to the
// score and drops a crystal, while the body fights on.
TEST(Gunship, AWingBreaksOffInAnExplosionChainAndPaysForItself) {
    GunshipFight f;
    f.to_station();
    raiden_boss_l* left = f.w.first<raiden_boss_l>();
    ASSERT_TRUE(left);
    // Worked out before the frame runs, since the wing no longer exists afterwards. The tolerance
    // of 1.01 allows for the body's movement around that frame.
    const double wx = f.boss.x - 91, wy = f.boss.y + 19;  // where the wing stands this frame
    const double before = f.g().score;
    const int combo = f.tracker->combo_cnt;
    left->hp = 0;
    f.frame();
    EXPECT_FALSE(f.w.exists<raiden_boss_l>()) << "the wing is gone at once";
    ASSERT_EQ(f.w.count<bomMgr>(), 1) << "a chain of explosions, not a single one";
    const bomMgr& chain = *f.w.first<bomMgr>();
    EXPECT_NEAR(chain.src_x, wx, 1.01);
    EXPECT_NEAR(chain.src_y, wy, 1.01);
    EXPECT_FALSE(f.w.exists<bom>());
    EXPECT_TRUE(f.w.exists<coin_random>());
    EXPECT_EQ(f.tracker->combo_cnt, combo + 1);
    EXPECT_GT(f.g().score, before);
    // Counts explosions by birth frame, so each is counted once although it stays visible for
    // several frames.
    int blasts = 0;
    for (int i = 0; i < 60; ++i) {
        f.frame();
        f.w.each<bom_non>([&](bom_non& b) { blasts += b.born_frame() == f.w.frame(); });
    }
    EXPECT_EQ(blasts, 11) << "the chain plays out on the spot the wing left";
}

TEST(Gunship, ADroneWaveEveryThreeSecondsWhateverIsStillOnScreen) {
    GunshipFight f;
    f.to_station();
    EXPECT_EQ(f.w.count<raiden_boss_sub>(), 8) << "the first wave as it takes its station";
    std::vector<int> wave_steps;
    // Two wave periods are 360 frames. Waves are found by new ids and not by the number of drones
    // alive, so drones left over from earlier waves cannot hide a new one.
    for (int i = 0; i < 2 * raiden_boss::wave_every; ++i) {
        const uint32_t before = newest_id(f.w);
        f.frame();
        const auto drones = made_since<raiden_boss_sub>(f.w, before);
        if (drones.empty()) continue;
        EXPECT_EQ(drones.size(), 8u);
        wave_steps.push_back(i);
        int left = 0;
        // subImage 0 marks a drone on the left half, so four of the eight must have it.
        for (const raiden_boss_sub* d : drones) left += d->subImage == 0;
        EXPECT_EQ(left, 4) << "four dock on the left half, four on the right";
    }
    // The indices count from 0: 179 and 359 are the 180th and 360th frames after the body took its
    // station, three seconds apart.
    EXPECT_EQ(wave_steps, (std::vector<int>{179, 359}));
    EXPECT_EQ(f.boss.subImage, 1);
    EXPECT_GT(f.w.count<raiden_boss_sub>(), 8) << "earlier drones are still out";
}

TEST(Gunship, ADroneWaitsDockedThenFliesOutAndDashesAtTheShip) {
    GunshipFight f;
    f.to_station();
    // Sets the aim point by hand, so the expected dash heading at the end can be computed from
    // known numbers.
    f.g().player_x = 200;
    f.g().player_y = f.bottom() - 40;
    raiden_boss_sub* d = f.w.first<raiden_boss_sub>();
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->dirp, 110);
    // Stops one frame short of the launch. The drone is still docked here and must be placed 61 to
    // the left of where the body stood before its move.
    f.frames(raiden_boss_sub::docked - 1);
    EXPECT_EQ(d->status, raiden_boss_sub::on_body);
    EXPECT_NEAR(d->x, f.boss.xprevious - 61, 1e-9) << "docked, it rides on the moving body";
    f.frame();
    EXPECT_EQ(d->status, raiden_boss_sub::launched);
    EXPECT_DOUBLE_EQ(d->speed(), 3);
    EXPECT_NEAR(d->direction(), 110, 1e-9);
    // In these 20 frames the drone brakes from 3 to a halt, and it hangs still for the next 30
    // before it dashes.
    f.frames(20);
    EXPECT_DOUBLE_EQ(d->speed(), 0);
    EXPECT_EQ(d->subImage, 2);
    f.frames(30);
    EXPECT_EQ(d->status, raiden_boss_sub::dashing);
    EXPECT_DOUBLE_EQ(d->speed(), 5);
    // The heading is taken from the previous position because the drone aimed first and moved
    // afterwards.
    EXPECT_NEAR(d->direction(), heading_between(d->xprevious, d->yprevious, 200, f.bottom() - 40), 1e-6);
}

// For each difficulty, watches one 180-frame firing cycle and then shoots both wings down. The
// order matters, since the darts can only be counted while both wings stand.
TEST(Gunship, WingsShotsLocksAndDartsByDifficulty) {
    struct Case {
        int mode;
        int locks;
        double spd;
    };
    for (const Case c : {Case{1, 10, 3.5}, Case{2, 20, 4}, Case{3, 30, 4.5}}) {
        SCOPED_TRACE(c.mode);
        GunshipFight f(c.mode);
        f.to_station();
        const raiden_boss_l& left = *f.w.first<raiden_boss_l>();
        const raiden_boss_r& right = *f.w.first<raiden_boss_r>();
        EXPECT_EQ(left.lock, c.locks);
        EXPECT_EQ(right.lock, c.locks) << "the first volley may take the full count";
        // `lock` is what the sight may take now and `locks` is what it is refilled to, so a wing
        // can allow 20 locks at first and 5 later on.
        EXPECT_EQ(right.locks, 5) << "refilled to 5 after it";
        int darts = 0;
        for (int i = 0; i < 180; ++i) {
            const uint32_t before = newest_id(f.w);
            f.frame();
            for (bullet5* b : made_since<bullet5>(f.w, before)) {
                ++darts;
                EXPECT_DOUBLE_EQ(b->speed(), c.spd);
                EXPECT_NEAR(b->direction(), 270, 1e-9);
                // The boss was made at x 120, which divides the darts between the wings. Each
                // leaves 6 pixels towards the middle from its wing's previous x, and as it flies
                // straight down its x still shows where it started.
                const bool from_left = b->x < 120;
                const raiden_boss_wing& wing = from_left ? static_cast<const raiden_boss_wing&>(left) : right;
                EXPECT_NEAR(b->x - (wing.xprevious), from_left ? 6 : -6, 1e-6);
            }
        }
        // Two wings with 12 darts each make 24 in the 180 frames watched.
        EXPECT_EQ(darts, 24) << "12 darts from each wing in its middle second";
        // Both pointers are fetched before the first wing is shot down. `left` and `right` above
        // must not be used once this loop has run.
        for (raiden_boss_wing* wing : {static_cast<raiden_boss_wing*>(f.w.first<raiden_boss_l>()),
                                       static_cast<raiden_boss_wing*>(f.w.first<raiden_boss_r>())})
            EXPECT_EQ(shots_to_bring_down(f, *wing), 5 * c.locks) << "five shots a lock";
    }
}

TEST(Gunship, PlaysItsOwnTrackInArcadeEvenWithoutShipsAndIsSilentWhenWrapped) {
    // The first row has no lives left and still expects the track to start. The wrapped row makes
    // raiden_boss_n, which brings the same boss but leaves the music alone.
    struct Case {
        bool wrapped;
        int lives;
        int started;
    };
    for (const Case c : {Case{false, 0, 1}, Case{false, 3, 1}, Case{true, 3, 0}}) {
        SCOPED_TRACE(c.wrapped);
        EnemySandbox s;
        s.g().lives = c.lives;
        s.g().scroll_speed = 1;
        if (c.wrapped)
            s.make<raiden_boss_n>(120, s.top());
        else
            s.make<raiden_boss>(120, s.top());
        // Three frames give the wrapper time to create the boss inside it, which the ASSERT
        // confirms before the silence is judged.
        s.frames(3);
        ASSERT_TRUE(s.w.exists<raiden_boss>());
        EXPECT_EQ(s.audio.count("snd_music_gunship"), c.started);
        EXPECT_EQ(s.audio.count("snd_music_boss"), 0);
    }
}

// Fills the field with drones, a lad2redMgr, a missile and a laser, so the sweep has something of
// each to remove or leave. Then it follows the fall to its end.
TEST(Gunship, DefeatDropsItOutOfViewWithoutAnAreaClear) {
    GunshipFight f;
    f.to_station();
    f.frames(5);
    f.make<lad2redMgr>(0, 0);
    f.make<bullet_m>(100, f.top() + 100);
    enemy& aimed = f.make<enemy>(60, f.top() + 100);
    f.make<hlaser>(120, f.bottom() - 40).ins_id = &aimed;
    ASSERT_TRUE(f.w.exists<raiden_boss_sub>());
    f.boss.hp = 0;
    f.frame();
    EXPECT_EQ(f.boss.status, raiden_boss::falling);
    EXPECT_EQ(f.boss.damage, 9);
    EXPECT_EQ(f.boss.subImage, 0);
    EXPECT_FALSE(f.w.exists<raiden_boss_sub>());
    EXPECT_FALSE(f.w.exists<lad2redMgr>());
    EXPECT_FALSE(f.w.exists<bullet_m>());
    EXPECT_EQ(f.w.count<hlaser>(), 1) << "lasers in flight fly on";
    EXPECT_FALSE(f.w.exists<hp2>());
    // Fetched while the wings still exist. They go together with the body, so this reference is
    // valid only until the loop below ends.
    raiden_boss_l& wing = *f.w.first<raiden_boss_l>();
    f.frame();
    EXPECT_EQ(wing.status, raiden_boss_wing::grey);
    EXPECT_EQ(wing.color, colors::dark_grey);
    EXPECT_EQ(wing.damage, 1) << "a surviving wing can still be shot for its score";
    EXPECT_DOUBLE_EQ(f.boss.vspeed(), 3);
    // It ends once it has fallen 64 below the room bottom, taking its wings along.
    const double fall_from = f.boss.y;
    int frames = 0;
    for (; f.w.exists<raiden_boss>(); ++frames) {
        ASSERT_LT(frames, 400);
        f.frame();
    }
    // (The frame it ends in, it no longer moves.)
    EXPECT_GE(fall_from + 3 * (frames - 1), f.bottom() + 64);
    EXPECT_LT(fall_from + 3 * (frames - 2), f.bottom() + 64);
    EXPECT_FALSE(f.w.exists<raiden_boss_l>());
    EXPECT_FALSE(f.w.exists<raiden_boss_r>());
    EXPECT_FALSE(f.w.exists<next_clear>());
}

// --- the urchin ----------------------------------------------------------------------------------

struct UrchinFight : EnemySandbox {
    // The manager carries the phase and the movement while the arms hold the hit points, so tests
    // hurt the arms and watch the manager's status.
    urchinMgr& mgr;
    explicit UrchinFight(int mode = 2) : mgr(make_mgr(mode)) {}
    urchinMgr& make_mgr(int mode) {
        g().mode = mode;
        g().scroll_speed = 1;
        return make<urchinMgr>(120, top());
    }
    std::vector<urchin_arm*> arms() {
        // Skips empty references, so an index here matches mgr.arms only while every arm exists.
        // Arms that are shot down stay as grey objects during the fight, which keeps the eight
        // indices steady.
        std::vector<urchin_arm*> out;
        for (const Ref<urchin_arm>& a : mgr.arms)
            if (urchin_arm* arm = a.get()) out.push_back(arm);
        return out;
    }
    void until_phase(int phase) {
        // Stops at the first phase numbered `phase` or higher, so it returns at once if that phase
        // has passed. The limit of 1000 frames catches a phase that does not come.
        for (int guard = 0; mgr.status < phase; ++guard) {
            ASSERT_LT(guard, 1000) << "phase " << phase << " never came";
            frame();
        }
    }
    void kill_all_arms() {
        // Zeroing hp only marks the arms. The frames after it let the arms take their defeat and
        // the manager notice that none is standing.
        for (urchin_arm* a : arms()) a->hp = 0;
        frame();
        frame();
    }
};

// The core keeps 0 hit points and damage state 0: it swallows shots and loses nothing. With locks
// at 0 and lockflg at 1 the sight passes it over as well.
TEST(Urchin, TheCoreTakesNoHarmAndNoLockWhateverTheMessageSays) {
    UrchinFight f;
    f.frame();
    EXPECT_TRUE(f.w.exists<word3_message>());
    f.until_phase(urchinMgr::wandering);
    EXPECT_FALSE(f.w.exists<word3_message>()) << "the message goes when the arms come";
    urchin00& core = *f.w.first<urchin00>();
    EXPECT_EQ(core.locks, 0);
    EXPECT_EQ(core.lockflg, 1);
    // The first pass shoots at the core while the first set of arms stands. The arms are brought
    // down at the end of the pass, so the second shot comes after that.
    for (int phase_two = 0; phase_two < 2; ++phase_two) {
        SCOPED_TRACE(phase_two);
        f.make<shot>(core.x, core.y);
        f.frame();
        EXPECT_EQ(f.w.count<shot>(), 0) << "the core absorbs the shot";
        EXPECT_EQ(core.damage, 0);
        EXPECT_DOUBLE_EQ(core.hp, 0);
        f.kill_all_arms();
    }
    EXPECT_EQ(core.color, colors::red);
}

TEST(Urchin, ArmsDockThenEachLivingArmFiresOncePerCycleAlternatingItsMode) {
    UrchinFight f;
    f.until_phase(urchinMgr::docking);
    ASSERT_EQ(f.arms().size(), 8u);
    for (urchin_arm* a : f.arms()) EXPECT_EQ(a->damage, 0) << "out of reach while flying in";
    f.until_phase(urchinMgr::wandering);
    EXPECT_EQ(f.audio.count("snd_gate"), 1);
    for (urchin_arm* a : f.arms()) {
        EXPECT_EQ(a->damage, 1);
        // The arms stand on a circle of 24 around the place where the manager was before its move,
        // hence the previous coordinates.
        EXPECT_NEAR(distance_between(a->x, a->y, f.mgr.xprevious, f.mgr.yprevious), 24, 1e-6);
    }
    // The manager's hit points are the sum over its arms, here eight at 100.
    EXPECT_DOUBLE_EQ(f.mgr.hp, 8 * 100.0);
    struct Volley {
        size_t count;
        int mode;
    };
    std::vector<Volley> volleys;
    for (int i = 0; i < 3 * urchinMgr::volley_cycle; ++i) {
        // The arm is brought down ten frames into the second cycle, after the first volley has
        // been fired with all eight.
        if (i == urchinMgr::volley_cycle + 10) f.arms()[0]->hp = 0;  // one arm down before the second volley
        const uint32_t before = newest_id(f.w);
        f.frame();
        const auto rings = made_since<bullet_circle>(f.w, before);
        if (rings.empty()) continue;
        volleys.push_back({rings.size(), rings.front()->mode});
        for (const bullet_circle* b : rings) {
            EXPECT_EQ(b->mode, rings.front()->mode);
            // The rings start 60 from the centre, well outside the arms at 24, so the distance
            // shows that they are placed from the centre and not at the arm itself.
            EXPECT_NEAR(distance_between(b->x, b->y, f.mgr.xprevious, f.mgr.yprevious), 60, 1e-6);
        }
    }
    // Fatal because the entries are indexed below. There is one volley per cycle and its mode
    // alternates, 1 and then 0, with the same mode for all rings of a volley.
    ASSERT_EQ(volleys.size(), 3u);
    EXPECT_EQ(volleys[0].count, 8u);
    EXPECT_EQ(volleys[0].mode, 1) << "the first ring goes for the ship";
    EXPECT_EQ(volleys[1].count, 7u) << "a dead arm does not fire";
    EXPECT_EQ(volleys[1].mode, 0);
    EXPECT_EQ(f.audio.count("snd_laser"), 3);
}

TEST(Urchin, EveryArmDownBringsThemAllBackRedAtHalfTheirFullValue) {
    UrchinFight f;
    f.until_phase(urchinMgr::wandering);
    f.frames(10);
    std::vector<urchin_arm*> arms = f.arms();
    // One arm gets a different full value, so the halving can be seen per arm: 130 becomes 65
    // while the others go from 100 to 50.
    arms[2]->hps = 130;  // raised by a killing laser late in its volley
    // Emptied first, so a full lock count afterwards proves that the revival refilled it.
    for (urchin_arm* a : arms) a->lock = 0;
    // Leaves the last arm standing. Writing the bound as i + 1 < size avoids the unsigned wrap
    // that size - 1 would give on an empty vector.
    for (size_t i = 0; i + 1 < arms.size(); ++i) arms[i]->hp = 0;
    f.frames(3);
    EXPECT_EQ(f.mgr.status, urchinMgr::wandering) << "one arm still stands";
    EXPECT_EQ(arms[0]->color, colors::dark_grey);
    arms.back()->hp = 0;
    f.frames(3);
    EXPECT_EQ(f.mgr.status, urchinMgr::resting);
    for (size_t i = 0; i < arms.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arms[i]->status, urchin_arm::red);
        EXPECT_EQ(arms[i]->damage, 1);
        EXPECT_DOUBLE_EQ(arms[i]->hp, arms[i]->hps * 0.5);
        EXPECT_EQ(arms[i]->lock, arms[i]->locks) << "the sight may lock it afresh";
        EXPECT_EQ(arms[i]->lockflg, 0);
        EXPECT_EQ(arms[i]->color, colors::red);
    }
    EXPECT_DOUBLE_EQ(arms[2]->hp, 65);
    // Red is drawn from the arm's own crimson frame, untinted, so its shading stays.
    DrawList out;
    // Draws the arm into a list and looks at the entry directly. `color` is red as state, while
    // the sprite is drawn white, so a test of the field alone would not notice a double tint.
    arms[0]->on_draw(f.w, out);
    ASSERT_EQ(out.size(), 1u);
    const DrawSprite& drawn = std::get<DrawSprite>(out[0].what);
    EXPECT_EQ(drawn.frame, 0);
    EXPECT_EQ(drawn.color, colors::white);
    EXPECT_TRUE(f.w.exists<hp2>());
    f.frame();
    // Seven arms at 50 and one at 65 make 415. The frame before this lets the new bar take its
    // full value from the manager.
    EXPECT_DOUBLE_EQ(f.w.first<hp2>()->hps, 7 * 50 + 65) << "the new bar covers the second phase";
}

TEST(Urchin, RamsOneSecondThenRunsThreeAndRestsOne) {
    UrchinFight f;
    f.until_phase(urchinMgr::wandering);
    for (urchin_arm* a : f.arms()) a->hp = 0;
    f.until_phase(urchinMgr::resting);
    // Until_phase stops in the frame where the revival is first seen, so the difference taken
    // below is the exact length of the pause.
    const uint64_t revived = f.w.frame();
    const double heading = f.mgr.direction();
    f.until_phase(urchinMgr::ramming);
    EXPECT_EQ(f.w.frame() - revived, uint64_t(urchinMgr::pause_before_ram)) << "it stands two seconds after the revival";
    // The ram starts opposite to the heading held during the pause, before any edge has turned it.
    EXPECT_NEAR(f.mgr.direction(), Entity::wrap_degrees(heading + 180), 1e-9);
    // Records one character per frame, read before the frame runs: 'm' while moving and '.' while
    // standing. The four stretches, 60 + 60 + 180 + 60, fill the 360 frames, and a mismatch prints
    // the whole rhythm.
    std::string pattern;
    for (int i = 0; i < 360; ++i) {
        pattern += f.mgr.speed() > 0 ? 'm' : '.';
        f.frame();
    }
    const std::string expected = std::string(60, 'm') + std::string(60, '.') + std::string(180, 'm') + std::string(60, '.');
    EXPECT_EQ(pattern, expected);
    for (urchin_arm* a : f.arms()) EXPECT_EQ(a->status, urchin_arm::red) << "no volleys in the second phase";
    EXPECT_FALSE(f.w.exists<bullet_circle>());
}

// Calls the bounce as a pure function of heading, position and room bottom, so no world is needed.
// Headings run counterclockwise from 0 at the right, with 90 up, and y grows downward.
TEST(Urchin, RammingBouncesOffTheFieldEdges) {
    // With this value the field reaches from x 0 to 240 and from y 7640 to 7968. A position
    // exactly on an edge already bounces, which the rows at 240, 0 and bottom - 32 cover.
    const double bottom = 8000;
    struct Case {
        const char* edge;
        double x, y, heading, after;
    };
    // A bounce gives a diagonal back into the field and not a mirrored angle: flying right at 0
    // off the right edge gives 225. Only at an edge is the heading changed, so the row at 7800 in
    // the middle keeps its 77.
    const Case cases[] = {
        {"right, heading right", 240, 7800, 0, 225},
        {"right, up-right", 241, 7800, 45, 135},
        {"right, down-right", 240, 7800, 300, 240},
        {"left, heading left", 0, 7800, 180, 315},
        {"left, up-left", -1, 7800, 135, 45},
        {"bottom, down-right", 120, bottom - 32, 300, 45},
        {"bottom, down-left", 120, bottom - 30, 200, 135},
        {"top, up-right", 120, bottom - 360, 60, 315},
        {"top, straight up", 120, bottom - 361, 90, 315},
        {"top, up-left", 120, bottom - 365, 135, 225},
        {"bottom-right corner", 240, bottom - 32, 315, 135},
        {"inside", 120, 7800, 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        EXPECT_NEAR(urchinMgr::bounced(c.heading, c.x, c.y, bottom), c.after, 1e-9);
    }
}

TEST(Urchin, TheRammingFormationStaysOnTheFieldOnEveryDifficulty) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        UrchinFight f(mode);
        f.until_phase(urchinMgr::wandering);
        f.kill_all_arms();
        f.until_phase(urchinMgr::ramming);
        // The ramming speed is one above the mode, so modes 1 to 3 give 2, 3 and 4.
        EXPECT_DOUBLE_EQ(f.mgr.spd, mode + 1.0);
        double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
        // A minute of play is long enough for many bounces, and the extremes are kept over the
        // whole run so that a single frame outside is caught.
        for (int i = 0; i < 60 * 60; ++i) {
            f.frame();
            lo_x = std::min(lo_x, f.mgr.x), hi_x = std::max(hi_x, f.mgr.x);
            lo_y = std::min(lo_y, f.mgr.y), hi_y = std::max(hi_y, f.mgr.y);
        }
        // The edge is noticed only after it has been crossed, so one step of overshoot is allowed,
        // at most 4 pixels on mode 3.
        EXPECT_GE(lo_x, -f.mgr.spd);
        EXPECT_LE(hi_x, 240 + f.mgr.spd);
        EXPECT_GE(lo_y, f.bottom() - 360 - f.mgr.spd);
        EXPECT_LE(hi_y, f.bottom() - 32 + f.mgr.spd);
        // Guards against a pass by standing still, since a formation that hardly moved would also
        // stay inside the limits.
        EXPECT_GT(hi_x - lo_x, 150) << "it rams across the whole view";
    }
}

TEST(Urchin, TheSecondDefeatEndsTheFightThreeSecondsLater) {
    UrchinFight f;
    f.until_phase(urchinMgr::wandering);
    f.kill_all_arms();
    f.until_phase(urchinMgr::ramming);
    f.make<bullet_m>(100, f.top() + 100);
    const double score = f.g().score;
    for (urchin_arm* a : f.arms()) a->hp = 0;
    f.frames(2);
    EXPECT_EQ(f.mgr.status, urchinMgr::over);
    EXPECT_EQ(f.mgr.damage, 9);
    EXPECT_NEAR(f.mgr.direction(), 270, 1e-9);
    EXPECT_DOUBLE_EQ(f.mgr.speed(), 2);
    EXPECT_FALSE(f.w.exists<bullet_m>());
    EXPECT_EQ(f.w.first<urchin00>()->color, colors::dark_grey);
    EXPECT_GT(f.g().score, score) << "the arms pay; the manager itself pays nothing";
    // Two frames have passed since the arms fell, so this brings the total to ends_after with the
    // manager still there. The next frame removes it together with the core and the arms.
    f.frames(urchinMgr::ends_after - 2);
    EXPECT_TRUE(f.w.exists<urchinMgr>());
    f.frame();
    EXPECT_FALSE(f.w.exists<urchinMgr>());
    EXPECT_FALSE(f.w.exists<urchin00>());
    EXPECT_FALSE(f.w.exists<urchinA>());
    EXPECT_FALSE(f.w.exists<urchinB>());
}

// --- the queues of areas 6 and 7 -----------------------------------------------------------------

// The controller of the room the fixture is in.
stage_controller& controller(World& w) {
    // Looks for each area's controller in turn. Throwing when neither is there stops the test with
    // a clear message instead of returning a reference to nothing.
    stage_controller* c = w.first<stage06>();
    if (!c) c = w.first<stage07>();
    if (!c) throw std::runtime_error("not in area 6 or 7");
    return *c;
}

std::vector<std::string> queue_names(World& w) {
    // Turns each queue entry into its kind's name, keeping the order, so tests can check places in
    // the queue without creating anything.
    std::vector<std::string> names;
    for (const StageEntry& e : controller(w).entries) names.push_back(w.kinds().info(e.kind).name);
    return names;
}

TEST(FinalAreas, EveryDifficultyReachesTheBossesAtTheirPlaceInTheQueue) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        {
            test::GameFixture f;
            // The mode is set before entering the room, so the controller starts under the
            // difficulty being tested.
            f.g().mode = mode;
            f.enter("rm_stage06");
            const auto names = queue_names(f.w);
            // Fatal so that the index below stays in range. It counts from 0, so names[7] is the
            // eighth entry.
            ASSERT_EQ(names.size(), 9u) << "every entry of the area 6 queue exists";
            EXPECT_EQ(names[7], "enMgr");
        }
        test::GameFixture f;
        f.g().mode = mode;
        f.enter("rm_stage07");
        const auto names = queue_names(f.w);
        ASSERT_EQ(names.size(), 14u) << "every entry of the area 7 queue exists";
        EXPECT_EQ(names[10], "raiden_boss");
        EXPECT_EQ(names[11], "urchinMgr");
    }
}

// Runs the queue from entry `from` (counted from 0).
void run_queue_from(test::GameFixture& f, int from) {
    // Lets the area run for five seconds before its place in the queue is changed. Clearing
    // `create` along with the index makes the controller go on from the new entry.
    f.steps(5 * fps);
    stage_controller& c = controller(f.w);
    c.i = from;
    c.create = 0;
}

template <class Done>
void step_until(test::GameFixture& f, Done&& done, int limit, const char* what) {
    // The condition is tested before each step, so nothing runs if it already holds. A timeout
    // leaves only this helper and not the calling test.
    for (int i = 0; !done(); ++i) {
        ASSERT_LT(i, limit) << what;
        f.steps(1);
    }
}

TEST(FinalAreas, Area6ClearsIntoArea7OnceTheCoreFalls) {
    test::GameFixture f;
    // A long run without a player at the controls may cost ships, so plenty are provided.
    f.g().lives = 99;
    f.enter("rm_stage06");
    run_queue_from(f, 7);
    step_until(f, [&] { return f.w.exists<en>(); }, 10, "the ring boss never came");
    en& core = *f.w.first<en>();
    f.steps(3);
    core.hp = 0;
    // Noted before the step that brings the core down. The world's frame count is compared after
    // the change of room, so it has to run on across rooms for the difference to mean anything.
    const uint64_t fallen = f.w.frame();
    step_until(f, [&] { return f.w.room() == room::stage07; }, 30 * fps, "area 7 never came");
    EXPECT_GT(f.w.frame() - fallen, uint64_t(3 * fps)) << "the area clear comes 3 seconds after the defeat, then tallies";
}

TEST(FinalAreas, Area7GoesFromTheGunshipToTheUrchinToTheSweepAndTheEnding) {
    test::GameFixture f;
    f.g().lives = 99;
    f.enter("rm_stage07");
    run_queue_from(f, 10);
    // The existence test comes first, so the pointer is not followed before the gunship has been
    // created.
    step_until(f, [&] { return f.w.exists<raiden_boss>() && f.w.first<raiden_boss>()->status == raiden_boss::fighting; }, 200,
               "the gunship never reached its station");
    // No area clear follows the gunship, so the queue itself has to go on to the urchin once it
    // has dropped out of view.
    f.w.first<raiden_boss>()->hp = 0;
    step_until(f, [&] { return f.w.exists<urchinMgr>(); }, 10 * fps, "the urchin never followed the gunship");
    for (int phase : {1, 2}) {
        SCOPED_TRACE(phase);
        // Waits for the exact phase in which the arms can be brought down: wandering the first
        // time and ramming the second. Striking during the flight in or the rest would test a
        // different path.
        step_until(f, [&] { return f.w.first<urchinMgr>()->status == (phase == 1 ? urchinMgr::wandering : urchinMgr::ramming); }, 20 * fps,
                   "the arms never stood");
        for (const Ref<urchin_arm>& a : f.w.first<urchinMgr>()->arms) a->hp = 0;
    }
    // After the urchin the order is fixed: the sweep, the area clear and then the ending. Each
    // wait starts from the state the one before it reached.
    step_until(f, [&] { return f.w.exists<bomMgr03>(); }, 5 * fps, "the sweep never came");
    step_until(f, [&] { return f.w.exists<next_clear>(); }, 10 * fps, "the area clear never came");
    step_until(f, [&] { return f.w.room() == room::ending; }, 60 * fps, "the ending never came");
}

TEST(FinalAreas, TheCaravanRunMeetsASilentGunshipAndGoesOnWhenItFalls) {
    test::GameFixture f;
    f.g().lives = 99;
    f.enter("rm_calavan");
    f.steps(5 * fps + 1);
    calavan& c = *f.w.first<calavan>();
    // Moves the list straight to the wrapped gunship. `create` is cleared with the index, as in
    // run_queue_from.
    c.i = 27;  // entry 28: the wrapped gunship
    c.create = 0;
    step_until(f, [&] { return f.w.exists<raiden_boss>() && f.w.first<raiden_boss>()->status == raiden_boss::fighting; }, 200,
               "the gunship never reached its station");
    // The wrapped boss has nextflg 0, so its defeat must not finish the area. The last check in
    // this test confirms that no area clear appears.
    EXPECT_EQ(f.w.first<raiden_boss>()->nextflg, 0);
    EXPECT_EQ(f.audio.count("snd_music_gunship"), 0) << "the caravan track plays on";
    f.w.first<raiden_boss>()->hp = 0;
    // The list waits for the wrapper and not for the boss, so its end is what has to be seen here.
    step_until(f, [&] { return !f.w.exists<raiden_boss_n>(); }, 10 * fps, "the wrapper never ended");
    f.steps(2);
    // The index went from 27 to 29, one advance for the gunship and one for the entry after it.
    EXPECT_EQ(c.i, 29) << "the list goes on with enemyMgr11";
    EXPECT_FALSE(f.w.exists<next_clear>());
}

}  // namespace
}  // namespace sw::game
