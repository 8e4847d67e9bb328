// The core bosses. core02, the area 1 boss: when it can be hurt through its entry and fade-in, what each
// station cycle fires per difficulty, the one-time turn to red at 40 %, and its defeat making
// the area clear (or, when a wrapper brought it, ending itself). core01Mgr, the area 3 boss:
// its regroup and revival after three losses, and its defeat with and without the sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "../enemies/enemy_sandbox.hpp"
#include "game/bosses/core_bosses.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/ground.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/messages.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"
#include "game/stages/area_clear.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

// The boss is a reference member, so make_boss has to run in the constructor's initialiser list.
// The EnemySandbox base is complete by then, which is what lets make_boss use g(), make and top().
struct Core02Fight : EnemySandbox {
    core02& boss;
    explicit Core02Fight(int mode = 2) : boss(make_boss(mode)) {}

    core02& make_boss(int mode) {
        // Mode and scroll speed are written before the boss is created, so whatever it reads from
        // them at creation is already the case under test.
        g().mode = mode;
        g().scroll_speed = 1;
        return make<core02>(120, top());
    }
    // Puts it straight onto its upper station at the start of a phase.
    void at_station(int phase) {
        // Skips the flight in and the fade-in. Position, speed, phase and counter are set together
        // because the tests that follow count frames from step_move 0 and expect the boss to stand
        // at x1, y1.
        boss.x = boss.x1;
        boss.y = boss.y1;
        boss.set_speed(0);
        boss.status = phase;
        boss.step_move = 0;
        boss.visible = true;
    }
    // Frames until step_move reaches `last`, counting the frames in which a new T appeared.
    template <class T>
    int volleys_until(int last) {
        // Steps the world and returns the number of frames with fresh shots, not the number of
        // shots: two missiles made in one frame count as one volley. Several tests ignore the
        // result and call this only to advance step_move. If step_move is already at `last`, no
        // frame is run and 0 is returned.
        int grew = 0;
        for (int guard = 0; boss.step_move < last; ++guard) {
            // The function returns int, so a fatal ASSERT cannot be used here. The failure is
            // recorded, the loop is left and the partial count goes back to the caller.
            if (guard > 2000) {
                ADD_FAILURE() << "step_move never reached " << last;
                break;
            }
            // Takes the highest id alive before the frame. Anything above it afterwards must be
            // new, even if older shots vanished in the same frame, which a comparison of counts
            // would miss. With no T alive the mark is 0.
            uint32_t newest = 0;
            w.each<T>([&](T& e) { newest = std::max(newest, e.id()); });
            frame();
            bool fresh = false;
            w.each<T>([&](T& e) { fresh = fresh || e.id() > newest; });
            if (fresh) ++grew;
        }
        return grew;
    }
};

// Follows the boss from its creation to its first attack phase and checks the damage state on both
// sides of each change. The frame counts run from the moment `appearing` begins.
TEST(Core02, EntryAndFadeInGateWhenShotsHurt) {
    Core02Fight f;
    EXPECT_EQ(f.boss.damage, damage_state::passive);
    EXPECT_FALSE(f.boss.visible);
    EXPECT_EQ(f.boss.hps, 825);
    f.frame();
    EXPECT_EQ(f.boss.status, core02::descend) << "it is inside the trigger line at once";
    EXPECT_TRUE(f.w.exists<target_marker>());
    // The comparison relies on the phases being numbered in the order they are played. The frame
    // limit inside the loop turns a boss that gets stuck into a failure instead of a hang.
    while (f.boss.status < core02::appearing) {
        f.frame();
        ASSERT_LT(f.w.frame(), 1000u);
    }
    EXPECT_NEAR(f.boss.x, f.boss.x1, 2);
    EXPECT_NEAR(f.boss.y, f.boss.y1, 2);
    EXPECT_EQ(f.boss.damage, damage_state::passive);
    // Fourteen frames leave it hidden and the fifteenth shows it, so the pair of checks pins the
    // exact frame.
    f.frames(14);
    EXPECT_EQ(f.boss.step_move, 14);
    EXPECT_FALSE(f.boss.visible);
    f.frame();
    EXPECT_TRUE(f.boss.visible);
    EXPECT_EQ(f.boss.subImage, 2);
    EXPECT_EQ(f.boss.s_height, 20);
    // Fifteen frames of the fade-in have passed, so this brings the total to 179. The next frame
    // is the 180th, three seconds at 60 frames a second. The later waits of 60 reach frames 240
    // and 300.
    f.frames(179 - 15);
    EXPECT_EQ(f.boss.damage, damage_state::passive);
    EXPECT_FALSE(f.w.exists<hp2>());
    f.frame();
    EXPECT_EQ(f.boss.damage, damage_state::inactive) << "shots are absorbed from 3 seconds";
    EXPECT_TRUE(f.w.exists<hp2>());
    f.frames(60);
    EXPECT_EQ(f.boss.damage, damage_state::active);
    EXPECT_EQ(f.boss.subImage, 0);
    EXPECT_EQ(f.boss.s_height, 144);
    f.frames(60);
    EXPECT_EQ(f.boss.status, core02::upper);
}

// Walks one full upper and lower cycle per difficulty by advancing step_move from mark to mark.
// The calls depend on each other: each starts counting where the previous one stopped, so moving
// or removing one changes the windows of those after it.
TEST(Core02, UpperStationFiresLasersMissilesAndSpiralsByDifficulty) {
    struct Case {
        int mode;
        int spirals;
    };
    for (const Case c : {Case{1, 0}, Case{2, 9}, Case{3, 9}}) {
        SCOPED_TRACE(c.mode);
        Core02Fight f(c.mode);
        // The boss takes its own first step before at_station overrides its phase, position and
        // counter.
        f.frame();
        f.at_station(4);
        EXPECT_EQ(f.volleys_until<bullet_l>(99), 5);
        EXPECT_EQ(f.audio.count("snd_laser"), 1);
        EXPECT_EQ(f.audio.priority_of("snd_laser"), 500) << "a boss laser sounds over the shots";
        EXPECT_EQ(f.volleys_until<bullet_m>(170), 3);
        // Three volleys gave six missiles, so they leave in pairs. The total also needs all of
        // them to be still in flight at step 170.
        EXPECT_EQ(f.w.count<bullet_m>(), 6);
        EXPECT_EQ(f.volleys_until<bullet4>(349), c.spirals);
        // The first laser window gave 5 volleys and this one gives 6, because the firing counter
        // keeps its remainder between windows. Resetting it at a phase change would alter the
        // count.
        EXPECT_EQ(f.volleys_until<bullet_l>(499), 6) << "the counter carries over";
        EXPECT_EQ(f.audio.count("snd_laser"), 2);
        f.volleys_until<bullet_l>(700);
        EXPECT_EQ(f.boss.damage, damage_state::passive) << "fading out";
        f.volleys_until<bullet_l>(851);
        // The move to the second station happens while the boss is faded out and flattened to a
        // height of 6, so both are checked at the same step.
        EXPECT_DOUBLE_EQ(f.boss.y, f.boss.y2);
        EXPECT_EQ(f.boss.s_height, 6);
        f.volleys_until<bullet_l>(959);
        // Step 959 is the last of the upper cycle. One more frame is needed before the status
        // changes.
        f.frame();
        EXPECT_EQ(f.boss.status, core02::lower);
        // The lower station: two windows of missile pairs, no lasers, no spirals.
        f.frame();
        EXPECT_EQ(f.boss.damage, damage_state::active);
        EXPECT_EQ(f.volleys_until<bullet_m>(270), 6);
        EXPECT_EQ(f.volleys_until<bullet4>(659), 0);
        f.frame();
        EXPECT_EQ(f.boss.status, core02::upper);
    }
}

// Uses mode 1, where the station cycle fires no spirals, so the spirals counted later can only
// come from the red phase.
TEST(Core02, TurnsRedOnceAtFortyPercentAndSpiralsEvenOnEasy) {
    Core02Fight f(1);
    f.frame();
    f.at_station(4);
    f.frames(5);
    // Sets the hit points to exactly the threshold, so the turn has to trigger at 40 % and not
    // just below it. With the 825 points seen in the entry test this would be 330.
    f.boss.hp = 0.4 * f.boss.hps;
    f.frame();
    EXPECT_EQ(f.boss.status, core02::rage_return);
    EXPECT_EQ(f.boss.damage, damage_state::inactive);
    EXPECT_EQ(f.boss.path(), nullptr);
    // The status changes in one frame and the tint is checked after the next, so the two checks
    // cannot share a frame.
    f.frame();
    EXPECT_EQ(f.boss.color, 0xFF0000u);
    while (f.boss.status == core02::rage_return) f.frame();
    EXPECT_EQ(f.boss.status, core02::rage);
    EXPECT_EQ(f.volleys_until<bullet4>(119), 11);
    EXPECT_EQ(f.boss.damage, damage_state::active);
    EXPECT_EQ(f.volleys_until<bullet4>(219), 12);
    // Missiles are compared with a count taken just before their window, so those already in
    // flight do not matter. The plus 4 holds only while none of them leaves the field in between.
    const int missiles = f.w.count<bullet_m>();
    f.volleys_until<bullet4>(250);
    EXPECT_EQ(f.w.count<bullet_m>(), missiles + 4);
    f.volleys_until<bullet4>(269);
    // Step 269 is the last of the cycle and this frame wraps the counter to 0, which makes a rage
    // cycle 270 frames long. The next test relies on the same length.
    f.frame();
    EXPECT_EQ(f.boss.step_move, 0) << "the rage cycle restarts";
    EXPECT_EQ(f.boss.status, core02::rage) << "it never goes back to the stations";
}

// A player who cannot finish the red boss quickly must still be able to: however many rage cycles
// pass, it keeps hovering over its upper station, inside the view.
TEST(Core02, RageCyclesKeepItOverItsStationForAsLongAsTheFightLasts) {
    Core02Fight f(1);
    f.frame();
    f.at_station(6);
    while (f.boss.status == core02::rage_return) f.frame();
    // The reference point is where the return flight ended, not x1 and y1, so the limit measures
    // drift during the cycles only.
    const double x0 = f.boss.x, y0 = f.boss.y;
    double worst = 0, first_x = 0, first_y = 0;
    // Forty cycles of 270 frames are 10800 frames, or three minutes. A drift of 2 pixels a cycle
    // would add up to 80 and fail the limit, while a single cycle would hide it.
    for (int cycle = 0; cycle < 40; ++cycle)
        for (int i = 0; i < 270; ++i) {
            f.frame();
            worst = std::max(worst, std::hypot(f.boss.x - x0, f.boss.y - y0));
            // Samples the first frame of the second cycle. The extra frame run after the loop is
            // the first frame of the forty-first, so the final comparison is between equal points
            // of the cycle.
            if (cycle == 1 && i == 0) first_x = f.boss.x, first_y = f.boss.y;
        }
    EXPECT_LT(worst, 80.0) << "the red boss wandered " << worst << " px from its station in 40 cycles";
    f.frame();
    EXPECT_NEAR(f.boss.x, first_x, 0.5) << "each cycle ends where the one before ended";
    EXPECT_NEAR(f.boss.y, first_y, 0.5);
}

// Played in the real first area, whose clear writes the saved progress.
TEST(Core02, DefeatMakesTheAreaClearThreeSecondsLaterOrEndsAWrappedBoss) {
    // With nextflg 1 the boss makes the area clear and stays. With 0 it makes none and removes
    // itself.
    for (int nextflg : {1, 0}) {
        SCOPED_TRACE(nextflg);
        test::GameFixture f;
        f.enter("rm_stage01");
        f.steps(2);
        core02& boss = f.w.create<core02>(120, f.w.view_top());
        boss.nextflg = nextflg;
        f.steps(1);
        boss.x = boss.x1;
        boss.y = boss.y1;
        // Places the boss in the middle of a rage cycle with no hit points and open to damage, so
        // the very next step runs the defeat through its normal path.
        boss.status = core02::rage;
        boss.step_move = 100;
        boss.damage = damage_state::active;
        boss.hp = 0;
        f.steps(1);
        EXPECT_EQ(boss.status, core02::fallen);
        EXPECT_EQ(boss.damage, damage_state::wreck);
        EXPECT_EQ(f.w.count<bullet4>(), 0);
        f.steps(1);
        EXPECT_EQ(f.w.count<bomMgr02>(), 1) << "one defeat: its step runs it, the end of the frame does not again";
        const double y = boss.y;
        // The defeat took one step and the check above another, so 178 more make 180. Nothing may
        // appear up to here, and the step after that brings the change. The fall over this stretch
        // is 3 * 178 = 534 pixels.
        f.steps(178);
        EXPECT_DOUBLE_EQ(boss.y, y + 3 * 178) << "it falls at 3 per frame";
        EXPECT_FALSE(f.w.exists<next_clear>());
        // `boss` must not be used after this step, because in the nextflg 0 pass the object has
        // ended. The checks below ask the world instead.
        f.steps(1);
        EXPECT_EQ(f.w.exists<next_clear>(), nextflg == 1);
        EXPECT_EQ(f.w.exists<core02>(), nextflg == 1);
        // Thirty more steps show that the timer fires once. A test of "at least this many steps"
        // in the boss would make another area clear each frame.
        f.steps(30);
        EXPECT_EQ(f.w.count<next_clear>(), nextflg) << "made once";
    }
}

// --- core01Mgr ------------------------------------------------------------------------------------

struct Core01Fight : EnemySandbox {
    core01Mgr& mgr;
    Core01Fight() : mgr(make_mgr()) {}
    core01Mgr& make_mgr() {
        g().mode = 1;
        return make<core01Mgr>(120, top() - 32);
    }
    std::vector<core01_piece*> pieces() {
        // Empty references are kept as null, so index i here is the same piece as mgr.pieces[i].
        // Callers check for null before they use an entry.
        std::vector<core01_piece*> out;
        for (const Ref<core01_piece>& r : mgr.pieces) out.push_back(r.get());
        return out;
    }
    void kill(core01_piece& p, double hp = 0) {
        p.hp = hp;
        frame();
    }
};

// Brings down two of the outer pieces, then the core at index 0, and follows the formation until
// it is back in red. The pieces are revived in place: the same objects regain full hit points and
// open up to damage.
TEST(Core01Mgr, ThreeDownRegroupsAndRevivesAllFiveInRed) {
    Core01Fight f;
    f.frame();
    ASSERT_EQ(f.mgr.status, core01_phase::descend);
    auto p = f.pieces();
    for (core01_piece* piece : p) ASSERT_NE(piece, nullptr);
    f.frame();
    // Placed in the manager's step, before it moves on this frame.
    EXPECT_NEAR(p[1]->x, f.mgr.x - 36, 2.5);
    EXPECT_NEAR(p[3]->y, f.mgr.y - 24, 2.5);
    f.kill(*p[1]);
    f.kill(*p[3]);
    EXPECT_EQ(f.mgr.status, core01_phase::descend) << "two down is not enough";
    EXPECT_EQ(p[1]->damage, damage_state::wreck);
    EXPECT_EQ(p[1]->color, colors::dark_grey);
    f.kill(*p[0]);
    f.frame();  // the manager counts before the pieces take their hits
    EXPECT_EQ(f.mgr.status, core01_phase::regroup);
    EXPECT_EQ(p[0]->subImage, 1);
    // Waits for a later phase by order, not by equality, so passing through the regrouping phases
    // needs no knowledge of them. The ASSERT below reports the case where the guard ran out.
    for (int guard = 0; f.mgr.status < core01_phase::red_sweep && guard < 2000; ++guard) f.frame();
    ASSERT_EQ(f.mgr.status, core01_phase::red_sweep);
    EXPECT_NEAR(f.mgr.y, f.top() + 120, 3);
    f.frame();
    for (core01_piece* piece : f.pieces()) {
        EXPECT_EQ(piece->status, core01_phase::red_sweep);
        EXPECT_EQ(piece->damage, damage_state::active);
        EXPECT_DOUBLE_EQ(piece->hp, piece->hps);
        EXPECT_EQ(piece->color, 0xFF0000u);
    }
    // Its second-phase spiral fires on EASY too; the rear pieces launch at 200 frames.
    f.frames(70);
    EXPECT_GT(f.w.count<bullet4>(), 0);
    f.frames(140);
    EXPECT_GE(f.w.count<bullet_m>(), 2);
}

// The defeat in the real third area (its clear writes the saved progress).
TEST(Core01Mgr, DefeatSweepsUnlessOverkilledThenFallsToTheAreaClear) {
    // The final hit decides the sweep: ending at exactly 0 clears the bullets, while ending below
    // 0 leaves them. The third row changes only calavan, which suppresses the area clear.
    struct Case {
        double last_hp;  // the core's hit points after the final hit
        bool swept;
        int calavan;
    };
    for (const Case c : {Case{0, true, 0}, Case{-3, false, 0}, Case{0, true, 1}}) {
        SCOPED_TRACE(c.last_hp);
        SCOPED_TRACE(c.calavan);
        test::GameFixture f;
        f.enter("rm_stage03");
        f.steps(2);
        f.g().calavan = c.calavan;
        core01Mgr& mgr = f.w.create<core01Mgr>(120, f.w.view_top() - 32);
        f.steps(2);
        // The loop starts at 1 to spare the core. The other four are marked as wrecks by hand,
        // skipping their own defeats, so the core's fall is the only event left to examine.
        for (size_t i = 1; i < mgr.pieces.size(); ++i) {
            core01_piece* piece = mgr.pieces[i].get();
            ASSERT_NE(piece, nullptr);
            piece->hp = 0;
            piece->damage = damage_state::wreck;
        }
        core01_piece* core = mgr.pieces[0].get();
        ASSERT_NE(core, nullptr);
        // This single bullet is the witness for the sweep: it is gone in the swept rows and still
        // there after an overkill.
        f.w.create<bullet4>(120, f.w.view_top() + 200);
        core->hp = c.last_hp;
        f.steps(1);
        EXPECT_EQ(mgr.status, core01_phase::fallen);
        EXPECT_EQ(f.w.exists<bullet4>(), !c.swept);
        for (int guard = 0; mgr.status == core01_phase::fallen && guard < 500; ++guard) f.steps(1);
        ASSERT_EQ(mgr.status, core01_phase::sinking);
        // Checked in the first step of sinking, so the value is the countdown's start before
        // anything is taken off: two seconds of frames.
        EXPECT_EQ(mgr.step_destroy, 2 * fps);
        EXPECT_EQ(core->color, colors::black);
        for (int guard = 0; f.w.exists<core01Mgr>() && guard < 2000; ++guard) f.steps(1);
        EXPECT_FALSE(f.w.exists<core01>()) << "the pieces go with it";
        EXPECT_EQ(f.w.exists<next_clear>(), c.calavan == 0);
    }
}

// --- core03 and the bonus-area entrance ----------------------------------------------------------

TEST(Core03, HaltsTheScrollFiresOnlyAboveEasyAndRestartsItWhenItFalls) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        test::GameFixture f;
        f.enter("rm_stage02");
        f.steps(2);
        f.g().mode = mode;
        f.w.create<core03Mgr>(120, f.w.room_bottom() - 600);
        f.steps(2);
        core03* boss = f.w.first<core03>();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(f.w.count<tank00>(), 7);
        EXPECT_TRUE(f.w.exists<secret>());
        for (int guard = 0; boss->status < core03::fight && guard < 2000; ++guard) f.steps(1);
        ASSERT_EQ(boss->status, core03::fight);
        EXPECT_EQ(boss->damage, damage_state::armoured);
        EXPECT_EQ(f.g().scroll_speed, 0);
        // Its spirals are plain round bullets leaving its centre; the escort fires the aimed kind.
        int spiral = 0;
        for (int i = 0; i < 160; ++i) {
            f.steps(1);
            f.w.each<bullet>([&](bullet& b) {
                // each<bullet> also visits classes derived from bullet, so the exact type is
                // compared. A slow bullet may be counted in two frames while it is within 6
                // pixels, which is why the total is only tested for being above 0.
                spiral += typeid(b) == typeid(bullet) && distance_between(b.x, b.y, boss->x, boss->y) < 6;
            });
        }
        EXPECT_EQ(spiral > 0, mode == 2) << "EASY leaves the firing to the escort";
        boss->hp = 0;
        f.steps(1);
        EXPECT_EQ(boss->status, core03::fallen);
        EXPECT_FALSE(f.w.exists<secret>()) << "the way in closes when it falls";
        EXPECT_EQ(f.g().scroll_speed, 1);
        // The step of the fall is followed by 149 without an area clear, and the 150th brings it.
        // At 60 frames a second that is the 2.5 seconds in the message.
        f.steps(149);
        EXPECT_FALSE(f.w.exists<next_clear>());
        f.steps(1);
        EXPECT_TRUE(f.w.exists<next_clear>()) << "2.5 seconds after the fall";
    }
}

TEST(Core03, TheRingOnTheFortressCentreSavesAndLeavesForTheBonusArea) {
    test::GameFixture f;
    f.enter("rm_stage02");
    f.steps(2);
    f.w.create<core03Mgr>(120, f.w.room_bottom() - 600);
    f.steps(2);
    secret* way_in = f.w.first<secret>();
    circle* ring = f.w.first<circle>();
    ASSERT_NE(way_in, nullptr);
    ASSERT_NE(ring, nullptr);
    // stage_clear and stage_cnt start out different, so finding 2 in both the live state and the
    // save proves that the ring copied the progress.
    f.g().stage_clear = 0;
    f.g().stage_cnt = 2;
    // Ship and ring are put back on the entrance before each step, since either may move during a
    // step. The room is tested before the body runs, so way_in and ring are not touched once the
    // room they belong to has been left.
    for (int i = 0; i < 3 && f.w.room() == room::stage02; ++i) {
        if (player* ship = f.w.first<player>()) {
            ship->x = way_in->x;
            ship->y = way_in->y;
        }
        ring->x = way_in->x;
        ring->y = way_in->y;
        f.steps(1);
    }
    EXPECT_EQ(f.g().stage_clear, 2);
    EXPECT_EQ(f.audio.priority_of("snd_item"), 500);
    EXPECT_EQ(context(f.w).save->read("stage_clear"), 2);
    EXPECT_EQ(f.w.room(), room::stage_bonus);
}

// --- firing counters carried over -----------------------------------------------------------------

// Volleys fired in each of the first `cycles` cycles of a boss's attack: a cycle ends in the
// frame its counter returns to 0.
struct CycleCount {
    int lasers = 0, spirals = 0;
};

TEST(FiringCounters, Core01sSecondCycleStartsFromWhereTheFirstLeftOff) {
    Core01Fight f;
    f.g().mode = 2;  // spirals too; the pieces are sized on the manager's first frame
    f.frame();
    for (int guard = 0; f.mgr.status < core01_phase::fight && guard < 2000; ++guard) f.frame();
    auto* core = dynamic_cast<core01*>(f.mgr.pieces[0].get());
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->status, core01_phase::fight);
    // Starts with one open entry and adds another whenever the counter returns to 0. The loop ends
    // when the third is opened, so entries 0 and 1 are complete and the last one is unused.
    std::vector<CycleCount> cycles(1);
    while (cycles.size() < 3) {
        f.frame();
        // This reference is taken afresh in each pass because emplace_back may move the vector's
        // storage. It is not used after the emplace_back below.
        CycleCount& c = cycles.back();
        // A bullet matches its birth frame only once, so it is counted once however long it flies.
        f.w.each<bullet_l2>([&](bullet_l2& b) { c.lasers += b.born_frame() == f.w.frame(); });
        f.w.each<bullet4>([&](bullet4& b) { c.spirals += b.born_frame() == f.w.frame(); });
        if (core->step_move == 0) cycles.emplace_back();
    }
    // Lasers every 15 frames in 11..49, spirals every 5 in 61..89, the counters never reset.
    EXPECT_EQ(cycles[0].lasers, 2);
    EXPECT_EQ(cycles[0].spirals / 2, 5);
    EXPECT_EQ(cycles[1].lasers, 3) << "the laser counter runs on from 9";
    EXPECT_EQ(cycles[1].spirals / 2, 6) << "the spiral counter runs on from 4";
    EXPECT_EQ(f.audio.priority_of("snd_laser"), 500);
}

TEST(FiringCounters, Core03sSecondCycleStartsFromWhereTheFirstLeftOff) {
    test::GameFixture f;
    f.enter("rm_stage02");
    // The test runs through more than one 500-frame cycle, so the ship is given plenty of lives.
    f.g().lives = 99;
    f.steps(2);
    f.g().mode = 2;
    f.w.create<core03Mgr>(120, f.w.room_bottom() - 600);
    f.steps(2);
    core03* boss = f.w.first<core03>();
    ASSERT_NE(boss, nullptr);
    f.w.remove_all<tank00>();  // their own bullets would blur the count
    for (int guard = 0; boss->status < core03::fight && guard < 2000; ++guard) f.steps(1);
    ASSERT_EQ(boss->status, core03::fight);
    // Volleys (two bullets each) in the windows 11..59 and 111..159 of two 500-frame cycles.
    std::vector<int> windows;
    int in_window = 0;
    bool open = false;
    while (windows.size() < 3) {
        f.steps(1);
        // Read after the step, so it is the counter value under which this frame's bullets were
        // made.
        const int s = boss->step_move;
        const bool now = (s >= 11 && s <= 59) || (s >= 111 && s <= 159);
        int made = 0;
        // The exact type is compared because each<bullet> includes derived kinds. The birth frame
        // keeps a bullet from being counted twice.
        f.w.each<bullet>([&](bullet& b) { made += typeid(b) == typeid(bullet) && b.born_frame() == f.w.frame(); });
        if (now) in_window += made;
        // A window is stored in the first frame after it closes. Bullets made outside a window are
        // not added, so they cannot leak into the next count.
        if (open && !now) {
            windows.push_back(in_window / 2);
            in_window = 0;
        }
        open = now;
    }
    // Each window is 49 frames. At a volley every 5 frames that is 9 with 4 left over, then 4 + 49
    // = 53 gives 10 with 3 left over, then 3 + 49 = 52 gives 10 again.
    EXPECT_EQ(windows[0], 9);
    EXPECT_EQ(windows[1], 10) << "the reversed window runs on from 4";
    EXPECT_EQ(windows[2], 10) << "so does the next cycle's first, from 3";
}

}  // namespace
}  // namespace sw::game
