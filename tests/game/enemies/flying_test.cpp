// The flying enemy kinds: sizing by difficulty, activation at the view top, culling bounds,
// wrecks, the aimed shots and their rhythm, each kind's own motion, the armoured kinds' shot
// rule and the bonus carrier's award.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemy_sandbox.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/flying.hpp"
#include "game/enemies/paths.hpp"
#include "game/frame/companions.hpp"
#include "game/hud/messages.hpp"
#include "game/player/ship.hpp"
#include "game/player/shots.hpp"

namespace sw::game {
namespace {

// Runs the flying enemy kinds in small throwaway worlds and compares their fields, shots, score
// and sounds with literal numbers. A test makes a sandbox, sets game values such as the mode or
// scroll speed, spawns a kind by name, may overwrite its motion or phase by hand, then steps
// frames and reads the entity back. Game values that size a kind go in before the spawn, because
// they are read as the entity is created. An entity may be removed during a step, so tests that
// expect this hold a Ref and ask it before touching the plain reference again. The list here
// drives the waiting and the death tests.
const char* const all_kinds[] = {"enemy01", "enemy02",  "enemy03",  "enemy04", "enemy05",
                                 "enemy06", "enemy07",  "enemy08",  "enemy09l", "enemy09r",
                                 "enemy10", "enemy11",  "enemy11l", "enemy11r"};

// Looks the kind up by name and creates it through its id, so one table of strings can drive many
// classes. The cast is unchecked: the name must belong to a class derived from flying_enemy. An
// unknown name is reported with the name in the message, but EXPECT does not stop the test.
flying_enemy& spawn(EnemySandbox& s, const std::string& kind, double x, double y) {
    const KindId k = s.w.kinds().find(kind);
    EXPECT_NE(k, 0) << kind;
    return static_cast<flying_enemy&>(s.w.create(k, x, y));
}

// Entities of `kind` made during the last frame.
std::vector<Entity*> made_now(EnemySandbox& s, const char* kind) {
    // Compares the birth frame with the world's current frame, so it has to be called after a step
    // and before the next one. Called once a frame, it counts a given entity a single time, which
    // is how the tests below date volleys and add up puffs. The pointers are plain ones, meant to
    // be used at once.
    std::vector<Entity*> out;
    s.w.each(Selector{s.w.kinds().find(kind), group_none}, [&](Entity& e) {
        if (e.born_frame() == s.w.frame()) out.push_back(&e);
    });
    return out;
}

// Smallest turn between two headings, across the 0/360 seam as well. For 350 and 10 the sum is
// 520, which wraps to 160, and 160 - 180 is -20, so the answer is 20. A plain difference would
// give 340.
double angle_between(double a, double b) { return std::abs(Entity::wrap_degrees(a - b + 180) - 180); }

// Kinds that skip the waiting phase, so the tests about waiting above the view pass over them. It
// must agree with the created_active column in the first test's table.
bool created_active(const std::string& kind) { return kind == "enemy05" || kind == "enemy09l" || kind == "enemy09r"; }

// Kinds removed in the very step they die, without a wreck. After their death the plain reference
// is dead too, so the death test branches on this before reading the enemy again.
bool vanishes(const std::string& kind) {
    for (const char* k : {"enemy05", "enemy07", "enemy08", "enemy09l", "enemy09r", "enemy10"})
        if (kind == k) return true;
    return false;
}

// Uses two worlds per kind and mode: one reads the entity straight after creation, before a step
// could change it, the other steps it once to make it active and then shoots it down. Shots do no
// damage to a waiting kind, so that first step has to come before the counting.
TEST(FlyingKinds, TakeFiveShotsALockByDifficultyAndStartWithAShadow) {
    struct Row {
        const char* kind;
        int locks[3];
        double spd[3];
        bool created_active;
    };
    // The three-value columns are indexed by mode - 1. The sixth kind with {1, 2, 2} locks
    // therefore needs 5, 10 and 10 shots, and enemy08 with {5, 7, 10} needs 25, 35 and 50, well
    // inside the helper's limit of 400.
    const Row rows[] = {
        {"enemy01", {1, 1, 1}, {1, 2, 2.5}, false},     {"enemy02", {1, 1, 1}, {2.5, 3, 3.5}, false},
        {"enemy03", {1, 1, 1}, {2, 2.5, 3}, false},     {"enemy04", {1, 1, 1}, {2, 2.5, 3}, false},
        {"enemy05", {1, 2, 2}, {1.5, 2, 2.5}, true},    {"enemy06", {1, 2, 2}, {2.5, 3, 3.5}, false},
        {"enemy07", {1, 2, 2}, {1.8, 2, 2.5}, false},   {"enemy08", {5, 7, 10}, {0, 0, 0}, false},
        {"enemy09l", {1, 2, 2}, {2.5, 3, 3.5}, true},   {"enemy09r", {1, 2, 2}, {2.5, 3, 3.5}, true},
        {"enemy10", {2, 3, 3}, {2.5, 3, 3.5}, false},   {"enemy11", {2, 2, 2}, {2, 2.5, 3}, false},
        {"enemy11l", {1, 1, 1}, {0, 0, 0}, false},      {"enemy11r", {1, 1, 1}, {0, 0, 0}, false},
    };
    for (const Row& r : rows) {
        for (int mode = 1; mode <= 3; ++mode) {
            SCOPED_TRACE(std::string(r.kind) + " mode " + std::to_string(mode));
            EnemySandbox s;
            s.g().mode = mode;
            flying_enemy& e = spawn(s, r.kind, 100, 7500);
            EXPECT_EQ(e.lock, r.locks[mode - 1]) << "the sight may lock it that many times";
            EXPECT_EQ(e.lockflg, 0);
            EXPECT_EQ(e.spd, r.spd[mode - 1]);
            EXPECT_EQ(e.damage, r.created_active ? damage_state::active : damage_state::inactive);
            EXPECT_EQ(e.color, colors::white);
            EXPECT_EQ(e.path, "");
            const Entity* sh = e.ins_s.get();
            ASSERT_NE(sh, nullptr);
            // The shadow sits 16 right of and 16 below its owner from creation on: 100 + 16 and
            // 7500 + 16. It also shares the owner's picture, which is compared next.
            EXPECT_EQ(sh->x, 116);
            EXPECT_EQ(sh->y, 7516);
            EXPECT_EQ(sh->spname, e.spname);
            EXPECT_GE(e.spname, 0) << "has its picture";

            EnemySandbox field;
            field.g().mode = mode;
            flying_enemy& target = spawn(field, r.kind, 120, 7800);
            field.frame();  // active from the view top on
            EXPECT_EQ(shots_to_bring_down(field, target), 5 * r.locks[mode - 1]) << "five shots a lock";
        }
    }
    EnemySandbox s;
    EXPECT_EQ(spawn(s, "enemy11l", 0, 0).spname, s.w.sprite("spr_enemy02")) << "the hatch fighters share enemy02's";
    // Frames the fan shooter waits before winding up, shorter as the mode rises. The fan test
    // further down builds its expected volley frames from this same field.
    const int step_bullet[3] = {50, 20, 10};
    for (int mode = 1; mode <= 3; ++mode) {
        s.g().mode = mode;
        EXPECT_EQ(static_cast<enemy10&>(spawn(s, "enemy10", 0, 0)).step_bullet, step_bullet[mode - 1]);
    }
}

// No frame is run here: the speeds are the ones given at creation, so the scroll speed has to be
// set before the spawn. Heading 270 is straight down, since y grows downward while headings turn
// counter-clockwise.
TEST(FlyingKinds, DriftersStartWithTheScrollThenTheirOwnSpeed) {
    struct Row {
        const char* kind;
        double speed;
    };
    const Row drifters[] = {{"enemy01", 1}, {"enemy04", 3}, {"enemy06", 3}, {"enemy07", 2},
                            {"enemy08", 2}, {"enemy10", 2}, {"enemy11", 1}};
    for (const Row& r : drifters) {
        SCOPED_TRACE(r.kind);
        EnemySandbox s;
        s.g().scroll_speed = 2;
        flying_enemy& e = spawn(s, r.kind, 100, 7500);
        EXPECT_DOUBLE_EQ(e.speed(), r.speed);
        EXPECT_NEAR(e.direction(), 270, 1e-9);
    }
    EnemySandbox s;
    s.g().scroll_speed = 2;
    // These three do not take the scroll speed: they come out with speed 1 and heading 0, to the
    // right. Tests that need another motion from them call motion_set right after the spawn.
    for (const char* k : {"enemy02", "enemy03", "enemy11l"}) {
        const flying_enemy& e = spawn(s, k, 100, 7500);
        EXPECT_EQ(e.speed(), 1) << k;
        EXPECT_EQ(e.direction(), 0) << k;
    }
    const flying_enemy& missile = spawn(s, "enemy05", 100, 7990);
    EXPECT_DOUBLE_EQ(missile.vspeed(), 2) << "the missile starts at the scroll speed, straight down";
}

// Waiting above the view: not culled (kinds culled in every state aside); active from the first
// frame at or below the view top. The diver and the converger also wait, shot-proof, while
// outside the field.
TEST(FlyingKinds, WaitAboveTheViewAndActivateOnReachingItsTop) {
    for (const char* kind : all_kinds) {
        const std::string k = kind;
        // enemy03, enemy04 and enemy06 are left out because their culling bounds apply while
        // waiting too, so they would be removed above the view instead of waiting there.
        if (created_active(k) || k == "enemy03" || k == "enemy04" || k == "enemy06") continue;
        SCOPED_TRACE(kind);
        EnemySandbox s;
        // Half a pixel above the line at 1 a frame: the first step still finds it at top - 0.5,
        // leaves it waiting and moves it to top + 0.5, and the second step activates it. The check
        // therefore comes before the move of the same frame.
        flying_enemy& e = spawn(s, kind, 100, s.top() - 0.5);
        e.motion_set(270, 1);
        const Ref<> ref(&e);
        s.frame();
        EXPECT_EQ(e.damage, damage_state::inactive);
        EXPECT_EQ(e.status, flying_enemy::waiting);
        s.frame();
        ASSERT_TRUE(ref) << "not culled while waiting";
        EXPECT_EQ(e.damage, damage_state::active) << "active on the frame it reached the view top";
        EXPECT_GE(e.status, flying_enemy::active);
    }
    for (const char* kind : {"enemy01", "enemy11"}) {
        // The field is open at both ends: x 0 and x 240 themselves count as outside, like -10 and
        // 250. Moving the enemy to 0.5 or 239.5 is enough to activate it on the next frame.
        for (double outside : {0.0, 240.0, -10.0, 250.0}) {
            SCOPED_TRACE(std::string(kind) + " at x " + std::to_string(outside));
            EnemySandbox s;
            flying_enemy& e = spawn(s, kind, outside, s.top() + 100);
            // Held still so that neither drift nor the scroll can bring it into the field or past
            // a bound, which leaves x as the one thing that decides.
            e.set_speed(0);
            s.frames(5);
            EXPECT_EQ(e.status, flying_enemy::waiting) << "waits outside the field";
            EXPECT_EQ(e.damage, damage_state::inactive);
            s.make<shot>(e.x, e.y);
            s.frame();
            EXPECT_FALSE(s.w.exists<shot>()) << "spends the shot";
            EXPECT_EQ(e.hp, e.hps) << "without losing anything";
            e.x = outside <= 0 ? 0.5 : 239.5;
            s.frame();
            EXPECT_EQ(e.damage, damage_state::active);
        }
    }
}

// A manager's members often land exactly on the view top as they activate: spawned on it, or
// 48 above it at 3 a frame. They are not taken for kinds that went back up out of the view.
TEST(FlyingKinds, KindLandingOnTheViewTopLineActivatesAndStays) {
    for (const char* kind : {"enemy01", "enemy03", "enemy04", "enemy06", "enemy07", "enemy08", "enemy10"}) {
        SCOPED_TRACE(kind);
        EnemySandbox s;
        // Those culled even while waiting can only ever start on the line.
        const std::string k = kind;
        // The three kinds culled while waiting start on the line itself and need a single step.
        // The others start 48 above and need 16 moves of 3 plus the step that finds them there.
        const bool on_line = k == "enemy03" || k == "enemy04" || k == "enemy06";
        flying_enemy& e = spawn(s, kind, 80, on_line ? s.top() : s.top() - 48);
        e.motion_set(270, 3);
        const Ref<> ref(&e);
        s.frames(on_line ? 1 : 17);  // 16 moves of 3: on the line at the 17th step
        ASSERT_TRUE(ref);
        EXPECT_EQ(e.damage, damage_state::active);
        // The danger lies in the steps after activation, when the top bound begins to count for
        // kinds that were exempt while waiting, so three more are run before asking whether it
        // survived.
        s.frames(3);
        EXPECT_TRUE(ref);
    }
}

// Brackets each bound with two points one pixel apart, the first on the bound and removed, the
// second just inside and kept. That pins both the number and the fact that the comparison includes
// the bound itself.
TEST(FlyingKinds, CullingBounds) {
    struct Row {
        std::vector<const char*> kinds;
        bool has_top;
        double top;     // removed at y <= room bottom - top
        double bottom;  // removed at y >= room bottom + bottom
        bool always;    // culled while waiting too
    };
    // The bottom value is added to the room bottom, so enemy02's -18 removes it 18 above the
    // bottom edge while 36 lets the others go 36 below it. With a room bottom of 8000 that is y
    // 7982 against y 8036.
    const Row rows[] = {
        {{"enemy01", "enemy05", "enemy07", "enemy11l", "enemy11r"}, true, 400, 36, false},
        {{"enemy02"}, true, 400, -18, false},
        {{"enemy03", "enemy04", "enemy06"}, true, 400, 36, true},
        {{"enemy08", "enemy10"}, true, 500, 36, false},
        {{"enemy09l", "enemy09r", "enemy11"}, false, 0, 36, false},
    };
    for (const Row& r : rows) {
        for (const char* kind : r.kinds) {
            SCOPED_TRACE(kind);
            EnemySandbox s;
            const double bottom = s.bottom();
            struct Point {
                double x, y;
                bool removed;
            };
            // The side bounds are the same for all rows: 36 outside a field 240 wide, hence 276
            // and -36 removed, 275 and -35 kept.
            std::vector<Point> points = {
                {120, bottom + r.bottom, true}, {120, bottom + r.bottom - 1, false}, {276, 7800, true},
                {275, 7800, false},             {-36, 7800, true},                   {-35, 7800, false},
            };
            if (r.has_top) {
                points.push_back({120, bottom - r.top, true});
                points.push_back({120, bottom - r.top + 1, false});
            } else {
                // A kind without a top bound has to survive 700 above the room bottom, which is
                // beyond the 400 and 500 that remove the others.
                points.push_back({120, bottom - 700, false});
            }
            std::vector<Ref<>> made;
            for (const Point& p : points) {
                // Made active inside the view, then put at the point.
                flying_enemy& e = spawn(s, kind, 120, 7800);
                // Raises the phase to active without lowering it, because a kind created active
                // may already be in a later phase. Phase and damage state are both set by hand so
                // that the single step below applies the active bounds to the point and not the
                // waiting rules.
                e.status = std::max(e.status, int(flying_enemy::active));
                e.damage = damage_state::active;
                e.x = p.x;
                e.y = p.y;
                e.set_speed(0);
                made.emplace_back(&e);
            }
            s.frame();
            // The refs were stored in the order of the points, so index i names the same case in
            // both lists. Asking the ref avoids reading an enemy that the step has removed.
            for (size_t i = 0; i < made.size(); ++i)
                EXPECT_EQ(!made[i], points[i].removed) << "at (" << points[i].x << ", " << points[i].y << ")";
            if (created_active(kind)) continue;  // never waiting
            flying_enemy& waiting = spawn(s, kind, 120, s.top() - 50);
            waiting.set_speed(0);
            const Ref<> w(&waiting);
            s.frame();
            // At 50 above the view a waiting enemy is kept, except for the kinds whose bounds hold
            // in every state: for them this height already lies past the top bound.
            EXPECT_EQ(!w, r.always) << "waiting above the view";
        }
    }
}

// Killed: a wreck that keeps moving, flipping and black, or gone at once with the explosion
// left where it was. Either way one more in the combo and the score of hps.
TEST(FlyingKinds, KilledKindsLeaveAWreckOrVanish) {
    for (const char* kind : all_kinds) {
        const std::string k = kind;
        SCOPED_TRACE(kind);
        EnemySandbox s;
        s.tracker->combo_cnt = 3;
        flying_enemy& e = spawn(s, kind, 100, 7700);
        if (k == "enemy09l" || k == "enemy09r") e.status = pincer::fly_down;
        s.frame();
        ASSERT_EQ(e.damage, damage_state::active);
        const Ref<> ref(&e);
        const double hps = e.hps;
        // Writing hp directly is enough: the death is worked out in the enemy's own next step,
        // which is why a frame follows before anything is checked.
        e.hp = 0;
        s.frame();
        EXPECT_EQ(s.combo(), 4);
        // The combo goes from 3 to 4 first and the factor then uses the new count, 1 + 4 / 10 =
        // 1.4. An hps of 5 would pay 5 * 10 * 1.4 = 70. enemy07 pays as if its hps were 100, so
        // 1400, and enemy08 pays a flat 1000 with no factor.
        const double expected = k == "enemy08" ? 1000 : (k == "enemy07" ? 100 : hps) * 10 * 1.4;
        EXPECT_NEAR(s.g().score, expected, 1e-9);
        ASSERT_EQ(s.w.count<bom>(), 1);
        const bom& b = *s.w.first<bom>();
        if (vanishes(k)) {
            EXPECT_FALSE(ref);
            const double bx = b.x, by = b.y;
            s.frames(5);
            EXPECT_EQ(b.x, bx) << "the explosion stays where it was made";
            EXPECT_EQ(b.y, by);
            continue;
        }
        ASSERT_TRUE(ref);
        EXPECT_EQ(e.damage, damage_state::wreck);
        EXPECT_EQ(e.status, enemy::wreck_phase);
        EXPECT_TRUE(b.ins_id.refers_to(&e)) << "the explosion rides on the wreck";
        const double x0 = e.x, y0 = e.y;
        const double frame0 = e.subImage;
        // Long enough for the flash colours and the flipping to have run for a while, so black
        // here means a lasting colour and not one passing frame.
        s.frames(16);
        ASSERT_TRUE(ref);
        EXPECT_EQ(e.color, colors::black) << "a wreck stays black";
        EXPECT_NE(e.subImage, frame0) << "and keeps flipping";
        const bool moved = e.x != x0 || e.y != y0;
        if (k == "enemy11")
            EXPECT_FALSE(moved) << "the converger's wreck stops dead";
        else
            EXPECT_TRUE(moved) << "a wreck keeps the motion it had";
        // A shot passes over a wreck.
        s.make<shot>(e.x, e.y);
        // A live enemy spends the shot in the frame it touches, so a shot still there after this
        // step shows that the wreck took no part in the collision.
        s.frame();
        EXPECT_TRUE(s.w.exists<shot>());
    }
}

// One aimed shot at the player's last position, on the kind's frame, when the player is far
// enough; skipped for good otherwise, and never on EASY for the kinds that spare it.
TEST(FlyingKinds, AimedShotsOnTheirFrame) {
    // Each kind stands still with the player straight below it. That keeps the distance equal to
    // the difference in y for the whole run and makes 270 the one correct aim.
    struct Row {
        const char* kind;
        std::vector<int> frames;
        const char* bullet;
        double min_distance;
        bool on_easy;
    };
    const Row rows[] = {
        {"enemy01", {40}, "bullet4", 150, true},
        {"enemy02", {90}, "bullet4", 120, false},
        {"enemy03", {40, 120}, "bullet4", 120, false},
        {"enemy04", {80}, "bullet", 120, false},
    };
    for (const Row& r : rows) {
        for (int mode = 1; mode <= 3; ++mode) {
            for (bool near : {false, true}) {
                SCOPED_TRACE(std::string(r.kind) + " mode " + std::to_string(mode) + (near ? " near" : " far"));
                EnemySandbox s;
                s.g().mode = mode;
                flying_enemy& e = spawn(s, r.kind, 100, s.top() + 100);
                e.set_speed(0);
                s.g().player_x = 100;
                // The distance must be strictly greater than the minimum: exactly 150 from enemy01
                // counts as near and holds the shot back, 151 lets it fire.
                s.g().player_y = e.y + (near ? r.min_distance : r.min_distance + 1);
                std::vector<int> fired;
                // Runs 50 frames past the last expected shot at 120, so an extra or a delayed shot
                // would show up in the list. Frame 1 is the step that activates the enemy.
                for (int f = 1; f <= 170; ++f) {
                    s.frame();
                    for (Entity* b : made_now(s, r.bullet)) {
                        fired.push_back(f);
                        EXPECT_DOUBLE_EQ(b->speed(), e.spd);
                        EXPECT_NEAR(b->direction(), 270, 1e-9) << "aimed at the player";
                    }
                }
                const bool fires = !near && (mode >= 2 || r.on_easy);
                EXPECT_EQ(fired, fires ? r.frames : std::vector<int>{});
            }
        }
    }
    // The diver holds its fire once it is in the bottom 50 of the view.
    EnemySandbox s;
    // At 49 above the bottom it is just inside the bottom 50. The player is put at the view top so
    // that the distance is ample and the height alone can be what holds the shot, and 45 frames
    // run past its usual frame 40.
    flying_enemy& low = spawn(s, "enemy01", 100, s.bottom() - 49);
    low.set_speed(0);
    s.g().player_y = s.top();
    s.frames(45);
    EXPECT_EQ(s.w.count<bullet4>(), 0);
}

TEST(FlyingKinds, ZigzaggerCrossesAndDropsTwice) {
    for (double x : {60.0, 180.0}) {
        EnemySandbox s;
        flying_enemy& e = spawn(s, "enemy03", x, s.top() + 10);
        e.motion_set(270, 0.001);  // so slow it stays on its side
        std::vector<double> headings;
        for (int f = 1; f <= 160; ++f) {
            s.frame();
            // Samples the heading on the very frames it changes, every 40. From x 60 that gives 0,
            // 270, 0, 270, and from x 180 it gives 180, 270, 180, 270, so the crossing is toward
            // the far side.
            if (f == 40 || f == 80 || f == 120 || f == 160) headings.push_back(e.direction());
        }
        const double across = x <= 120 ? 0 : 180;
        EXPECT_EQ(headings, (std::vector<double>{across, 270, across, 270})) << "from x " << x;
    }
}

// A bounce turns heading h into 180 - h, wrapped: 200 becomes -20, which is 340, and 45 becomes
// 135. The diver differs when it flies level: 0 and 180 would mirror to a level line again, but it
// comes off at 225 and 315, slanting down into the field.
TEST(FlyingKinds, EdgeBounceMirrorsTheHeading) {
    struct Row {
        const char* kind;
        double x, heading;
        bool wreck;
        double expected;
    };
    const Row rows[] = {
        {"enemy03", 0, 200, false, 340},   {"enemy04", 240, 20, false, 160},  {"enemy02", 0, 150, false, 30},
        {"enemy03", 0, 200, true, 340},    {"enemy04", 240, 340, true, 200},  {"enemy02", 240, 45, true, 135},
        {"enemy01", 240, 30, false, 150},  {"enemy01", 240, 0, false, 225},   {"enemy01", 0, 180, false, 315},
        {"enemy01", 0, 225, true, 225},  // the diver's wreck flies on
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " x " + std::to_string(r.x) + " heading " + std::to_string(r.heading) +
                     (r.wreck ? " wreck" : ""));
        EnemySandbox s;
        flying_enemy& e = spawn(s, r.kind, 120, 7900);  // below the U-turner's turning zone
        s.frame();  // active
        e.x = r.x;
        // The heading is set with speed 0, which keeps the enemy exactly on the edge while the
        // step still has a heading to mirror. It is placed there after the activating frame, since
        // the diver would wait at x 0 or 240.
        e.motion_set(r.heading, 0);
        if (r.wreck) {
            e.damage = damage_state::wreck;
            e.order_down();
        }
        s.frame();
        EXPECT_NEAR(e.direction(), r.expected, 1e-9);
    }
}

// The side is settled at creation, before the first step: 1 from the left, 2 from the right, 0
// from the middle. It starts 24 above the room bottom, just inside this kind's lower bound of 18
// above it.
TEST(FlyingKinds, RisingUTurnerTurnsAwayFromItsSideOrFliesStraightOut) {
    struct Row {
        double x;
        int curve;
    };
    for (const Row r : {Row{32, 1}, Row{208, 2}, Row{120, 0}}) {
        SCOPED_TRACE("from x " + std::to_string(r.x));
        EnemySandbox s;
        s.g().player_y = 7000;  // out of the way of its shot
        auto& e = static_cast<enemy02&>(spawn(s, "enemy02", r.x, s.bottom() - 24));
        e.motion_set(90, 3);
        EXPECT_EQ(e.curve, r.curve);
        const Ref<> ref(&e);
        double min_x = e.x, max_x = e.x, min_y = e.y;
        bool passed_far_side = false;
        for (int f = 0; f < 400 && ref; ++f) {
            s.frame();
            // The step may have removed the enemy, so the loop leaves before reading it again. The
            // cap of 400 frames keeps an enemy that stays forever from hanging the test, and the
            // check after the loop then reports it.
            if (!ref) break;
            if (e.y > s.bottom() - 220) {
                EXPECT_TRUE(e.direction() == 90 || e.direction() == 270) << "no turning low in the view";
            }
            min_x = std::min(min_x, e.x);
            max_x = std::max(max_x, e.x);
            min_y = std::min(min_y, e.y);
            // Remembers whether the heading came within one degree of level toward the far side,
            // the middle of the half turn. A tolerance is needed because the turn goes in steps
            // and may not land on exactly 0 or 180.
            passed_far_side |= angle_between(e.direction(), r.curve == 1 ? 0 : 180) < 1;
        }
        EXPECT_FALSE(ref) << "gone in the end";
        if (r.curve == 0) {
            EXPECT_EQ(max_x, r.x);
            // The removed enemy can no longer be read, so the smallest y is the one from its last
            // surviving frame. At 3 a frame that may still lie up to 3 short of the line, hence
            // the allowance.
            EXPECT_LE(min_y, s.top() + 3) << "out through the view top";
            continue;
        }
        EXPECT_TRUE(passed_far_side);
        EXPECT_GT(min_y, s.top()) << "the U-turn stays in the view";
        if (r.curve == 1)
            EXPECT_GT(max_x, 180) << "bulges toward the right";
        else
            EXPECT_LT(min_x, 60) << "bulges toward the left";
    }
}

// The path name and the motion are given before the first frame. On activation the speed of 3 is
// handed to path_speed and the entity's own speed drops to 0, as both together would move it
// twice.
TEST(FlyingKinds, UTurnerSentOnAPathFollowsItFromActivation) {
    EnemySandbox s;
    flying_enemy& e = spawn(s, "enemy02", -32, s.top() + 200);
    e.motion_set(270, 3);
    e.path = "1";
    const Ref<> ref(&e);
    s.frame();
    EXPECT_EQ(e.damage, damage_state::active);
    // The qualified call is needed because the enemy's own string member named path hides the base
    // class method of the same name.
    ASSERT_EQ(e.Entity::path(), wave_path("1"));
    EXPECT_EQ(e.path_speed, 3);
    EXPECT_EQ(e.speed(), 0) << "the path carries the whole motion";
    double x0 = e.x, y0 = e.y;
    s.frames(20);
    ASSERT_TRUE(ref) << "not culled beside the field while it swings in";
    // 20 frames at 3 make 60 along the path. The straight distance measured here can be shorter
    // where the path bends, so 6 are allowed either way.
    EXPECT_NEAR(std::hypot(e.x - x0, e.y - y0), 60, 6) << "3 a frame along the path";
    EXPECT_GT(e.x, x0);
}

TEST(FlyingKinds, MissileSteersAfterItsShipAndBurstsAfterTwoSeconds) {
    EnemySandbox s;
    s.g().mode = 2;
    player& ship = s.make<player>(150, 7850);
    ship.hold();
    auto& m = static_cast<enemy05&>(spawn(s, "enemy05", 88, s.bottom()));
    // Starts pointing up and a little to the left while the ship is up and to the right, so it has
    // to turn to get near. Without steering it would not pass the distance check.
    m.set_direction(95);
    const Ref<> ref(&m);
    int puffs = 0;
    double nearest = 1e9;
    // Stops one frame short of two seconds, because the enemy must live through the whole loop.
    // The frame after the loop is the one that bursts it.
    for (int f = 1; f < 2 * fps; ++f) {
        s.frame();
        ASSERT_TRUE(ref) << "gone at frame " << f;
        nearest = std::min(nearest, distance_between(m.x, m.y, ship.x, ship.y));
        EXPECT_LE(m.speed(), 2 + 1e-9) << "capped at spd";
        EXPECT_EQ(m.rot, m.direction());
        EXPECT_EQ(m.image_angle, m.rot) << "its collision box turns with it";
        puffs += int(made_now(s, "ato").size());
    }
    EXPECT_LT(nearest, 12) << "closed in on the ship";
    // With one puff every 5 frames, 24 puffs span at least 23 * 5 + 1 = 116 frames, so this count
    // depends on fps and on the length of the fuse.
    EXPECT_EQ(puffs, 24) << "a puff every 5 frames";
    s.frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(s.w.count<bom>(), 1);
    EXPECT_EQ(s.g().score, 0) << "bursting scores nothing";
    EXPECT_EQ(s.combo(), 0);

    // With its ship gone it steers for the room bottom below itself.
    EnemySandbox t;
    player& lost = t.make<player>(200, 7700);
    lost.hold();
    auto& m2 = static_cast<enemy05&>(spawn(t, "enemy05", 60, t.top() + 100));
    m2.set_direction(90);
    // Removes the ship after the missile has been made, so the missile has to notice the loss on
    // its own. It points straight up at that moment, which makes the turn down to 270 a half turn.
    // The reference to the ship must not be used from here on.
    t.w.remove(lost);
    t.frames(60);
    EXPECT_LT(angle_between(m2.direction(), 270), 5);
}

TEST(FlyingKinds, LungerDropsBrakesTowardTheShipThenBolts) {
    EnemySandbox s;
    s.g().mode = 3;
    s.g().player_x = 40;
    s.g().player_y = 7950;
    flying_enemy& e = spawn(s, "enemy06", 160, s.top() + 32);
    e.motion_set(270, 3);
    s.frame();
    ASSERT_EQ(e.status, flying_enemy::active);
    s.frames(19);
    EXPECT_EQ(e.status, flying_enemy::active);
    EXPECT_EQ(e.direction(), 270);
    s.frame();  // 20th after activation
    EXPECT_EQ(e.status, enemy06::edging);
    EXPECT_LT(e.direction(), 270) << "edging toward the ship on its left";
    double last = e.speed();
    while (e.status == enemy06::edging) {
        s.frame();
        // The step just run may have started the lunge, which raises the speed again at once, so
        // falling speed is demanded only while the phase is still 2.
        if (e.status == 2) {
            EXPECT_LE(e.speed(), last + 1e-9) << "brakes";
        }
        EXPECT_GE(e.speed(), 0.5 - 1e-9);
        last = e.speed();
        // Also bounds the loop: an enemy that never left this phase would fail here instead of
        // running on.
        ASSERT_LE(e.step_move, 60);
    }
    EXPECT_EQ(e.status, enemy06::bolting);
    EXPECT_EQ(e.step_move, 60) << "the ship stayed far: the lunge starts on the 60th frame";
    const double heading = e.direction();
    s.frames(40);
    EXPECT_EQ(e.direction(), heading) << "bolts on the line it held";
    EXPECT_DOUBLE_EQ(e.speed(), e.spd);
    EXPECT_EQ(e.rot, heading);

    // A ship within 64 cuts the braking short.
    EnemySandbox t;
    flying_enemy& near = spawn(t, "enemy06", 120, t.top() + 32);
    near.motion_set(270, 3);
    t.g().player_x = 120;
    // The 21st step is where the braking would begin. By then the enemy has made 20 moves of 3 and
    // is at top + 92, with the ship at top + 132: 40 apart and so inside 64, and the lunge starts
    // at once.
    t.g().player_y = t.top() + 32 + 20 * 3 + 40;
    t.frames(21);
    EXPECT_EQ(near.status, enemy06::bolting);
    EXPECT_DOUBLE_EQ(near.speed(), 0.6) << "0.5, then the first 0.1 of the lunge";
}

// The ship's position stays fixed, so the chase is one straight line and the heading measured
// after a move still equals the heading flown. In mode 2 the chase and the shot both run at 2, and
// the break-away at 3.
TEST(FlyingKinds, InterceptorHeadsForTheShipThenBreaksAwayWithAShot) {
    for (double x : {60.0, 180.0}) {
        SCOPED_TRACE("from x " + std::to_string(x));
        EnemySandbox s;
        s.g().mode = 2;
        s.g().player_x = 120;
        s.g().player_y = 7900;
        flying_enemy& e = spawn(s, "enemy07", x, s.top() - 2);
        e.motion_set(270, 3);
        s.frame();
        EXPECT_EQ(e.status, flying_enemy::waiting);
        s.frame();
        EXPECT_EQ(e.status, enemy07::chasing);
        EXPECT_DOUBLE_EQ(e.speed(), 2);
        EXPECT_NEAR(e.direction(), heading_between(e.x, e.y, 120, 7900), 1e-6) << "straight at the ship";
        // Counts frames to stop a chase that never ends. The phase is asserted after the loop, so
        // running out of frames shows as a failure.
        int frames = 0;
        while (e.status == enemy07::chasing && frames++ < 300) s.frame();
        ASSERT_EQ(e.status, enemy07::opening);
        EXPECT_LE(distance_between(e.x, e.y, 120, 7900), 125);
        const std::vector<Entity*> shots = made_now(s, "bullet");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_DOUBLE_EQ(shots[0]->speed(), 2);
        EXPECT_EQ(e.direction(), x < 120 ? 225 : 315) << "away downward toward its own side";
        EXPECT_DOUBLE_EQ(e.speed(), 3);
        EXPECT_EQ(e.subImage, 1);
        std::vector<double> images;
        for (int f = 0; f < 8; ++f) {
            s.frame();
            images.push_back(e.subImage);
        }
        // It breaks away showing image 1, then passes straight to 3 and holds each image for two
        // frames. The phase changes to opened by the time image 6 has had its second frame.
        EXPECT_EQ(images, (std::vector<double>{3, 3, 4, 4, 5, 5, 6, 6}));
        EXPECT_EQ(e.status, enemy07::opened);
    }
}

// The interceptor and the carrier take shots their own way, in every damage state: a spark,
// their own ring on the hit channel, the shot spent, the flash and a hit point.
TEST(FlyingKinds, ArmouredKindsRingUnderShotsInEveryState) {
    struct Row {
        const char* kind;
        const char* sound;
    };
    for (const Row r : {Row{"enemy07", "snd_ring"}, Row{"enemy08", "snd_tate"}}) {
        {
            SCOPED_TRACE(r.kind);
            EnemySandbox s;
            flying_enemy& e = spawn(s, r.kind, 120, 7700);
            s.frame();
            ASSERT_EQ(e.damage, damage_state::active);
            const double hp = e.hp;
            // A sound is put on the hit channel first so there is something to cut off. Its handle
            // is copied because the hit overwrites sound_hit, and the old voice could not be asked
            // about afterwards.
            s.g().sound_hit = s.audio.play("snd_collision", 500, false);
            const SoundHandle before = s.g().sound_hit;
            shot& sh = s.make<shot>(e.x + 1, e.y + 2);
            // The shot's place is saved because the hit destroys it. The offset of 1 and 2 from
            // the enemy tells a spark made at the shot from one made at the enemy's centre.
            const double sx = sh.x, sy = sh.y;
            s.frame();
            EXPECT_FALSE(s.w.exists<shot>());
            EXPECT_EQ(e.hp, hp - 1);
            EXPECT_EQ(e.color, colors::blue);
            ASSERT_EQ(s.count("collision"), 1);
            const collision& spark = *s.w.first<collision>();
            EXPECT_EQ(spark.x, sx);
            EXPECT_EQ(spark.y, sy) << "at the shot";
            EXPECT_EQ(s.audio.state(before), SoundState::Stopped) << "the previous hit sound stops";
            EXPECT_EQ(s.audio.asset(s.g().sound_hit), r.sound);
            EXPECT_EQ(s.audio.voice(s.g().sound_hit)->priority, 500);
            s.frame();
            EXPECT_EQ(e.color, colors::white) << "the flash lasts one frame";
        }
    }
}

// Starts from combo 9 and score 300 so a combo factor would be plain to see: the kill makes the
// combo 10, yet the score rises by exactly 1000 to 1300.
TEST(FlyingKinds, BonusCarrierPaysAFlatThousandWithTheExtendSound) {
    EnemySandbox s;
    s.g().mode = 3;
    s.tracker->combo_cnt = 9;
    s.g().score = 300;
    flying_enemy& e = spawn(s, "enemy08", 120, s.top() - 1);
    e.motion_set(270, 3);
    s.frames(2);
    ASSERT_EQ(e.status, flying_enemy::active);
    EXPECT_DOUBLE_EQ(e.speed(), 1.7);
    EXPECT_EQ(e.direction(), 270);
    e.hp = 0;
    s.frame();
    EXPECT_DOUBLE_EQ(s.g().score, 1300) << "no combo factor";
    EXPECT_EQ(s.combo(), 10);
    EXPECT_EQ(s.count("word5"), 0) << "no floating number";
    EXPECT_EQ(s.audio.asset(s.g().sound_alert), "snd_1up");
    EXPECT_EQ(s.audio.voice(s.g().sound_alert)->priority, 500);
    ASSERT_EQ(s.w.count<word_message>(), 1);
    EXPECT_EQ(s.w.first<word_message>()->word, "BONUS +1000");
    EXPECT_EQ(s.w.first<word_message>()->sec, 1);
    EXPECT_EQ(s.w.count<shake>(), 1);
    EXPECT_EQ(s.w.count<bom>(), 1);
    EXPECT_EQ(s.count("coin_random"), 1);
    EXPECT_EQ(s.count("enemy08"), 0) << "vanishes";

    // Its six frames turn every 5 frames, a 31-frame cycle.
    EnemySandbox t;
    flying_enemy& c = spawn(t, "enemy08", 120, 7700);
    std::vector<double> seen;
    for (int f = 1; f <= 33; ++f) {
        t.frame();
        // Picks the first frame of each group of five, then all of 30 to 33 around the wrap. Image
        // 5 comes in at frame 26 and still shows at 31, so it lasts six frames where the others
        // last five, and 32 starts again at image 0.
        if (f % 5 == 1 || f >= 30) seen.push_back(c.subImage);
    }
    // Frames 1, 6, ... 31 and then 32, 33 (counter 1 and 2 again).
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 3, 4, 5, 5, 5, 0, 0}));
}

TEST(FlyingKinds, PincerPairMeetsOnTheCentreLineOrFliesOnAlone) {
    for (bool kill_left : {false, true}) {
        SCOPED_TRACE(kill_left ? "left one shot down" : "both fly");
        EnemySandbox s;
        s.g().mode = 2;
        flying_enemy& l = spawn(s, "enemy09l", 25, 7700);
        flying_enemy& r = spawn(s, "enemy09r", 215, 7700);
        const Ref<> lref(&l), rref(&r);
        l.status = r.status = pincer::fly_down;
        s.frames(5);
        EXPECT_EQ(l.direction(), 270);
        EXPECT_DOUBLE_EQ(l.y, 7700 + 5 * 3);
        // The phases are set by hand on both, since here nothing else tells them when to turn in.
        // With hp already 0 the left one dies in the same step, before the two can meet.
        l.status = r.status = pincer::turn_in;
        if (kill_left) l.hp = 0;
        s.frame();
        EXPECT_EQ(!lref, kill_left);
        EXPECT_EQ(r.direction(), 180);
        if (!kill_left) {
            EXPECT_EQ(l.direction(), 0);
        }
        // The ref is asked before the phase because the lone right one is removed in flight. It
        // goes from 215 to the bound at -36, 251 pixels at 3 a frame and so about 84 frames, which
        // is why more than 80 are expected.
        int f = 0;
        while (rref && r.status != pincer::met && f++ < 200) s.frame();
        if (kill_left) {
            EXPECT_FALSE(rref) << "flew out by the far side";
            EXPECT_GT(f, 80);
            continue;
        }
        ASSERT_TRUE(lref);
        EXPECT_EQ(l.status, pincer::met);
        EXPECT_EQ(r.status, pincer::met);
        s.frame();
        // Both start 95 from the centre line, which is not a whole number of 3-pixel steps. Being
        // on 120 to within 1e-9 means they are set onto the line and do not merely arrive near it.
        EXPECT_NEAR(l.x, 120, 1e-9);
        EXPECT_NEAR(r.x, 120, 1e-9);
        EXPECT_EQ(l.direction(), 270);
        EXPECT_EQ(r.direction(), 270);
    }
}

TEST(FlyingKinds, FanShooterSpraysFourDartsTowardTheFarSide) {
    struct Row {
        int mode;
        double x;
        std::vector<double> headings;
    };
    // From the left half and from the centre line itself the darts go right. From the right half
    // they are mirrored by 180 - h: 60 becomes 120, 20 becomes 160, 340 becomes 200 and 300
    // becomes 240. The darts are compared in the order the world lists them.
    const Row rows[] = {
        {1, 40, {20, 60, 340, 300}},
        {2, 120, {20, 60, 340, 300}},
        {3, 200, {120, 160, 200, 240}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("mode " + std::to_string(r.mode) + " x " + std::to_string(r.x));
        EnemySandbox s;
        s.g().mode = r.mode;
        auto& e = static_cast<enemy10&>(spawn(s, "enemy10", r.x, s.top() + 10));
        e.motion_set(270, 2);
        const int sb = e.step_bullet;
        std::vector<int> volleys;
        // One round takes step_bullet + 30 frames, with the volley 10 after the wind-up starts. In
        // mode 1 that is 50 + 10 = 60 and then 60 + 80 = 140, and the loop ends at 165, before a
        // third volley is due.
        for (int f = 1; f <= 2 * (sb + 30) + 5; ++f) {
            s.frame();
            e.y = s.top() + 10;  // held high so it keeps firing
            if (f == sb) {
            EXPECT_EQ(e.subImage, 1) << "winds up";
        }
            if (f == sb + 20) {
            EXPECT_EQ(e.subImage, 0);
        }
            const std::vector<Entity*> darts = made_now(s, "bullet2");
            if (darts.empty()) continue;
            volleys.push_back(f);
            ASSERT_EQ(darts.size(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_DOUBLE_EQ(darts[i]->speed(), e.spd);
                EXPECT_NEAR(darts[i]->direction(), r.headings[i], 1e-9);
            }
        }
        EXPECT_EQ(volleys, (std::vector<int>{sb + 10, 2 * sb + 40}));
    }
    // No volley at all while the ship is within 100.
    EnemySandbox s;
    flying_enemy& e = spawn(s, "enemy10", 120, s.top() + 10);
    e.set_speed(0);
    s.g().player_x = 120;
    // Exactly 100 still counts as within range. The slowest mode would fire first on frame 60, so
    // 200 frames give it several chances to break the rule.
    s.g().player_y = e.y + 100;
    s.frames(200);
    EXPECT_EQ(s.w.count<bullet2>(), 0);
}

TEST(FlyingKinds, ConvergerSlantsToTheCentreLineAndItsWreckStopsAndFires) {
    struct Row {
        double x;
        int position;
        double heading;
    };
    for (const Row r : {Row{40, 1, 315}, Row{200, 2, 225}, Row{120, 0, 270}}) {
        SCOPED_TRACE("from x " + std::to_string(r.x));
        EnemySandbox s;
        s.g().mode = 3;
        auto& e = static_cast<enemy11&>(spawn(s, "enemy11", r.x, s.top() - 0.5));
        s.frame();
        s.frame();
        ASSERT_EQ(e.damage, damage_state::active);
        EXPECT_EQ(e.position, r.position);
        if (r.position != 0) {
            EXPECT_DOUBLE_EQ(e.speed(), 3);
            EXPECT_NEAR(e.direction(), r.heading, 1e-9);
        }
        int f = 0;
        while (e.status == flying_enemy::active && f++ < 200) s.frame();
        // It covers up to 3 pixels a frame, so it may pass the line by part of a step before the
        // phase changes. The heading and the speed change one frame later, which is why another
        // step precedes those checks.
        EXPECT_NEAR(e.x, 120, 3) << "on the centre line";
        s.frame();
        EXPECT_EQ(e.direction(), 270);
        EXPECT_DOUBLE_EQ(e.speed(), 1);
    }
    EnemySandbox s;
    s.g().mode = 3;
    // Placed just above the room bottom and left of the centre line, so it is killed while still
    // slanting. The two darts must come out in the step of the death, as made_now sees nothing
    // older.
    flying_enemy& e = spawn(s, "enemy11", 100, s.bottom() - 10);
    s.frame();
    e.hp = 0;
    s.frame();
    EXPECT_EQ(e.damage, damage_state::wreck);
    EXPECT_EQ(e.speed(), 0);
    EXPECT_FALSE(e.ins_s->visible) << "its shadow is hidden";
    const std::vector<Entity*> darts = made_now(s, "bullet2_2");
    ASSERT_EQ(darts.size(), 2u);
    EXPECT_NEAR(darts[0]->direction(), 225, 1e-9);
    EXPECT_NEAR(darts[1]->direction(), 315, 1e-9);
    EXPECT_DOUBLE_EQ(darts[0]->speed(), 3);
    const double x = e.x, y = e.y;
    s.frames(100);
    EXPECT_EQ(e.x, x);
    EXPECT_EQ(e.y, y) << "the wreck stays where it stopped";
}

TEST(FlyingKinds, HatchFightersRiseThenSlantAwayToTheirSide) {
    for (const char* kind : {"enemy11l", "enemy11r"}) {
        SCOPED_TRACE(kind);
        EnemySandbox s;
        s.g().scroll_speed = 1.5;
        flying_enemy& e = spawn(s, kind, 120, 7800);
        e.motion_set(90, 2);
        s.frames(29);
        EXPECT_EQ(e.status, flying_enemy::active);
        EXPECT_DOUBLE_EQ(e.vspeed(), -2);
        // Taken just before the 30th frame so that the comparison below measures the spin of that
        // single frame.
        const double rot = e.rot;
        s.frame();
        EXPECT_EQ(e.status, hatch_fighter::away);
        // The eighth character of the name tells the sides apart: l goes left at -2, r goes right
        // at 2. The vertical speed is the scroll speed, 1.5, and no longer the climb of 2.
        EXPECT_DOUBLE_EQ(e.hspeed(), kind[7] == 'l' ? -2 : 2);
        EXPECT_DOUBLE_EQ(e.vspeed(), 1.5);
        EXPECT_EQ(e.rot, rot + 1) << "spinning";
        // Its wreck drifts on until a bound removes it.
        e.hp = 0;
        const Ref<> ref(&e);
        s.frame();
        EXPECT_EQ(e.damage, damage_state::wreck);
        // From x 120 to either side bound is 156 pixels, 78 frames at 2 a frame, so 90 are enough
        // if the wreck keeps its sideways speed.
        s.frames(90);
        EXPECT_FALSE(ref) << "culled beside the field";
    }
}

}  // namespace
}  // namespace sw::game
