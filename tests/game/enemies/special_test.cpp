// The special enemy kinds: the armoured block, the twin eyes, the snake segment, the rock, the
// four-piece enemy and the grazing scenery.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemy_sandbox.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/special.hpp"
#include "game/frame/companions.hpp"
#include "game/hud/messages.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"

namespace sw::game {
namespace {

// Steps until `done` holds (checked after each frame); false if it never did.
bool run_until(EnemySandbox& s, const std::function<bool()>& done, int limit = 2000) {
    // The frame runs before the check, so a condition that holds at the start still costs one
    // frame. The limit turns a condition that never comes true into a failed result instead of an
    // endless loop.
    for (int i = 0; i < limit; ++i) {
        s.frame();
        if (done()) return true;
    }
    return false;
}

// Compares birth frames with the current one, so it must be called right after the step that
// should have made the entity; one frame later the answer is zero again.
int made_this_frame(EnemySandbox& s, const char* kind) {
    int n = 0;
    s.w.each(Selector{s.w.kinds().find(kind), group_none}, [&](Entity& e) { n += e.born_frame() == s.w.frame(); });
    return n;
}

// Looks through the messages alive at this moment, so it has to be asked while the bonus text is
// still on the screen.
bool bonus_shown(EnemySandbox& s) {
    bool shown = false;
    s.w.each<word_message>([&](word_message& m) { shown |= m.word == "BONUS +1000"; });
    return shown;
}

// --- Sizing and groups --------------------------------------------------------------------------

TEST(SpecialKinds, SizedPerDifficultyAndGroupedAsTheGameSays) {
    struct Case {
        const char* kind;
        int locks[3];
        // Just the eye uses this: on mode 1 it has 2 locks but its lock count begins at 4, with
        // lockflg still 0.
        int extra_locks;  // lock starts at locks + this
    };
    const Case cases[] = {
        {"enemyblock", {2, 3, 3}, 0}, {"eye", {2, 3, 3}, 2},     {"hebi", {1, 2, 2}, 0},
        {"iwa", {1, 2, 2}, 0},        {"razaro1", {3, 4, 5}, 0}, {"razaro2", {3, 4, 5}, 0},
        {"razaro3", {3, 4, 5}, 0},    {"razaro4", {3, 4, 5}, 0},
    };
    for (int mode = 1; mode <= 3; ++mode)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " on mode " + std::to_string(mode));
            EnemySandbox s;
            s.g().mode = mode;
            Entity& e = s.w.create(s.w.kinds().find(c.kind), 120, 7700);
            const auto* m = dynamic_cast<enemy*>(&e);
            ASSERT_NE(m, nullptr);
            const int locks = c.locks[mode - 1];
            EXPECT_EQ(m->locks, locks);
            EXPECT_EQ(m->lock, locks + c.extra_locks);
            EXPECT_EQ(m->hp, 5 * locks);
            EXPECT_EQ(m->hps, 5 * locks);
            EXPECT_EQ(m->lockflg, 0);
            EXPECT_TRUE(s.w.in_group(e, group_enemy));
            EXPECT_TRUE(e.ins_s) << "casts a shadow";
        }
    EnemySandbox s;
    for (const char* kind : {"target", "ushi", "eyeMgr", "razaroMgr"}) {
        Entity& e = s.w.create(s.w.kinds().find(kind), 120, 7700);
        EXPECT_FALSE(s.w.in_group(e, group_enemy)) << kind;
    }
    // spd is read without running a frame, so the block has to take its bullet speed from the mode
    // at the moment it is created.
    const double bullet_speed[3] = {2.5, 3, 3.5};
    for (int mode = 1; mode <= 3; ++mode) {
        s.g().mode = mode;
        EXPECT_EQ(s.make<enemyblock>(0, 0).spd, bullet_speed[mode - 1]) << "on mode " << mode;
    }
}

// --- enemyblock ---------------------------------------------------------------------------------

TEST(EnemyBlock, RidesTheScrollThenOnlyLasersBringItDown) {
    EnemySandbox s;
    s.g().mode = 2;
    s.g().scroll_speed = 2;
    enemyblock& b = s.make<enemyblock>(120, s.top() - 10);
    b.motion_set(270, 3);  // as its manager sends it
    s.frames(3);
    EXPECT_EQ(b.damage, damage_state::inactive) << "waiting";
    // The heading and speed of 3 set above have no effect on the waiting block: it moves by the
    // scroll speed of 2 alone, and on waking its speed is 0.5.
    EXPECT_DOUBLE_EQ(b.y - b.yprevious, 2) << "riding the scroll";
    ASSERT_TRUE(run_until(s, [&] { return b.status > enemyblock::waiting; }));
    EXPECT_EQ(b.damage, damage_state::armoured);
    EXPECT_DOUBLE_EQ(b.speed(), 0.5);
    EXPECT_DOUBLE_EQ(b.direction(), 270);

    b.y = s.top() + 150;  // below the line where shots vanish
    shot& sh = s.make<shot>(b.x, b.y + 4);
    s.frame();
    ASSERT_TRUE(s.w.exists<shot>()) << "the shot flies through";
    // Confirms that shot and block really touch. Without this, a shot that simply missed would
    // also leave the hit points at 15.
    EXPECT_TRUE(s.w.overlaps(sh, b));
    EXPECT_EQ(b.hp, 15);
    // With the shot gone, the loss of hit points that follows can come from the lasers alone.
    s.w.remove(sh);

    for (int i = 0; i < 3; ++i) {
        laser_arrives(s, b);
        s.frame();
    }
    EXPECT_LE(b.hp, 0);
    // The hit points are already used up, but the block needs another step to turn into a wreck
    // and pay out.
    s.frame();
    EXPECT_EQ(b.damage, damage_state::wreck);
    EXPECT_EQ(b.status, enemyblock::wreck);
    EXPECT_EQ(b.subImage, 2) << "the broken block";
    EXPECT_EQ(s.combo(), 1);
    EXPECT_GT(s.g().score, 0);
    s.frame();
    EXPECT_DOUBLE_EQ(b.y - b.yprevious, 2) << "the wreck rides the scroll";
}

// Separates the hatch from the shot: the hatch opens in all four cases, while a bullet follows in
// two of them.
TEST(EnemyBlock, FiresFromTheOpenHatchExceptOnEasyOrLowInTheView) {
    struct Case {
        int mode;
        double y_from_bottom;
        bool fires;
        double speed;
    };
    const Case cases[] = {
        {1, 380, false, 0},   // EASY: never
        {2, 380, true, 3},    // NORMAL
        {3, 380, true, 3.5},  // HARD
        {2, 95, false, 0},    // too low in the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(int(c.y_from_bottom)) + " above the bottom");
        EnemySandbox s;
        s.g().mode = c.mode;
        s.g().player_x = 60;
        s.g().player_y = s.bottom();
        enemyblock& b = s.make<enemyblock>(120, s.bottom() - c.y_from_bottom);
        bool opened = false;
        // Stops at the first bullet, so that its start and heading are read in the frame it was
        // made. The cases without a shot run the full 100 frames.
        for (int f = 0; f < 100 && !s.w.exists<bullet4>(); ++f) {
            s.frame();
            opened |= b.subImage == 1;
        }
        EXPECT_TRUE(opened) << "the hatch opens either way";
        const bullet4* shot = s.w.first<bullet4>();
        ASSERT_EQ(shot != nullptr, c.fires);
        // The assertion above has already matched the missing bullet with a case that expects
        // none, so there is nothing more to measure.
        if (!shot) continue;
        EXPECT_EQ(shot->xstart, b.xprevious);
        EXPECT_DOUBLE_EQ(shot->speed(), c.speed);
        // The heading is worked out from where the bullet started, not from where it is now, to
        // the ship at x 60 on the bottom line.
        EXPECT_NEAR(shot->direction(), heading_between(shot->xstart, shot->ystart, 60, s.bottom()), 1e-9);
    }
}

// --- eyeMgr and eye -----------------------------------------------------------------------------

struct EyePair {
    // The fields are Ref handles because the entities vanish during the tests; a Ref then tests
    // false, which is how the tests see that a manager or an eye is gone.
    Ref<eyeMgr> mgr;
    Ref<eye> left, right;
};

// A manager from the view top until its eyes have stopped on their marks.
EyePair eyes_on_their_marks(EnemySandbox& s) {
    EyePair p;
    eyeMgr& m = s.make<eyeMgr>(120, s.top());
    p.mgr = &m;
    // The eyes are made some frames after the manager, so ins1 and ins2 are copied once it reports
    // both in place, not before.
    run_until(s, [&] { return p.mgr->status == eyeMgr::eyes_armed; });
    p.left = p.mgr->ins1;
    p.right = p.mgr->ins2;
    return p;
}

TEST(EyePair, MarkersThenBothEyesSlideInAndStopTogether) {
    EnemySandbox s;
    const Ref<eyeMgr> m(&s.make<eyeMgr>(120, s.top()));
    s.frame();
    ASSERT_EQ(s.count("target"), 2) << "markers on the first frame in view";
    std::vector<std::pair<double, double>> marks;
    s.w.each<target_marker>([&](target_marker& t) { marks.emplace_back(t.x, t.y); });
    // The markers stand 12 pixels in from either side of the 240 wide field, on the same height,
    // with the left one made first.
    EXPECT_EQ(marks[0], std::make_pair(12.0, s.bottom() - 280));
    EXPECT_EQ(marks[1], std::make_pair(228.0, s.bottom() - 280));
    // The first frame plus these 28 makes 29 without eyes; they appear in the next one.
    s.frames(28);
    EXPECT_FALSE(s.w.exists<eye>());
    s.frame();
    ASSERT_EQ(s.w.count<eye>(), 2) << "on its 30th frame";
    const Ref<eye> l = m->ins1, r = m->ins2;
    // Both eyes start 48 pixels outside the field, at -48 and 240 + 48, and slide 120 pixels
    // inward to 72 and 168.
    EXPECT_EQ(l->xstart, -48);
    EXPECT_EQ(r->xstart, 288);
    EXPECT_EQ(l->damage, damage_state::inactive);
    // Waits for either eye rather than for both. When the first one arms, the two checks below can
    // hold only if the other armed in the same frame.
    ASSERT_TRUE(run_until(s, [&] { return l->status == eye::armed || r->status == eye::armed; }));
    EXPECT_EQ(l->status, eye::armed);
    EXPECT_EQ(r->status, eye::armed);
    EXPECT_EQ(l->x, 72);
    EXPECT_EQ(r->x, 168);
    EXPECT_EQ(l->damage, damage_state::active);
    EXPECT_EQ(r->speed(), 0);
    const double rot = l->rot;
    s.frame();
    EXPECT_EQ(l->rot, rot + 1) << "it keeps spinning";
}

// The gap is the number of frames between the two deaths. Nine still earns the bonus and ten does
// not, which pins the limit from both sides.
TEST(EyePair, BonusOnlyWhenTheSecondFallsWithinTenFramesOfTheFirst) {
    struct Case {
        int gap;
        bool bonus;
    };
    for (const Case c : {Case{0, true}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE("second eye " + std::to_string(c.gap) + " frames later");
        EnemySandbox s;
        EyePair p = eyes_on_their_marks(s);
        p.left->hp = 0;
        // A gap of 0 runs no frame at all, so both eyes reach zero hit points before the same
        // step.
        s.frames(c.gap);
        p.right->hp = 0;
        s.frames(5);
        // EASY eyes are worth 10: 10 x 11 and 10 x 12 with the combo they raise.
        EXPECT_DOUBLE_EQ(s.g().score, 110 + 120 + (c.bonus ? 1000 : 0));
        // Both kills raise the combo whether or not the bonus is paid, and the manager is gone in
        // each case.
        EXPECT_EQ(s.combo(), 2);
        EXPECT_EQ(s.audio.count("snd_1up"), c.bonus ? 1 : 0);
        EXPECT_EQ(bonus_shown(s), c.bonus);
        EXPECT_FALSE(p.mgr);
        EXPECT_EQ(p.left->color, colors::black);
        EXPECT_GT(p.left->y, p.left->yprevious) << "the wrecks fall";
        if (c.bonus) { EXPECT_EQ(s.audio.voice(s.g().sound_alert)->priority, 500); }
    }
}

TEST(EyePair, UntouchedEyesFallAwayThreeSecondsAfterTheyStopped) {
    EnemySandbox s;
    EyePair p = eyes_on_their_marks(s);
    // Stops ten frames short of three seconds, when nothing may have changed yet; the ten that
    // follow take it to the full time.
    s.frames(3 * fps - 10);
    EXPECT_TRUE(p.mgr);
    EXPECT_EQ(p.left->status, eye::armed);
    EXPECT_EQ(p.right->speed(), 0);
    s.frames(10);
    EXPECT_FALSE(p.mgr);
    EXPECT_EQ(p.left->status, eye::sent_away);
    EXPECT_EQ(p.right->status, eye::sent_away);
    s.frame();
    EXPECT_DOUBLE_EQ(p.left->y - p.left->yprevious, 3);
    EXPECT_EQ(p.left->damage, damage_state::active) << "still hittable as it falls";
    // At 3 pixels a frame, 200 frames allow for a fall of 600.
    EXPECT_TRUE(run_until(s, [&] { return !p.left && !p.right; }, 200)) << "culled below the view";
}

// --- hebi ---------------------------------------------------------------------------------------

TEST(Snake, EachPathEntersFromItsSideFacingAlongItAndLeavesByTheOther) {
    struct Case {
        int path;
        double x;
        double heading;  // along the first sweep
        bool leaves_right;
    };
    for (const Case c : {Case{5, -48, 0, true}, Case{6, 288, 180, false}}) {
        SCOPED_TRACE("path " + std::to_string(c.path));
        EnemySandbox s;
        hebi& h = s.make<hebi>(c.x, s.top() + 96);
        // Set before the first frame, so that the segment follows the chosen path from its very
        // first step.
        h.path = c.path;
        const Ref<hebi> ref(&h);
        s.frames(5);
        EXPECT_EQ(h.damage, damage_state::active);
        EXPECT_DOUBLE_EQ(h.rot, heading_between(h.xprevious, h.yprevious, h.x, h.y)) << "faces its last move";
        // Measures the difference between two angles across the jump from 360 to 0. With rot 357
        // and heading 0, 537 wraps to 177, and minus 180 that is -3, so 3 degrees off and not 357.
        EXPECT_NEAR(std::abs(Entity::wrap_degrees(h.rot - c.heading + 180) - 180), 0, 5);
        double last_x = h.x, top_y = h.y;
        while (ref && s.w.frame() < 2000) {
            // Position is noted before each step because the segment may be destroyed in it; after
            // the loop h must not be read any more, and last_x holds its final known place.
            last_x = h.x;
            top_y = std::min(top_y, h.y);
            s.frame();
        }
        ASSERT_FALSE(ref);
        // Smaller y is higher up, so top_y is the highest point the path reached.
        EXPECT_GT(top_y, s.top()) << "never up to the top bound";
        if (c.leaves_right) {
            EXPECT_GT(last_x, World::field_width + 40);
        } else {
            EXPECT_LT(last_x, -40);
        }
    }
}

TEST(Snake, AKilledSegmentRidesOnGreyAndUnlockableUntilStoppedAndBurst) {
    EnemySandbox s;
    hebi& h = s.make<hebi>(-48, s.top() + 96);
    const Ref<hebi> ref(&h);
    s.frames(30);
    h.hp = 0;
    s.frame();
    EXPECT_EQ(h.status, hebi::killed);
    EXPECT_EQ(h.damage, damage_state::wreck);
    EXPECT_EQ(h.color, colors::grey);
    // The segment is worth 5 and the first kill multiplies it by 11, which gives 55.
    EXPECT_DOUBLE_EQ(s.g().score, 5 * 11);
    h.lock = h.locks;  // as a launched volley gives locks back
    s.frames(10);
    // A killed segment has to clear its lock count again by itself; otherwise the locks just
    // handed back would let it be targeted while it rides on.
    EXPECT_EQ(h.lock, 0);
    EXPECT_EQ(h.color, colors::grey);
    EXPECT_GT(h.x, h.xprevious) << "still on its path";

    h.status = hebi::stopped;
    // One frame lets the new status take hold before the resting position is recorded. From then
    // on x and y may not change at all.
    s.frame();
    const double x = h.x, y = h.y;
    s.frames(5);
    EXPECT_EQ(h.x, x);
    EXPECT_EQ(h.y, y);

    h.status = hebi::burst;
    s.frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(made_this_frame(s, "bom"), 1);
    EXPECT_EQ(made_this_frame(s, "shake"), 1);
    ASSERT_EQ(made_this_frame(s, "coin"), 1);
    // Compared with the saved x and y, since the segment itself was destroyed in this frame.
    const Entity* coin = s.w.first(Selector{s.w.kinds().find("coin"), group_none});
    EXPECT_EQ(coin->xstart, x);
    EXPECT_EQ(coin->ystart, y);
}

// --- iwa ----------------------------------------------------------------------------------------

TEST(Rock, LeansTowardTheCentreLineOnceInsideTheField) {
    struct Case {
        double x;
        int lo, hi;  // heading range; 0, 0: stays waiting
    };
    // Heading 270 is straight down, larger angles lean right and smaller ones left. The split is
    // at 120: x 119 leans right, 120 leans left. The edges 0 and 240 do not count as inside, so a
    // rock there goes on waiting.
    const Case cases[] = {{20, 270, 280}, {119, 270, 280}, {120, 260, 270}, {220, 260, 270}, {0, 0, 0}, {240, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(int(c.x)));
        EnemySandbox s;
        // The heading is only known as a range, so eight rocks are tried at each place instead of
        // one.
        for (int k = 0; k < 8; ++k) {
            iwa& r = s.make<iwa>(c.x, s.top() + 10);
            s.frame();
            if (c.lo == 0) {
                EXPECT_EQ(r.status, iwa::above);
                EXPECT_EQ(r.damage, damage_state::inactive);
                EXPECT_DOUBLE_EQ(r.speed(), 3);
                continue;
            }
            EXPECT_EQ(r.damage, damage_state::active);
            EXPECT_DOUBLE_EQ(r.speed(), 2.5);
            EXPECT_GE(r.direction(), c.lo);
            EXPECT_LE(r.direction(), c.hi);
            EXPECT_EQ(r.direction(), std::round(r.direction()));
        }
    }
}

TEST(Rock, BouncesOffTheSidesAndVanishesWhenKilled) {
    struct Case {
        double x, dir, after;
    };
    // Slanted headings are mirrored: 180 - 280 is -100, which is 260. Level ones are not, as 0
    // turns to 225 and 180 to 315, so the rock always comes back heading downward. The start is
    // within one step of the edge: at speed 2.5, heading 280 moves x by about 0.43, from 239.8 to
    // past 240.
    const Case cases[] = {{239.8, 280, 260}, {239, 0, 225}, {1, 180, 315}, {0.3, 260, 280}};
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(int(c.dir)) + " at x " + std::to_string(int(c.x)));
        EnemySandbox s;
        iwa& r = s.make<iwa>(120, s.top() + 10);
        // This frame takes the rock out of its waiting state; only after it are the position and
        // heading replaced.
        s.frame();
        r.x = c.x;
        r.set_direction(c.dir);
        s.frames(2);  // out past the edge, then turned back
        EXPECT_DOUBLE_EQ(r.direction(), c.after);
    }
    EnemySandbox s;
    iwa& r = s.make<iwa>(100, s.top() + 50);
    s.frames(3);
    r.hp = 0;
    s.frame();
    EXPECT_FALSE(s.w.exists<iwa>());
    EXPECT_EQ(s.w.count<shake>(), 1);
    ASSERT_EQ(s.w.count<bom>(), 1);
    // The explosion is tied to no entity, which matters because the rock it came from no longer
    // exists.
    EXPECT_FALSE(s.w.first<bom>()->ins_id) << "left where the rock was";
    EXPECT_DOUBLE_EQ(s.g().score, 5 * 11);
}

// --- razaroMgr and its pieces -------------------------------------------------------------------

struct FourPiece {
    Ref<razaroMgr> mgr;
    Ref<razaro_piece> p[4];
};

// Runs the one frame in which the manager makes its pieces, then copies the handles. Callers
// therefore start with one frame already spent, which the timing test further down counts on.
FourPiece four_piece(EnemySandbox& s) {
    FourPiece f;
    f.mgr = &s.make<razaroMgr>(100, s.bottom() - 200);
    s.frame();
    f.p[0] = f.mgr->ins1;
    f.p[1] = f.mgr->ins2;
    f.p[2] = f.mgr->ins3;
    f.p[3] = f.mgr->ins4;
    return f;
}

TEST(FourPiece, ClosesInFromTheCornersAndSpraysOnlyOnceRazaro1IsInPlace) {
    EnemySandbox s;
    FourPiece f = four_piece(s);
    // Created at x 100 but moved to 120: the manager centres itself across the field and keeps
    // only the height it was given.
    EXPECT_EQ(f.mgr->x, 120);
    EXPECT_EQ(s.count("target"), 4);
    // The x values are absolute and the y values relative to the bottom. The rows lie 100 above
    // and 100 below the meeting height of bottom - 200, and the sides are not quite alike: 168
    // pixels to travel from the left, 166 from the right.
    const double starts[4][2] = {{-48, -300}, {286, -300}, {-48, -100}, {286, -100}};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(f.p[k]) << "piece " << k + 1;
        EXPECT_EQ(f.p[k]->xstart, starts[k][0]);
        EXPECT_EQ(f.p[k]->ystart, s.bottom() + starts[k][1]);
    }
    EXPECT_EQ(f.mgr->hps, 4 * 15);
    s.frame();
    // The pieces begin outside the field, so a step must not remove them for being out there.
    for (int k = 0; k < 4; ++k) { EXPECT_TRUE(f.p[k]) << "piece " << k + 1 << " survives its side bound"; }

    // The other three die on the way; the spray waits for razaro1 all the same.
    for (int k = 1; k < 4; ++k) f.p[k]->hp = 0;
    s.frame();
    EXPECT_EQ(f.p[3]->color, colors::dark_grey);
    EXPECT_EQ(f.p[3]->status, razaro_piece::across) << "a dead piece goes on to its place";
    ASSERT_TRUE(run_until(s, [&] { return s.w.exists<bullet4>(); }));
    EXPECT_EQ(f.p[0]->status, razaro_piece::in_place);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(f.p[k]->x, 120, 1e-9);
        EXPECT_NEAR(f.p[k]->y, s.bottom() - 200, 1e-9);
    }
    // The manager's hit points are a sum over its pieces: three are at zero, so just the 15 of
    // razaro1 remain out of 60.
    EXPECT_EQ(f.mgr->hp, 15) << "the sum of what is left";
    std::vector<double> headings;
    std::vector<uint64_t> frames;
    // Looks at the bullets before stepping, because the first one was born in the frame where
    // run_until stopped; stepping first would lose it. The birth check records each bullet once.
    for (int i = 0; i < 30; ++i) {
        s.w.each<bullet4>([&](bullet4& b) {
            if (b.born_frame() != s.w.frame()) return;
            headings.push_back(b.direction());
            frames.push_back(s.w.frame());
            EXPECT_EQ(b.xstart, 120);
            EXPECT_DOUBLE_EQ(b.speed(), 2);
            EXPECT_EQ(b.rot, b.direction());
        });
        s.frame();
    }
    ASSERT_GE(headings.size(), 3u);
    // The spray turns by 30 degrees per shot and fires every five frames, starting at 30.
    EXPECT_NEAR(headings[0], 30, 1e-9);
    EXPECT_NEAR(headings[1], 60, 1e-9);
    EXPECT_EQ(frames[1] - frames[0], 5u);
}

TEST(FourPiece, SummedHitPointsAtZeroPayTheBonusOnce) {
    EnemySandbox s;
    FourPiece f = four_piece(s);
    s.frames(50);
    // With three pieces at zero the sum is still 15, so the manager must live on; zeroing the last
    // one is what ends it.
    for (int k = 0; k < 3; ++k) f.p[k]->hp = 0;
    s.frame();
    EXPECT_TRUE(f.mgr);
    const double before = s.g().score;
    f.p[3]->hp = 0;
    s.frame();
    EXPECT_EQ(f.mgr->damage, damage_state::wreck);
    EXPECT_EQ(f.mgr->status, razaroMgr::defeated);
    for (int k = 0; k < 4; ++k) { EXPECT_FALSE(f.p[k]); }
    // A lower bound, since the last piece's own kill may add points on top of the 1000.
    EXPECT_GE(s.g().score, before + 1000);
    EXPECT_EQ(s.audio.count("snd_1up"), 1);
    EXPECT_TRUE(bonus_shown(s));
    EXPECT_EQ(s.w.count<shake>(), 1);
    EXPECT_EQ(s.w.count<bomMgr>(), 1);
    EXPECT_EQ(s.count("coin_random"), 1);
    // The defeated manager stays for one more frame before it goes. Comparing the score across
    // that frame shows that the bonus is not paid twice.
    const double paid = s.g().score;
    s.frame();
    EXPECT_FALSE(f.mgr);
    EXPECT_EQ(s.g().score, paid);
}

TEST(FourPiece, GivesUpAfter700FramesWithOneExplosionAndNoBonus) {
    EnemySandbox s;
    FourPiece f = four_piece(s);  // its first frame with the pieces
    // The helper has used one frame, so this makes 699 with everything still alive; the next is
    // the 700th, in which the manager and its pieces go together.
    s.frames(698);
    ASSERT_TRUE(f.mgr);
    EXPECT_TRUE(f.p[0]);
    s.frame();
    EXPECT_FALSE(f.mgr);
    for (int k = 0; k < 4; ++k) { EXPECT_FALSE(f.p[k]); }
    EXPECT_EQ(made_this_frame(s, "bom"), 1);
    EXPECT_EQ(s.audio.count("snd_1up"), 0);
    EXPECT_EQ(s.g().score, 0);
}

// --- ushi ---------------------------------------------------------------------------------------

TEST(Scenery, GrazesOnTheScrollingGroundUntilTheBottom) {
    EnemySandbox s;
    ushi& u = s.make<ushi>(120, s.bottom() - 130);
    const Ref<ushi> ref(&u);
    ASSERT_TRUE(u.ins_s);
    EXPECT_TRUE(s.w.kind_name(*u.ins_s.get()) == "shadow2");
    // The picture holds for 59 frames and changes on the 60th, counted from creation.
    s.frames(59);
    EXPECT_EQ(u.subImage, 0);
    s.frame();
    EXPECT_EQ(u.subImage, 1);
    EXPECT_DOUBLE_EQ(u.y - u.yprevious, s.g().scroll_speed);
    double last_y = 0;
    // last_y is updated only while the animal exists, so it ends as the position from the last
    // frame before removal.
    EXPECT_TRUE(run_until(s, [&] {
        if (ref) last_y = ref->y;
        return !ref;
    }, 80));
    // The removal itself cannot be observed, so the test adds one more scroll step to the last
    // seen position and expects that to reach the bottom.
    EXPECT_GE(last_y + s.g().scroll_speed, s.bottom()) << "gone on reaching the bottom";
    // The shadow is given one further frame to follow its owner.
    s.frame();
    EXPECT_FALSE(s.w.exists<shadow2>());
}

}  // namespace
}  // namespace sw::game
