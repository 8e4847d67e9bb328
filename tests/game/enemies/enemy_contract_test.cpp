// What membership of the enemy group means: shots and the rear guard by damage state, the
// one-frame hit flash, the standard death, the shadow going with its owner, and the effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemy_sandbox.hpp"
#include "engine/replay.hpp"
#include "game/bosses/boss_base.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/kinds.hpp"
#include "game/player/ship.hpp"
#include "game/player/shots.hpp"

namespace sw::game {
namespace {

// One row drives both tests below. For the active state a single shot takes hp from 20 to 19,
// while ten frames under the rear guard take it to 10 with ten sparks and ten hit sounds. A new
// damage state needs a row here to be covered by either test.
struct StateCase {
    int damage;
    bool spends_shot;
    double hp_after_shot;
    bool spark;
    double hp_after_ten_guard_frames;
    int guard_sparks;
    int hit_sounds;
};

// hp starts at 20 in every case.
const StateCase state_cases[] = {
    {damage_state::inactive, true, 20, true, 20, 10, 0},  // spends shots, takes nothing
    {damage_state::active, true, 19, true, 10, 10, 10},
    {damage_state::armoured, false, 20, false, 20, 0, 0},  // only the laser hurts
    {damage_state::passive, false, 20, false, 20, 0, 0},   // a boss not engaged yet
    {damage_state::wreck, false, 20, false, 20, 0, 0},
};

// The collision rules take every enemy-group member as an `enemy`: a kind in the group that
// were not one would be read as one.
TEST(EnemyGroup, EveryMemberKindIsAnEnemy) {
    const KindRegistry& k = kinds();
    // Ids start at 1. Zero is not a kind: a name lookup that fails is recognised by it.
    for (KindId id = 1; id < k.size(); ++id) {
        if ((k.info(id).groups & group_enemy) == 0) continue;
        // Builds a bare object outside any world and owns it for this one check. The dynamic_cast
        // is what proves the type, because the collision code relies on it without asking.
        const std::unique_ptr<Entity> e = k.info(id).make();
        EXPECT_NE(dynamic_cast<enemy*>(e.get()), nullptr) << k.info(id).name << " is in the enemy group";
    }
}

// The carrier boss ends the turret tanks as enemies, so a tank kind that were not one would
// be read as one.
TEST(EnemyGroup, EveryTankKindIsAnEnemy) {
    const KindRegistry& k = kinds();
    int tanks = 0;
    for (KindId id = 1; id < k.size(); ++id) {
        if ((k.info(id).groups & group_sensha) == 0) continue;
        ++tanks;
        const std::unique_ptr<Entity> e = k.info(id).make();
        EXPECT_NE(dynamic_cast<enemy*>(e.get()), nullptr) << k.info(id).name << " is a turret tank";
    }
    EXPECT_GT(tanks, 0) << "the turret tanks are registered as a group";
}

TEST(DamageStates, ShotTouchingAMember) {
    for (const StateCase& c : state_cases) {
        SCOPED_TRACE("damage state " + std::to_string(c.damage));
        EnemySandbox s;
        enemy& e = s.make<enemy>(120, 7800);
        e.damage = c.damage;
        e.hp = 20;
        // Placed one pixel off the enemy in both axes, so the spark's position shows whether it
        // was taken from the shot or from the enemy. The two still overlap.
        shot& sh = s.make<shot>(121, 7801);
        s.frame();
        EXPECT_EQ(!s.w.exists<shot>(), c.spends_shot);
        EXPECT_EQ(e.hp, c.hp_after_shot);
        EXPECT_EQ(s.count("collision"), c.spark ? 1 : 0);
        if (c.spark) {
            const collision* spark = s.w.first<collision>();
            EXPECT_EQ(spark->x, 121);
            EXPECT_EQ(spark->y, 7801) << "the spark is where the shot was";
        }
        if (c.damage == damage_state::active) {
            EXPECT_EQ(e.color, colors::blue);
            // The colour is reset at the start of a frame, before collisions are handled. With no
            // second hit, this frame leaves the enemy white again.
            s.frame();
            EXPECT_EQ(e.color, colors::white) << "the flash lasts the frame of the hit";
        }
        EXPECT_EQ(s.audio.started.size(), 0u) << "the base shot rule plays nothing";
        (void)sh;
    }
}

TEST(DamageStates, RearGuardOverlappingForTenFrames) {
    for (const StateCase& c : state_cases) {
        SCOPED_TRACE("damage state " + std::to_string(c.damage));
        EnemySandbox s;
        enemy& e = s.make<enemy>(120, 7800);
        e.damage = c.damage;
        e.hp = 20;
        // Ten pixels above the enemy's centre but still overlapping it, so a spark at the guard's
        // height cannot be mistaken for one at the enemy's.
        backshot& guard = s.make<backshot>(120, 7790);
        int sparks = 0;
        for (int i = 0; i < 10; ++i) {
            // Unlike a shot, the guard is not used up, so one lasting overlap hits again in each
            // frame: an active enemy loses ten points in ten frames.
            s.frame();
            s.w.each<collision>([&](collision& k) {
                // Sparks last ten frames, so older ones are still in the room. Without this filter
                // the first spark would be counted in nearly all the frames.
                if (k.born_frame() != s.w.frame()) return;
                ++sparks;
                EXPECT_EQ(k.y, guard.y) << "at the rear guard";
            });
        }
        EXPECT_TRUE(s.w.exists<backshot>()) << "the rear guard is never spent";
        EXPECT_EQ(e.hp, c.hp_after_ten_guard_frames);
        EXPECT_EQ(sparks, c.guard_sparks);
        EXPECT_EQ(s.audio.count("snd_collision"), c.hit_sounds);
        // count() tells how many times the sound was started, playing() how many of those voices
        // still sound. Ten starts with at most one playing shows that a hit stops the previous
        // one.
        EXPECT_LE(s.audio.playing("snd_collision"), 1) << "each hit restarts the one hit sound";
        // Asked just for the row that makes hit sounds: in the others none was started, so
        // sound_hit has no such voice to look at.
        if (c.hit_sounds) { EXPECT_EQ(s.audio.voice(s.g().sound_hit)->priority, 500); }
    }
}

TEST(StandardDeath, CountsTheKillInTheComboBeforeScoringAndTakesItsShadowAlong) {
    EnemySandbox s;
    s.tracker->combo_cnt = 2;
    enemy& e = s.make<enemy>(120, 7800);
    // The shadow is attached by hand to this plain enemy, so the test can see it go when its owner
    // does.
    make_shadow(s.w, e, e.spname);
    // One shot will empty this. The score is worked out from hps, which is left as it was, and not
    // from the hit points remaining.
    e.hp = 1;
    s.make<shot>(120, 7800);
    s.frame();  // the hit
    EXPECT_TRUE(s.w.exists<enemy>());
    s.frame();  // its step finds it out of hit points
    EXPECT_FALSE(s.w.exists<enemy>());
    EXPECT_FALSE(s.w.exists<shadow>()) << "the shadow goes with its owner";
    EXPECT_EQ(s.combo(), 3);
    // The factor is 1 plus a tenth of the combo. Counting the kill first makes it 1.3 and the
    // score 52; scoring before counting would give 4 * 10 * 1.2 = 48.
    EXPECT_DOUBLE_EQ(s.g().score, 4 * 10 * 1.3) << "hps 4 at combo 3, the kill included";
    ASSERT_EQ(s.w.count<bom>(), 1);
    EXPECT_EQ(s.audio.count("snd_bom"), 1);
}

TEST(StandardDeath, LeavesADarkWreckWithARidingExplosion) {
    EnemySandbox s;
    enemy& e = s.make<enemy>(100, 7800);
    e.hp = 0;
    e.standard_death(s.w, colors::dark_grey);
    EXPECT_EQ(e.damage, damage_state::wreck);
    EXPECT_EQ(e.status, enemy::wreck_phase);
    EXPECT_EQ(e.step, 0);
    EXPECT_EQ(e.color, colors::dark_grey);
    const bom* b = s.w.first<bom>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->ins_id.refers_to(&e));
    // A wreck keeps its colour through the begin-of-frame reset, and lets shots pass.
    e.x = 60;
    s.make<shot>(60, 7800);
    s.frame();
    EXPECT_EQ(e.color, colors::dark_grey);
    EXPECT_TRUE(s.w.exists<shot>());
}

// --- Effects ------------------------------------------------------------------------------------

struct Lifetime {
    const char* kind;
    std::vector<std::pair<int, int>> images;  // (frame, image shown after that frame's step)
    int removed_at;
};

TEST(Effects, ImagesAndLifetimes) {
    // Frames count from 1, the first frame after creation. The two entries around a change pin it
    // to one frame: a bom still shows image 0 after frame 19 and shows image 1 after frame 20.
    const Lifetime cases[] = {
        {"bom", {{19, 0}, {20, 1}}, 30},
        {"bom_non", {{19, 0}, {20, 1}}, 30},
        {"bom_s", {{19, 0}, {20, 1}}, 30},
        {"collision", {{4, 0}, {5, 1}}, 10},
        {"ato", {{6, 0}, {7, 1}, {13, 1}, {14, 2}}, 21},
        {"hahen_random", {}, 20},
    };
    for (const Lifetime& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemySandbox s;
        Entity& e = s.w.create(s.w.kinds().find(c.kind), 120, 7800);
        const Ref<> ref(&e);
        // The last pass runs the frame that removes the effect, and e is dead after it. Image
        // checks in the table must therefore use frames below removed_at, as they all do: the
        // latest is 14 of 21 for ato.
        for (int f = 1; f <= c.removed_at; ++f) {
            s.frame();
            if (f < c.removed_at) { ASSERT_TRUE(ref) << "gone early, at frame " << f; }
            for (const auto& [frame, image] : c.images)
                if (frame == f) { EXPECT_EQ(e.subImage, image) << "frame " << f; }
        }
        EXPECT_FALSE(ref) << "still there at frame " << c.removed_at;
    }
}

TEST(Effects, ExplosionsRideTheirOwnerSpinAndShareOneSound) {
    EnemySandbox s;
    enemy& wreck = s.make<enemy>(100, 7800);
    wreck.damage = damage_state::wreck;
    wreck.set_vspeed(3);
    bom& a = s.make<bom>(100, 7800);
    a.ins_id = &wreck;
    bom_s& small = s.make<bom_s>(50, 7700);
    s.make<bom_non>(10, 7700);
    // The bom and the bom_s each start the sound; the bom_non adds nothing. Both starts happen on
    // creation, before any frame has run.
    EXPECT_EQ(s.audio.count("snd_bom"), 2);
    EXPECT_EQ(s.audio.playing("snd_bom"), 1) << "a new explosion cuts the last one off";
    EXPECT_EQ(s.audio.count("snd_bom"), 2) << "the silent explosion plays nothing";
    const double rot0 = a.rot;
    s.frames(5);
    // The explosion copies its owner's place before the owner moves in that frame, so it trails by
    // one move. At 3 a frame the wreck is at 7815 after five frames and the explosion at 7812.
    EXPECT_EQ(a.y, wreck.yprevious) << "follows the wreck";
    // The sign is dropped, so a spin in either direction passes as long as it adds up to five
    // degrees in five frames.
    EXPECT_NEAR(std::abs(Entity::wrap_degrees(a.rot - rot0 + 180) - 180), 5, 1e-9) << "a degree a frame";
    EXPECT_EQ(small.rot, 0);
    s.w.remove(wreck);
    const double y = a.y;
    s.frames(3);
    EXPECT_EQ(a.y, y) << "stays once its owner is gone";
}

// Explosions are heard where they go off: left of the middle on the left, at the edges no
// further than the pan that leaves the far side 9 dB down (it keeps some of the sound).
TEST(Effects, ExplosionSoundsArePannedByTheirX) {
    struct Case {
        double x;
        float pan;
    };
    for (const Case c : {Case{0, -0.645f}, Case{60, -0.3225f}, Case{120, 0.f}, Case{240, 0.645f}, Case{300, 0.645f}}) {
        EnemySandbox s;
        s.make<bom>(c.x, 7800);
        const auto* v = s.audio.voice(s.g().sound_bom);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->asset, "snd_bom");
        EXPECT_FLOAT_EQ(v->pan, c.pan) << "x " << c.x;
        s.make<bomMgr>(c.x, 7800);
        EXPECT_FLOAT_EQ(s.audio.voice(s.g().sound_bom)->pan, c.pan) << "chain at x " << c.x;
    }
}

TEST(Effects, DebrisBurstThrowsNinePiecesUpwardThatFallBack) {
    EnemySandbox s;
    s.make<hahen_random>(120, 7800);
    int pieces = 0;
    for (int f = 1; f <= 20; ++f) {
        s.frame();
        s.w.each<hahen>([&](hahen& h) {
            // Heading and colour are checked at birth alone. Later the downward pull bends the
            // course out of the 60 to 120 range.
            if (h.born_frame() != s.w.frame()) return;
            ++pieces;
            EXPECT_EQ(f % 2, 0) << "every second frame";
            EXPECT_GE(h.direction(), 60);
            EXPECT_LE(h.direction(), 120);
            EXPECT_EQ(h.direction(), std::round(h.direction())) << "a whole direction";
            EXPECT_EQ(h.color, colors::black);
        });
    }
    // Twenty frames hold ten even ones, but hahen_random is itself gone at frame 20, which leaves
    // the pieces of frames 2, 4, ... 18.
    EXPECT_EQ(pieces, 9);
    EXPECT_FALSE(s.w.exists<hahen_random>());
    // Pulled down from its fifth frame, it is gone after two seconds.
    s.frames(2 * fps);
    EXPECT_EQ(s.w.count<hahen>(), 0);
}

TEST(Effects, ChainsMakeARotatingStarOfSilentExplosions) {
    struct Chain {
        const char* kind;
        double x;
        int explosions;
        int last_frame;
        double turn;  // degrees per explosion
    };
    // An explosion comes every five frames starting with the first, so the last frame is 1 + 5 *
    // (explosions - 1): 11 end on 51, 31 on 151 and 51 on 251.
    const Chain cases[] = {
        {"bomMgr", 60, 11, 51, 45},      // left half: counter-clockwise
        {"bomMgr", 180, 11, 51, -45},    // right half: clockwise
        {"bomMgr02", 180, 31, 151, -45},
        {"bomMgrLarge", 200, 51, 251, 45},  // from the view's centre, always counter-clockwise
    };
    for (const Chain& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at x " + std::to_string(int(c.x)));
        EnemySandbox s;
        Entity& chain = s.w.create(s.w.kinds().find(c.kind), c.x, 7800);
        EXPECT_EQ(s.audio.count("snd_destroy"), 1);
        std::vector<double> headings;
        std::vector<int> frames;
        // Runs five frames past the last explosion, which is when one too many would appear.
        for (int f = 1; f <= c.last_frame + 5; ++f) {
            s.frame();
            s.w.each<bom_non>([&](bom_non& b) {
                if (b.born_frame() != s.w.frame()) return;
                headings.push_back(b.direction());
                frames.push_back(f);
                EXPECT_DOUBLE_EQ(b.speed(), 5);
                if (std::string(c.kind) == "bomMgrLarge") {
                    EXPECT_EQ(b.xstart, 120);
                    EXPECT_EQ(b.ystart, s.bottom() - 200);
                }
            });
        }
        // Must stop the test on a mismatch, because the lines below read the front, the back and
        // the first two entries.
        ASSERT_EQ(int(headings.size()), c.explosions);
        EXPECT_EQ(frames.front(), 1);
        EXPECT_EQ(frames.back(), c.last_frame);
        // The first explosion has already turned once from zero: the headings begin 45, 90 on the
        // left and 315, 270 on the right.
        EXPECT_NEAR(headings[0], Entity::wrap_degrees(c.turn), 1e-9);
        EXPECT_NEAR(headings[1], Entity::wrap_degrees(2 * c.turn), 1e-9);
        EXPECT_EQ(s.w.count<bomMgr>() + s.w.count<bomMgr02>() + s.w.count<bomMgrLarge>(), 0);
        (void)chain;
    }
}

TEST(Effects, ChainRidesASinkingWreckAndKeepsItsLastPoint) {
    EnemySandbox s;
    enemy& wreck = s.make<enemy>(60, 7700);
    wreck.damage = damage_state::wreck;
    wreck.set_vspeed(2);
    bomMgr& chain = s.make<bomMgr>(60, 7700);
    chain.ins_id = &wreck;
    s.frames(6);  // explosions on frames 1 and 6, the wreck 2 pixels lower each frame
    // The wreck has made six moves and stands at 7712. The chain took its point before the sixth,
    // hence 7710.
    EXPECT_DOUBLE_EQ(chain.src_y, 7710);
    s.w.remove(wreck);
    // Reaches frame 11, when the third explosion is due, now without an owner to read a position
    // from.
    s.frames(5);
    EXPECT_DOUBLE_EQ(chain.src_y, 7710);
    double newest = 0;
    // Keeps the last one visited, which is the newest as long as each() goes through entities in
    // the order they were made.
    s.w.each<bom_non>([&](bom_non& b) { newest = b.ystart; });
    EXPECT_DOUBLE_EQ(newest, 7710) << "the third explosion leaves from the last known point";
}

TEST(Effects, ScreenSweepCoversTheViewOnA24PixelGrid) {
    EnemySandbox s;
    s.make<bomMgr03>(0, 0);
    std::vector<std::pair<double, double>> at;
    // The grid is 10 columns by 16 rows with one explosion a frame, 160 in all. The 161st frame
    // shows that no further one follows and that the sweep has gone.
    for (int f = 1; f <= 161; ++f) {
        s.frame();
        s.w.each<bom_non>([&](bom_non& b) {
            if (b.born_frame() == s.w.frame()) at.emplace_back(b.x, b.y);
        });
    }
    ASSERT_EQ(at.size(), 160u);
    // Explosion i stands at x 12 + 24 * (i % 10) and y top + 48 + 24 * (i / 10), row by row from
    // the left. Number 159 is column 9 of row 15, at x 228.
    EXPECT_EQ(at[0], std::make_pair(12.0, s.top() + 48));
    EXPECT_EQ(at[9], std::make_pair(228.0, s.top() + 48));
    EXPECT_EQ(at[10], std::make_pair(12.0, s.top() + 72));
    EXPECT_EQ(at[159], std::make_pair(228.0, s.top() + 48 + 15 * 24));
    EXPECT_FALSE(s.w.exists<bomMgr03>());
    EXPECT_EQ(s.audio.count("snd_bom"), 0);
}

// Over a sweep the explosions must not read as one picture stamped on a grid: each is drawn
// turned and mirrored its own way, and the fresh burst glows with a light-adding second pass.
TEST(Effects, SweepExplosionsVaryTurnAndMirrorAndTheBurstGlows) {
    EnemySandbox s;
    s.make<bomMgr03>(0, 0);
    s.frames(19);  // 19 explosions, all still on their burst picture
    DrawList list;
    s.w.draw(list);
    const int bom_sprite = s.w.sprite("spr_bom");
    std::set<std::pair<int, int>> looks;
    int normal = 0, glows = 0, mirrored = 0;
    for (const DrawCommand& c : list) {
        const auto* d = std::get_if<DrawSprite>(&c.what);
        if (!d || d->sprite != bom_sprite) continue;
        ASSERT_EQ(d->frame, 0);
        if (d->additive) {
            ++glows;
            EXPECT_LT(d->alpha, 0.5f);
            continue;
        }
        ++normal;
        mirrored += d->xscale < 0;
        looks.insert({int(d->rot), d->xscale < 0 ? -1 : 1});
    }
    EXPECT_EQ(normal, 19);
    EXPECT_EQ(glows, 19);
    EXPECT_GT(mirrored, 3);
    EXPECT_LT(mirrored, 16);
    EXPECT_GE(looks.size(), 17u);
}

// What a frame of effects draws, sorted by picture: how many of each, the largest scale, and
// the additive ones apart.
struct Drawn {
    int count = 0, lights = 0;
    float widest = 0;
    bool flipped = false;
};
std::map<int, Drawn> drawn_by_sprite(const World& w) {
    DrawList list;
    w.draw(list);
    std::map<int, Drawn> by;
    for (const DrawCommand& c : list)
        if (const auto* d = std::get_if<DrawSprite>(&c.what)) {
            Drawn& k = by[d->sprite];
            ++(d->additive ? k.lights : k.count);
            k.widest = std::max(k.widest, std::abs(d->xscale));
            k.flipped = k.flipped || d->xscale < 0;
        }
    return by;
}

// A big fall carries weight in its pictures alone: the bursts a chain throws out are drawn with
// the large picture and a wide light, a kill's explosion with its own and a small light, the
// ship's loss with a light over the middle of the view; debris tumbles (its width turns over)
// and glows hot, then cools to black. Drawing reads the world and never changes it: the state's
// hash, random stream included, is the same after drawing every frame as without.
TEST(Effects, BigFallsDrawLargeBurstsLightAndHotTumblingDebris) {
    EnemySandbox s, undrawn;
    const int bom_l = s.w.sprite("spr_bom_l"), bom_pic = s.w.sprite("spr_bom"), light = s.w.sprite("spr_bom_light");
    const int hahen_pic = s.w.sprite("spr_hahen"), heat = s.w.sprite("spr_hahen_heat");
    ASSERT_GE(bom_l, 0);
    ASSERT_GE(light, 0);
    ASSERT_GE(heat, 0);
    for (EnemySandbox* box : {&s, &undrawn}) {
        box->make<bomMgr02>(60, 7800);
        box->make<bom>(180, 7700);
        box->make<hahen_random>(120, 7900);
    }
    bool tumbled = false, hot_early = false;
    for (int f = 1; f <= 70; ++f) {
        s.frame(), undrawn.frame();
        const auto by = drawn_by_sprite(s.w);
        if (f == 6) {
            EXPECT_EQ(by.at(bom_l).count, 2) << "the chain's two bursts so far, large";
            EXPECT_EQ(by.at(bom_pic).count, 1) << "the kill's explosion keeps its own picture";
            EXPECT_EQ(by.at(light).lights, 3);
            EXPECT_GT(by.at(light).widest, 1.2f) << "a chain's burst lights more than its own picture";
        }
        if (by.contains(hahen_pic)) {
            tumbled = tumbled || by.at(hahen_pic).flipped;
            EXPECT_GE(by.at(hahen_pic).widest, 0.2f);
        }
        if (f == 8) hot_early = by.contains(heat) && by.at(heat).lights > 0;
        if (f == 70) {
            EXPECT_FALSE(by.contains(heat)) << "debris has cooled to black after 50 frames";
        }
    }
    EXPECT_TRUE(tumbled) << "debris never turned over";
    EXPECT_TRUE(hot_early);
    FieldList none;
    EXPECT_EQ(replay::state_hash(s.w, none), replay::state_hash(undrawn.w, none)) << "drawing changed the world";

    s.make<dead>(120, 7800);
    s.frames(1);
    const auto by = drawn_by_sprite(s.w);
    EXPECT_GT(by.at(light).widest, 2.0f) << "the ship's loss lights the middle of the view";
}

TEST(Effects, EnemyDestroyClearsTheGroupBulletsAndBossesWithoutScoreOrExplosions) {
    EnemySandbox s;
    s.make<enemy>(10, 7700);
    s.make<bullet4>(20, 7700);
    s.make<bullet_m>(30, 7700);
    s.make<plain_boss>(120, 7700);
    s.make<enemy_destroy>(0, 0);
    EXPECT_FALSE(s.w.exists(Selector::of_group(group_enemy)));
    EXPECT_FALSE(s.w.exists<enemy_destroy>());
    EXPECT_FALSE(s.w.exists<shadow>()) << "bullet shadows go with them";
    s.frame();
    EXPECT_EQ(s.g().score, 0);
    EXPECT_EQ(s.w.count<bom>() + s.w.count<bom_s>(), 0);
}

TEST(BossGroup, EndOfFrameDefeatClearsBulletsAndPaysOnce) {
    EnemySandbox s;
    boss& b = s.make<plain_boss>(120, 7700);
    b.hp = b.hps = 10;
    enemy& part = s.make<enemy>(60, 7700);
    part.damage = damage_state::passive;  // a part not engaged: it takes the emptied hit points without dying
    s.make<bullet4>(20, 7800);
    s.make<bullet_m>(30, 7800);
    s.make<bullet_l>(40, 7800);
    b.hp = 0;
    s.frame();
    EXPECT_EQ(b.damage, damage_state::wreck);
    EXPECT_EQ(b.status, boss::defeated_phase);
    EXPECT_EQ(b.color, colors::dark_grey);
    EXPECT_EQ(part.hp, 0);
    EXPECT_FALSE(s.w.exists(Selector::of_group(group_bullet)));
    EXPECT_FALSE(s.w.exists<bullet_m>());
    EXPECT_EQ(s.w.count<bomMgr02>(), 1);
    EXPECT_EQ(s.w.count<shake>(), 1);
    const double paid = s.g().score;
    EXPECT_DOUBLE_EQ(paid, 10 * 10);
    s.frames(3);
    EXPECT_EQ(s.g().score, paid) << "the defeat runs once";
}

}  // namespace
}  // namespace sw::game
