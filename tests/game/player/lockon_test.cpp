// The lock-on sight, its markers and the homing lasers; target() and rot2().
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/enemy_sandbox.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {
namespace {

// A sight with no ship under it: the test places it, and the lasers leave from (x1, y1).
struct SightFixture : EnemySandbox {
    // The sandbox base is built before this member, so w is ready when the sight is created here.
    // The constructor body then aims it, which fills in the launch point as well.
    lockon& sight = w.create<lockon>(120, 7800);
    SightFixture() { aim(120, 7800); }
    // Moves the sight and the launch point together, keeping the launch point 80 px below: aim(60,
    // 7700) makes the lasers leave from around (60, 7780). Tests that move the sight go through
    // here so the two never drift apart.
    void aim(double x, double y) {
        sight.x = x;
        sight.y = y;
        sight.x1 = x;
        sight.y1 = y + 80;
    }
    // Every laser launched so far, in launch order, as it left.
    struct Launch {
        // The Ref turns false once the laser is gone. The other fields are copied at launch, so
        // they can still be compared after the laser has flown on or ended.
        Ref<hlaser> laser;
        int lock_cnt, position;
        double x, y;
        Ref<> target;
    };
    std::vector<Launch> lasers;
    // Runs one frame, then records the lasers born in it. Use this instead of frame() wherever a
    // launch may happen: a laser born during a plain frame() no longer matches the frame number
    // later and is missing from the list.
    void frame_watching() {
        frame();
        w.each<hlaser>([&](hlaser& l) {
            // Comparing the birth frame with the current one records a laser once, although it is
            // visited again on each later frame of its flight.
            if (l.born_frame() == w.frame()) lasers.push_back({&l, l.lock_cnt, l.position, l.xstart, l.ystart, l.ins_id});
        });
    }
    void frames_watching(int n) {
        for (int i = 0; i < n; ++i) frame_watching();
    }
    int launched() const { return int(lasers.size()); }
};

TEST(Sight, SweepOverSevenLocksFiveAndLaunchesOnTheFifth) {
    SightFixture f;
    // The laser level sets how many locks fill the sight, so the fifth lock is the last one here
    // and two of the seven enemies stay free.
    f.g().laser_level = 5;
    std::vector<enemy*> row;
    // The enemies stand at x = 30, 60, ... 210, so a sight moving right meets them in index order
    // and the lock order is known.
    for (int i = 0; i < 7; ++i) row.push_back(&f.make<enemy>(30 + 30 * i, 7800));
    f.aim(0, 7800);
    f.hold(vk::space);
    int frames = 0;
    // The sight moves 5 px a frame from x = 0. The limit of 100 frames lets the test fail at the
    // assertion below instead of looping forever when locks stop coming.
    while (f.g().lock_cnt < 5 && frames < 100) {
        f.aim(f.sight.x + 5, 7800);
        f.frame_watching();
        ++frames;
        // The status is checked only while there is room for more, because the frame that places
        // the fifth lock also switches the sight to launching.
        if (f.g().lock_cnt < 5) { EXPECT_EQ(f.sight.status, lockon::locking); }
    }
    ASSERT_EQ(f.g().lock_cnt, 5);
    EXPECT_EQ(f.sight.status, lockon::launching) << "a full sight launches at once";
    // An enemy's lock field counts the locks it can still take. It starts at 1 here, so 0 means
    // taken, and the last two enemies still have theirs.
    for (int i = 0; i < 5; ++i) { EXPECT_EQ(row[size_t(i)]->lock, 0); }
    for (int i = 5; i < 7; ++i) {
        EXPECT_EQ(row[size_t(i)]->lock, 1);
        EXPECT_EQ(row[size_t(i)]->lockflg, 0);
    }
    EXPECT_EQ(f.w.count<class lock>(), 5);
    EXPECT_EQ(f.audio.count("snd_select"), 5);

    // One laser every 3 frames, the first on the third frame of launching.
    f.frames_watching(2);
    EXPECT_EQ(f.launched(), 0);
    f.frame_watching();
    EXPECT_EQ(f.launched(), 1);
    // Twelve more frames hold four more turns of 3 frames, which makes 1 + 4 = 5 lasers.
    f.frames_watching(12);
    ASSERT_EQ(f.launched(), 5);
    for (int k = 0; k < 5; ++k) {
        // A laser's lock_cnt is its place in the volley, counted from 1, while the row is indexed
        // from 0.
        EXPECT_EQ(f.lasers[size_t(k)].lock_cnt, k + 1);
        EXPECT_TRUE(f.lasers[size_t(k)].target.refers_to(row[size_t(k)])) << "in the order the locks were placed";
    }
    EXPECT_EQ(f.audio.count("snd_laser"), 1);
    // Sound handles are numbered from 1 in the order the sounds were started, so this walks
    // through all the sounds of the test.
    for (uint32_t h = 1; h <= f.audio.started.size(); ++h) {
        const auto* v = f.audio.voice(SoundHandle{h});
        if (v->asset == "snd_select") { EXPECT_EQ(v->priority, 500); }
        if (v->asset == "snd_laser") { EXPECT_EQ(v->priority, 10); }
    }
}

TEST(Sight, VolleyLeavesByItselfSixtyFramesAfterTheFirstLock) {
    SightFixture f;
    f.make<enemy>(120, 7800);
    f.hold(vk::space);
    f.frame_watching();  // frame 1: the lock
    ASSERT_EQ(f.g().lock_cnt, 1);
    // With the sight moved away, the lock has to hold and its 60 frames have to keep running
    // without the target under the sight.
    f.aim(200, 7700);    // off the target, fire still held
    // This ends on frame 60, the last one before the volley: 1 + 60 = 61 is where the status
    // changes.
    f.frames_watching(59);
    EXPECT_EQ(f.sight.status, lockon::locking);
    f.frame_watching();  // frame 61
    EXPECT_EQ(f.sight.status, lockon::launching);
    // The frame that switches to launching counts as the first of the three, so frame 62 is still
    // empty and the laser leaves on 63.
    f.frames_watching(1);
    EXPECT_EQ(f.launched(), 0);
    f.frame_watching();  // frame 63
    EXPECT_EQ(f.launched(), 1);
}

TEST(Sight, TheLaserSetAloneNeverLocksButArmsTheSight) {
    SightFixture f;
    enemy& e = f.make<enemy>(120, 7800);
    // One frame without any key gives the idle look, to compare with the armed look below.
    f.frame();
    EXPECT_EQ(f.sight.subImage, 1);
    EXPECT_EQ(f.sight.color, colors::white);
    f.hold(vk::x);
    // The sight stays on a free enemy for the whole 30 frames, so a missing lock can only come
    // from the key and not from the aim.
    f.frames(30);
    EXPECT_EQ(f.g().lock_cnt, 0);
    EXPECT_EQ(e.lock, 1);
    EXPECT_EQ(f.sight.subImage, 0);
    EXPECT_EQ(f.sight.color, colors::cyan);
}

TEST(Sight, LaunchTriggers) {
    // Start brings the sight into locking and fire gives the input that should end it. The lambdas
    // capture nothing, so they convert to plain function pointers and get the fixture passed in.
    struct Trigger {
        const char* name;
        void (*start)(SightFixture&);
        void (*fire)(SightFixture&);
    };
    const Trigger triggers[] = {
        {"release of Space", [](SightFixture& f) { f.hold(vk::space); }, [](SightFixture& f) { f.let_go(vk::space); }},
        {"X pressed while Space is held", [](SightFixture& f) { f.hold(vk::space); },
         [](SightFixture& f) { f.hold(vk::x); }},
        {"a second finger", [](SightFixture& f) { InputState::press(f.w.input.pointer[0].left); },
         [](SightFixture& f) { InputState::press(f.w.input.pointer[1].left); }},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        // A new fixture for each trigger keeps held keys, locks and recorded lasers of one case
        // out of the next.
        SightFixture f;
        f.make<enemy>(120, 7800);
        t.start(f);
        // Five frames are far below the 60 after which a volley leaves by itself, so the launch
        // below can only come from the trigger.
        f.frames_watching(5);
        ASSERT_EQ(f.g().lock_cnt, 1);
        EXPECT_EQ(f.sight.status, lockon::locking);
        t.fire(f);
        f.frame_watching();
        EXPECT_EQ(f.sight.status, lockon::launching);
        f.frames_watching(2);
        EXPECT_EQ(f.launched(), 1) << "the laser leaves two frames later";
    }
}

TEST(Sight, MultiLockTargetLocksEveryTenFramesAndLaunchesWhenFull) {
    SightFixture f;
    enemy& e = f.target_with_locks(120, 7800, 3);
    f.hold(vk::space);
    std::vector<uint64_t> lock_frames;
    int last = 0;
    // Stops on the frame the sight starts launching. The limit of 40 leaves ample room after the
    // expected third lock on frame 21.
    for (int i = 0; i < 40 && f.sight.status != lockon::launching; ++i) {
        f.frame_watching();
        // Stores the frame number only when the count changes, so the list shows the 10 frame
        // spacing of the locks: 1, 11, 21.
        if (f.g().lock_cnt != last) {
            last = f.g().lock_cnt;
            lock_frames.push_back(f.w.frame());
        }
    }
    EXPECT_EQ(lock_frames, (std::vector<uint64_t>{1, 11, 21}));
    EXPECT_EQ(f.sight.status, lockon::launching) << "launches on the third lock";
    EXPECT_EQ(e.lock, 0);
    // Three turns of 3 frames each. A launch raises the target's lock field by one, which brings
    // it from 0 back to 3.
    f.frames_watching(9);
    EXPECT_EQ(f.launched(), 3);
    EXPECT_EQ(e.lock, 3) << "each launch gives the locks back";
}

TEST(Sight, TargetKilledBeforeLaunchKeepsItsTurnButGetsNoLaser) {
    SightFixture f;
    enemy& a = f.make<enemy>(60, 7800);
    f.make<enemy>(180, 7800);
    f.aim(60, 7800);
    // The sight visits the enemies one frame apart, so the first one holds slot 1 and the second
    // one slot 2.
    f.hold(vk::space);
    f.frame_watching();
    f.aim(180, 7800);
    f.frame_watching();
    ASSERT_EQ(f.g().lock_cnt, 2);
    a.hp = 0;  // shot down before the volley
    f.frame_watching();
    EXPECT_EQ(f.w.count<class lock>(), 1) << "its marker went with it";
    // Pressing X starts the volley now, with slot 1 already empty, rather than waiting for the 60
    // frames.
    f.hold(vk::x);
    f.frame_watching();  // launching
    // Slot 1's turn falls on the third frame of launching, slot 2's three frames later. The empty
    // slot must not pull the second laser forward.
    f.frames_watching(2);
    EXPECT_EQ(f.launched(), 0) << "slot 1 takes its turn with nothing to fire at";
    f.frames_watching(2);
    EXPECT_EQ(f.launched(), 0);
    f.frame_watching();
    ASSERT_EQ(f.launched(), 1);
    // The slot number and the side are counted separately: this laser keeps slot 2 but takes side
    // 1, because no laser has left before it.
    EXPECT_EQ(f.lasers[0].lock_cnt, 2);
    EXPECT_EQ(f.lasers[0].position, 1) << "the first laser that leaves takes the first side";
    EXPECT_EQ(f.audio.count("snd_laser"), 0) << "the launch sound belongs to slot 1";
}

TEST(Sight, LasersAlternateSidesStartingLowerRight) {
    SightFixture f;
    // With level 4 the fourth lock fills the sight, so launching starts without touching a
    // trigger.
    f.g().laser_level = 4;
    for (int i = 0; i < 4; ++i) f.make<enemy>(60 + 40 * i, 7700);
    f.aim(60, 7700);
    f.hold(vk::space);
    for (int i = 0; i < 4; ++i) {
        f.aim(60 + 40 * i, 7700);
        f.frame_watching();
    }
    ASSERT_EQ(f.sight.status, lockon::launching);
    // The launch point is read after the last aim, which left the sight at x = 180. Side 1 then
    // starts at 176 and side 0 at 174.
    const double ship_x = f.sight.x1, ship_y = f.sight.y1;
    f.frames_watching(12);
    ASSERT_EQ(f.launched(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto& l = f.lasers[size_t(k)];
        // The sides go 1, 0, 1, 0 for lasers 1 to 4.
        const int side = k % 2 == 0 ? 1 : 0;
        EXPECT_EQ(l.position, side);
        EXPECT_EQ(l.x, side == 1 ? ship_x - 4 : ship_x - 6);
        EXPECT_EQ(l.y, ship_y);
    }
    // Three frames into the flight of the third: it swings right and down; the fourth left.
    ASSERT_TRUE(f.lasers[2].laser && f.lasers[3].laser);
    // After the 12 frames the third laser has flown for three frames and the fourth has just been
    // born. That is why the right one is checked now and the left one only after three more
    // frames.
    hlaser& right = *f.lasers[2].laser.get();
    hlaser& left = *f.lasers[3].laser.get();
    EXPECT_EQ(right.status, hlaser::swing_out);
    // y grows downwards, so a larger y than at the start means the laser dips before it turns to
    // its target.
    EXPECT_GT(right.x, right.xstart);
    EXPECT_GT(right.y, right.ystart);
    f.frames_watching(3);
    EXPECT_LT(left.x, left.xstart);
}

TEST(Sight, NoLockWithinFortyPixelsOfTheViewTop) {
    // The limit is strict: 7640 is exactly 40 px below the view top and gives no lock, 7641 does.
    // The enemy is placed right under the sight in both cases, so distance plays no part.
    for (const double y : {7640.0, 7641.0}) {
        SightFixture f;
        f.make<enemy>(120, y);
        f.aim(120, y);
        f.hold(vk::space);
        f.frames(3);
        EXPECT_EQ(f.g().lock_cnt, y > 7640 ? 1 : 0) << "sight at y " << y;
    }
}

TEST(Sight, NeverLocksBulletsButLocksTheMissile) {
    SightFixture f;
    bullet4& b = f.make<bullet4>(115, 7800);
    // Without speed the bullet stays 5 px from the sight, well placed for a lock if bullets could
    // take one.
    b.set_speed(0);
    f.hold(vk::space);
    f.frames(3);
    EXPECT_EQ(f.g().lock_cnt, 0);
    bullet_m& m = f.make<bullet_m>(125, 7800);
    m.set_speed(0);
    // Space has been down since before the missile came, so a held key locks a new target without
    // a fresh press.
    f.frame();
    EXPECT_EQ(f.g().lock_cnt, 1);
}

TEST(Sight, RemovingItDropsEveryMarkerAndFreesTheTargets) {
    SightFixture f;
    enemy& a = f.make<enemy>(120, 7800);
    f.hold(vk::space);
    f.frame();
    ASSERT_EQ(a.lockflg, 1);
    // No frame is run between the removal and the checks, so the markers and the flags must be
    // cleared by the removal itself.
    f.w.remove(f.sight);
    EXPECT_FALSE(f.w.exists<class lock>());
    EXPECT_EQ(a.lockflg, 0);
}

TEST(Sight, SurvivingTargetGetsItsLockBackAtLaunchAndOneMoreOnArrival) {
    SightFixture f;
    enemy& e = f.make<enemy>(120, 7800);
    // One laser takes 5 hit points, so the target is left with 95 and its lock field can be
    // followed to the end: 1, then 0 at the lock, 1 at launch, 2 on arrival.
    e.hp = 100;
    f.hold(vk::space);
    f.frame_watching();
    EXPECT_EQ(e.lock, 0);
    f.let_go(vk::space);
    f.frames_watching(3);
    ASSERT_EQ(f.launched(), 1);
    EXPECT_EQ(e.lock, 1);
    // Ends as soon as the laser is gone. The limit of 150 frames guards against one that never
    // arrives.
    for (int i = 0; i < 150 && f.lasers[0].laser; ++i) f.frame_watching();
    EXPECT_FALSE(f.lasers[0].laser);
    EXPECT_EQ(e.lock, 2) << "so it can take more locks next time than its locks";
    EXPECT_EQ(e.hp, 95);
}

// --- Markers --------------------------------------------------------------------------------------

TEST(LockMarker, SpinsInForNineFramesThenSitsRedWithALabelForTwentyNine) {
    SightFixture f;
    enemy& e = f.make<enemy>(120, 7800);
    // The target has to move, otherwise a marker that stays where it was placed would pass the
    // riding check below.
    e.set_hspeed(1);
    f.hold(vk::space);
    f.frame();
    class lock* m = f.w.first<class lock>();
    ASSERT_NE(m, nullptr);
    // Fire stays held: the volley leaves only 60 frames after the lock.
    auto label = [&]() -> std::optional<DrawText> {
        // Draws the current state into a fresh list and looks for the text, so the helper can be
        // called after any frame.
        DrawList list;
        f.w.draw(list);
        for (const DrawCommand& c : list)
            if (const auto* t = std::get_if<DrawText>(&c.what); t && t->text == "LOCK") return *t;
        return std::nullopt;
    };
    for (int i = 1; i <= 9; ++i) {
        f.frame();
        EXPECT_EQ(m->subImage, 0);
        // The marker turns 5 degrees a frame, from 5 on the first of these frames to 45 on the
        // ninth, and then snaps back to 0.
        EXPECT_DOUBLE_EQ(m->rot, 5 * i);
        EXPECT_EQ(m->color, colors::white);
    }
    f.frame();
    EXPECT_EQ(m->subImage, 2);
    EXPECT_EQ(m->rot, 0);
    EXPECT_EQ(m->color, colors::red);
    // The marker copies the position before the runtime moves the target in that frame, so it
    // trails by the 1 px of that move.
    EXPECT_EQ(m->x, e.xprevious) << "rides on its target";
    while (m->step < 29) f.frame();
    // Step 29 is the last one with a label, and the frame after it must draw none.
    const std::optional<DrawText> t = label();
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->color, colors::red);
    EXPECT_EQ(t->align, Align::center);
    EXPECT_EQ(t->font, f.w.font("font_small"));
    EXPECT_FLOAT_EQ(t->y, float(m->y - 20));
    f.frame();
    EXPECT_FALSE(label().has_value());
}

TEST(LockMarker, GoesWhenItsTargetIsWreckedHiddenOrGone) {
    // The three cases are a wrecked target, a hidden one and a removed one. Each gets its own
    // fixture, since each destroys the marker.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        SightFixture f;
        enemy& e = f.make<enemy>(120, 7800);
        f.hold(vk::space);
        f.frame();
        ASSERT_TRUE(f.w.exists<class lock>());
        if (how == 0) e.damage = damage_state::wreck;
        if (how == 1) e.visible = false;
        if (how == 2) f.w.remove(e);
        f.frame();
        EXPECT_FALSE(f.w.exists<class lock>());
    }
}

// --- Lasers ---------------------------------------------------------------------------------------

// A laser flying from below at a target with its marker, as the sight would launch it.
hlaser& launch_at(EnemySandbox& s, enemy& t, int lock_cnt, int position = 1) {
    // Builds by hand what a launch leaves behind: a marker on the target and a laser linked to
    // both. It takes no lock from the target, so a caller that checks the lock field must allow
    // for that.
    class lock& m = s.make<class lock>(t.x, t.y);
    m.ins_id = &t;
    hlaser& l = s.make<hlaser>(t.x - 4, t.y + 120);
    l.ins_id = &t;
    // The link lets the laser take its marker along when it ends, which the callers check.
    l.ins_lock = &m;
    l.lock_cnt = lock_cnt;
    l.position = position;
    return l;
}

TEST(Laser, ArrivalByTargetStateAndPlaceInTheVolley) {
    struct Case {
        int damage;
        // A kill raises hps by a tenth for each place in the volley: 5 becomes 5 x 1.5 = 7.5 for
        // the fifth laser and 5 x 1.2 = 6 for the second.
        double hp, hps;
        int lock_cnt;
        double hp_after, hps_after;
        const char* explosion;  // "" none
    };
    const Case cases[] = {
        {1, 5, 5, 5, 0, 7.5, "bom_non"},   // the fifth laser finishes it: worth 50 % more
        {1, 5, 5, 1, 0, 5.5, "bom"},       // the volley's first laser: with the explosion sound
        {1, 20, 20, 3, 15, 20, "bom_non"}, // survives: no bonus
        {2, 5, 5, 2, 0, 6, "bom_non"},     // armoured: the laser hurts it
        {0, 5, 5, 2, 5, 5, ""},            // not active: the lock comes back, nothing else
        {8, 5, 5, 2, 5, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("damage " + std::to_string(c.damage) + ", laser " + std::to_string(c.lock_cnt));
        EnemySandbox s;
        enemy& t = s.make<enemy>(120, 7700);
        t.damage = c.damage;
        t.hp = c.hp;
        t.hps = c.hps;
        // Stands for the lock already taken, so the one given back on arrival shows as 1.
        t.lock = 0;
        // A hit sound is started before the laser arrives. A laser that hurts must stop it, one
        // that does nothing must leave it playing.
        play_hit(s.w, "snd_collision", 500);
        const SoundHandle hit = s.g().sound_hit;
        const Ref<hlaser> l(&launch_at(s, t, c.lock_cnt));
        for (int i = 0; i < 200 && l; ++i) {
            s.frame();
            if (!l) break;
        }
        ASSERT_FALSE(l);
        EXPECT_EQ(t.hp, c.hp_after);
        EXPECT_DOUBLE_EQ(t.hps, c.hps_after);
        EXPECT_EQ(t.lock, 1);
        EXPECT_FALSE(s.w.exists<class lock>()) << "the marker ends with its laser";
        // In this table the cases with an explosion are also the ones in which the target is hurt.
        const bool hurt = *c.explosion != 0;
        EXPECT_EQ(s.audio.state(hit), hurt ? SoundState::Stopped : SoundState::Playing);
        EXPECT_EQ(s.w.count<bom>(), std::string(c.explosion) == "bom" ? 1 : 0);
        EXPECT_EQ(s.w.count<bom_non>(), std::string(c.explosion) == "bom_non" ? 1 : 0);
        EXPECT_EQ(s.audio.count("snd_collision"), 1) << "a laser hit starts no hit sound";
    }
}

TEST(Laser, KillBonusRaisesTheScore) {
    EnemySandbox s;
    enemy& t = s.make<enemy>(120, 7700);
    t.hp = t.hps = 5;
    launch_at(s, t, 5);
    const Ref<enemy> ref(&t);
    // Waits for the enemy, not the laser, to go before the score is read. The fifth place made hps
    // 5 x 1.5 = 7.5, so the expected score is 82.5.
    for (int i = 0; i < 200 && ref; ++i) s.frame();
    EXPECT_FALSE(ref);
    EXPECT_DOUBLE_EQ(s.g().score, 7.5 * 10 * 1.1);
}

TEST(Laser, GivesUpAfterSeventyFiveFramesOfHomingAndItsTrailFades) {
    EnemySandbox s;
    enemy& t = s.make<enemy>(120, 7700);
    t.hp = 100;
    t.damage = damage_state::inactive;
    hlaser& l = launch_at(s, t, 1);
    const Ref<hlaser> ref(&l);
    const int old_trail = s.w.sprite("spr_hlaser_old"), mid_trail = s.w.sprite("spr_hlaser_mid");
    uint64_t homing_from = 0, gone_at = 0;
    for (int i = 0; i < 300 && !gone_at; ++i) {
        // The target keeps out of reach.
        if (ref) {
            // Before each frame the target is put 200 px above the laser again, so the laser keeps
            // homing and never arrives.
            t.x = l.x;
            t.y = l.y - 200;
        }
        s.frame();
        // The laser may have ended in this frame, so the Ref is tested before l is read again.
        if (!ref) {
            gone_at = s.w.frame();
            break;
        }
        if (!homing_from && l.status == hlaser::homing) homing_from = s.w.frame();
        if (l.ato_step == 30) {
            DrawList list;
            s.w.draw(list);
            int trail = 0, faded = 0, heads = 0;
            for (const DrawCommand& c : list) {
                const auto* d = std::get_if<DrawSprite>(&c.what);
                // The laser's head and trail are drawn in cyan, so this skips other sprites in the
                // list.
                if (!d || d->color != colors::cyan) continue;
                EXPECT_TRUE(d->additive);
                if (d->sprite == s.w.sprite("spr_hlaser")) ++heads;
                if (d->sprite == old_trail || d->sprite == mid_trail) {
                    ++trail;
                    faded += d->frame == 1;
                }
            }
            EXPECT_EQ(heads, 1);
            EXPECT_EQ(trail, 29) << "points 2 to 30";
            // With the newest point at 30, those 16 or more behind are points 2 to 14, which makes
            // 13.
            EXPECT_EQ(faded, 13) << "points 16 or more behind the newest";
            EXPECT_EQ(l.ato_sprite[1], old_trail) << "its first frame";
            EXPECT_EQ(l.ato_sprite[2], mid_trail) << "the swing-out";
        }
        if (l.ato_step == 51) {
            DrawList list;
            s.w.draw(list);
            int trail = 0;
            for (const DrawCommand& c : list)
                if (const auto* d = std::get_if<DrawSprite>(&c.what); d && (d->sprite == old_trail || d->sprite == mid_trail))
                    ++trail;
            EXPECT_EQ(trail, 0) << "past 50 frames only the head";
        }
    }
    ASSERT_NE(homing_from, 0u);
    // The first homing frame is itself counted, so the 75th comes 74 frames after it.
    EXPECT_EQ(gone_at - homing_from, 74u) << "the 75th frame of homing";
    EXPECT_FALSE(s.w.exists<class lock>());
    EXPECT_EQ(t.lock, 1) << "no arrival: the lock is not given back";
    EXPECT_EQ(t.hp, 100);
}

// --- target() and rot2() --------------------------------------------------------------------------

TEST(SpawnMarker, ClampedIntoTheViewForOneSecond) {
    // x is pulled in to 12 or 228. In y the marker jumps instead: 7632 moves 20 px to 7652, while
    // 7633 stays where it is, and the lower edge mirrors this with 7968 and 7967.
    struct Case {
        double x, y, want_x, want_y;
    };
    const Case cases[] = {
        {0, 7700, 12, 7700},     {-48, 7720, 12, 7720},   {240, 7700, 228, 7700}, {286, 7700, 228, 7700},
        {120, 7632, 120, 7652}, {120, 7633, 120, 7633}, {120, 7968, 120, 7948}, {120, 7967, 120, 7967},
    };
    for (const Case& c : cases) {
        EnemySandbox s;
        const target_marker& m = target(s.w, c.x, c.y, 1);
        EXPECT_EQ(m.x, c.want_x) << c.x << ", " << c.y;
        EXPECT_EQ(m.y, c.want_y) << c.x << ", " << c.y;
        EXPECT_EQ(m.color, colors::cyan);
    }
    EnemySandbox s;
    enemy& caller = s.make<enemy>(100, 7700);
    caller.set_hspeed(2);
    // The fourth argument decides whether the marker follows its caller (0) or stays where it was
    // put (1), even with a caller given.
    const Ref<target_marker> follows(&target(s.w, 100, 7700, 0, &caller));
    const Ref<target_marker> stays(&target(s.w, 100, 7700, 1, &caller));
    s.frames(fps - 1);
    ASSERT_TRUE(follows);
    ASSERT_TRUE(stays);
    EXPECT_EQ(follows->x, caller.xprevious);
    EXPECT_EQ(stays->x, 100);
    EXPECT_FALSE(s.w.in_group(*follows.get(), group_enemy));
    s.frame();
    EXPECT_FALSE(follows);
    EXPECT_FALSE(stays);
}

TEST(Rot2, SnapsToSixteenDirectionsWithEdgesInTheLowerBand) {
    // Each direction covers 11.25 degrees to both sides, and an upper edge belongs to the band
    // below it: 11.25 gives 0 and 11.3 gives 22.5. At the wrap the edge 348.75 already gives 0.
    // Angles outside 0 to 360 are wrapped first, so -20 gives 337.5.
    const std::pair<double, double> cases[] = {
        {0, 0},       {11.25, 0},     {11.3, 22.5},  {22.5, 22.5},  {33.75, 22.5}, {33.8, 45},
        {90, 90},     {101.25, 90},   {101.26, 112.5}, {326.25, 315}, {326.3, 337.5}, {348.7, 337.5},
        {348.75, 0},  {359, 0},       {360, 0},       {-10, 0},      {-20, 337.5},  {370, 0},
    };
    for (const auto& [in, out] : cases) { EXPECT_DOUBLE_EQ(rot2(in), out) << "rot2(" << in << ")"; }
}

}  // namespace
}  // namespace sw::game
