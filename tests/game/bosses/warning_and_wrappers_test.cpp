// What every boss leans on: the warning's sequence and its arcade-only sound, the health bars
// following and reading their entity, the boss music, the defeat sweep, the wrappers and the
// scroll stopper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/boss_base.hpp"
#include "game/bosses/warning_and_wrappers.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/enemy_sandbox.hpp"
#include "game/enemies/waves.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"

namespace sw::game {
namespace {

// Calls the entity's own draw code on an empty list and copies out the commands that hold a T, in
// the order they were issued. A test can therefore index them, with the shadow before its text and
// the fill before its frame. Nothing drawn gives an empty vector, so tests assert the size before
// they index.
template <class T>
std::vector<T> drawn(const World& w, const Entity& e) {
    DrawList list;
    e.on_draw(w, list);
    std::vector<T> out;
    for (const DrawCommand& c : list)
        if (const auto* t = std::get_if<T>(&c.what)) out.push_back(*t);
    return out;
}

// --- warning -------------------------------------------------------------------------------------

TEST(Warning, ShowsForThreeHundredFramesClearingCaptionsAndRocks) {
    EnemySandbox s;
    player& ship = s.make<player>(120, s.bottom() - 40);
    // Any value but zero will do: the 0 expected below then has to come from creating the warning,
    // before a single frame has run.
    ship.step = 400;
    // This caption, the view and the rock stream are what the warning has to clear. They are
    // placed before it so that its first showing frame finds all three.
    word(s.w, "GOOD! +500", 3);
    s.make<view>(60, s.top() + 100);
    s.make<iwaMgr>(120, s.top());

    warning& warn = s.make<warning>(120, s.top());
    EXPECT_EQ(ship.step, 0) << "the shot sound is heard again";
    EXPECT_EQ(warn.sound_flg, 1);
    EXPECT_TRUE(drawn<DrawText>(s.w, warn).empty()) << "nothing before it shows";

    s.frame();
    EXPECT_EQ(warn.status, warning::showing);
    EXPECT_EQ(warn.step, 1);
    EXPECT_EQ(warn.word, "WARNING");
    EXPECT_EQ(warn.color, colors::cyan);
    EXPECT_FALSE(s.w.exists<word_message>());
    EXPECT_FALSE(s.w.exists<view>());
    ASSERT_TRUE(s.w.exists<iwaMgr>());
    // The stream takes two frames to go: it is only marked as stopped here and still exists, and
    // one frame later it is gone.
    EXPECT_EQ(s.w.first<iwaMgr>()->status, iwaMgr::stopped);

    const auto texts = drawn<DrawText>(s.w, warn);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].font, s.w.font("font_warning"));
    EXPECT_EQ(texts[0].color, colors::black);
    // The black copy is issued first, one pixel right and one down (121, 193 against 120, 192), so
    // the cyan text lands on top of it as a shadow.
    EXPECT_EQ(texts[0].x, 121);
    EXPECT_EQ(texts[0].y, s.top() + 193);
    EXPECT_EQ(texts[1].color, colors::cyan);
    EXPECT_EQ(texts[1].x, 120);
    EXPECT_EQ(texts[1].y, s.top() + 192);
    EXPECT_EQ(texts[1].align, Align::center);
    EXPECT_EQ(texts[1].text, "WARNING");

    s.frame();
    EXPECT_FALSE(s.w.exists<iwaMgr>()) << "the rock stream stops";

    // The colour cycle: cyan from 1, white from 30, cyan again at 61.
    s.frames(27);
    // Two frames have already run, so 27 more bring step to 29, the last cyan value before the
    // change at 30.
    EXPECT_EQ(warn.step, 29);
    EXPECT_EQ(warn.color, colors::cyan);
    s.frame();
    EXPECT_EQ(warn.color, colors::white);
    // Thirty more frames take step from 30 to 60, the last white value. The single frame after
    // that reaches 61 and turns it back.
    s.frames(30);
    EXPECT_EQ(warn.color, colors::white);
    s.frame();
    EXPECT_EQ(warn.color, colors::cyan);

    // The warning removes itself at the end, which leaves the plain reference dangling. The Ref
    // turns false instead, so only it may be used from here on.
    const Ref<warning> ref = &warn;
    // Step stands at 61, so 238 frames reach 299, one short of the end.
    s.frames(299 - 61);
    EXPECT_TRUE(ref) << "frame 299";
    s.frame();
    EXPECT_FALSE(ref) << "gone on its 300th frame, so the queue moves on";
}

TEST(Warning, AlarmAndFadeInTheArcadeOnly) {
    for (const int calavan : {0, 1}) {
        SCOPED_TRACE(calavan ? "caravan" : "arcade");
        EnemySandbox s;
        s.g().calavan = calavan;
        play_music(s.w, "snd_music_stage01", true);
        // The handle is kept before the warning exists, so the later fade checks look at the stage
        // track itself and not at whatever sound was started since.
        const SoundHandle music = s.g().sound;

        const Ref<warning> warn = &s.make<warning>(120, s.top());
        EXPECT_EQ(warn->sound_flg, calavan ? 0 : 1);
        s.frame();
        EXPECT_EQ(warn->status, warning::showing);
        if (calavan) {
            EXPECT_EQ(s.audio.count("snd_warning"), 0);
            // A voice that was never asked to fade reads -1, while the arcade branch expects 3000
            // on the same field.
            EXPECT_EQ(s.audio.voice(music)->fade_ms, -1) << "the caravan track plays on";
        } else {
            const auto* alarm = s.audio.voice(s.g().sound_alert);
            ASSERT_NE(alarm, nullptr);
            EXPECT_EQ(alarm->asset, "snd_warning");
            EXPECT_EQ(alarm->priority, 1000);
            EXPECT_FALSE(alarm->loop);
            EXPECT_EQ(s.audio.voice(music)->fade_ms, 3000);
        }
        // One frame has run, so this stops at 299 with the warning still there, and the next frame
        // ends it.
        s.frames(298);
        EXPECT_TRUE(warn);
        s.frame();
        EXPECT_FALSE(warn) << "the same 300 frames either way";
        // Checked again after the whole run: the alarm starts once in the arcade and is not
        // repeated while the warning shows.
        EXPECT_EQ(s.audio.count("snd_warning"), calavan ? 0 : 1);
    }
}

TEST(Warning, CreatedAboveTheViewWaitsForTheScroll) {
    EnemySandbox s;
    s.g().scroll_speed = 1;
    // At a scroll of 1 the 32 pixels take 32 frames to close. After 31 it is still one pixel
    // short, with no word set, and two more carry it over the edge.
    warning& warn = s.make<warning>(120, s.top() - 32);
    s.frames(31);
    EXPECT_EQ(warn.status, warning::riding);
    EXPECT_TRUE(warn.word.empty());
    s.frames(2);
    EXPECT_EQ(warn.status, warning::showing);
    EXPECT_EQ(s.audio.count("snd_warning"), 1);
}

// --- health bars ---------------------------------------------------------------------------------

TEST(HealthBars, SmallBarFollowsItsEntityAndShowsOnlyWhileItCanBeHurt) {
    EnemySandbox s;
    enemy& e = s.target_with_locks(100, s.top() + 100, 4);  // 20 hit points
    e.damage = damage_state::passive;
    // Created away from the entity on purpose: the matching coordinates after one frame can only
    // come from following ins_id.
    hp1& bar = s.make<hp1>(0, 0);
    bar.ins_id = &e;

    s.frame();
    // The first frame takes the entity's current hit points as the full value, and later widths
    // are measured against it. Lowering hp before that frame would make a hurt entity look whole.
    EXPECT_EQ(bar.hps, 20);
    EXPECT_EQ(bar.x, e.x);
    EXPECT_EQ(bar.y, e.y);
    EXPECT_TRUE(drawn<DrawRect>(s.w, bar).empty()) << "not on its first frame";

    e.x = 140;
    s.frame();
    EXPECT_EQ(bar.x, 140);
    EXPECT_TRUE(drawn<DrawRect>(s.w, bar).empty()) << "an invulnerable entity shows no bar";

    for (const int state : {damage_state::active, damage_state::armoured, damage_state::wreck}) {
        SCOPED_TRACE("damage state " + std::to_string(state));
        e.damage = state;
        // With 5 of 20 points left the fill is 5 / 20 * 48 = 12 wide. It starts at the left end of
        // a 48 wide frame centred on the entity, so at 140 - 24 = 116, and shrinks towards that
        // end.
        e.hp = 5;
        s.frame();
        const auto rects = drawn<DrawRect>(s.w, bar);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_FALSE(rects[0].outline);
        EXPECT_EQ(rects[0].color, colors::cyan);
        EXPECT_EQ(rects[0].x1, 140 - 24);
        EXPECT_EQ(rects[0].y1, bar.y);
        EXPECT_EQ(rects[0].x2 - rects[0].x1, 12) << "a quarter of 48";
        EXPECT_EQ(rects[0].y2 - rects[0].y1, 5);
        EXPECT_TRUE(rects[1].outline);
        EXPECT_EQ(rects[1].color, colors::white);
        EXPECT_EQ(rects[1].x2 - rects[1].x1, 48);
    }

    const Ref<hp1> ref = &bar;
    e.hp = 0;
    s.frame();
    EXPECT_FALSE(ref) << "ends with its entity's hit points";
}

// Three ways for a bar to lose its subject: the entity is removed later, it has no hit points from
// the start, or ins_id was never set. The small bar outlives the first frame because its entity is
// still there then.
TEST(HealthBars, BarsEndWhenTheirEntityIsGoneOrAlreadySpent) {
    EnemySandbox s;
    enemy& gone = s.target_with_locks(100, s.top() + 100, 2);
    const Ref<hp1> small = &s.make<hp1>(0, 0);
    small->ins_id = &gone;
    enemy& spent = s.target_with_locks(60, s.top() + 100, 2);
    spent.damage = damage_state::inactive;
    spent.hp = 0;
    const Ref<hp2> big = &s.make<hp2>(0, 0);
    big->ins_id = &spent;
    const Ref<hp2> orphan = &s.make<hp2>(0, 0);
    s.frame();
    EXPECT_TRUE(small);
    EXPECT_FALSE(big) << "a bar for a spent entity ends on its first frame";
    EXPECT_FALSE(orphan);
    s.w.remove(gone);
    s.frame();
    EXPECT_FALSE(small);
}

TEST(HealthBars, BossBarSpansTheViewWithItsNumberWhateverTheState) {
    struct Case {
        double full, now;
        float width;
        const char* number;
    };
    // The width is now / full * 192, so 12.5 of 200 gives 12. The number drops the fraction and is
    // padded to five digits, which is why 12.5 reads 00012. In the last row the width is still
    // right, 100000 / 400000 * 192 = 48, though the number no longer fits.
    const Case cases[] = {
        {200, 200, 192, "00200"},
        {200, 50, 48, "00050"},
        {200, 12.5, 12, "00012"},
        {400000, 100000, 48, "00000"},  // more than five digits reads as five zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EnemySandbox s;
        enemy& mgr = s.make<enemy>(120, s.top());
        mgr.damage = damage_state::passive;
        // The full value has to be in place before the first frame, when the bar records it. The
        // reduced value follows only after that.
        mgr.hp = c.full;
        hp2& bar = s.make<hp2>(0, 0);
        bar.ins_id = &mgr;
        s.frame();
        EXPECT_TRUE(drawn<DrawRect>(s.w, bar).empty());
        mgr.hp = c.now;
        s.frame();
        EXPECT_EQ(bar.hps, c.full) << "full value from the first frame";
        const auto rects = drawn<DrawRect>(s.w, bar);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].x1, 24);
        EXPECT_EQ(rects[0].y1, s.top() + 60);
        EXPECT_EQ(rects[0].y2, s.top() + 70);
        EXPECT_FLOAT_EQ(rects[0].x2 - rects[0].x1, c.width);
        EXPECT_TRUE(rects[1].outline);
        EXPECT_EQ(rects[1].x1, 24);
        EXPECT_EQ(rects[1].x2, 216);
        const auto texts = drawn<DrawText>(s.w, bar);
        ASSERT_EQ(texts.size(), 2u);  // shadow, then the number
        EXPECT_EQ(texts[1].text, c.number);
        EXPECT_EQ(texts[1].color, colors::cyan);
        EXPECT_EQ(texts[1].align, Align::right);
        EXPECT_EQ(texts[1].x, 216);
        EXPECT_EQ(texts[1].y, s.top() + 40);
    }
}

// --- boss music ----------------------------------------------------------------------------------

TEST(BossSound, PlaysOnlyInTheArcadeWhileShipsRemain) {
    struct Case {
        int calavan, lives;
        bool plays;
    };
    // The arcade with ships left plays, down to the last one. Caravan mode or zero lives is enough
    // on its own to keep it silent.
    for (const Case c : {Case{0, 3, true}, Case{0, 1, true}, Case{1, 3, false}, Case{0, 0, false}}) {
        SCOPED_TRACE("calavan " + std::to_string(c.calavan) + " lives " + std::to_string(c.lives));
        EnemySandbox s;
        s.g().calavan = c.calavan;
        s.g().lives = c.lives;
        boss_sound(s.w);
        EXPECT_EQ(s.audio.started.size(), c.plays ? 1u : 0u);
        // The silent cases started no sound, so there is no voice to inspect.
        if (!c.plays) continue;
        const auto* music = s.audio.voice(s.g().sound);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->asset, "snd_music_boss");
        EXPECT_EQ(music->priority, 1000);
        EXPECT_TRUE(music->loop);
    }
}

// --- defeat --------------------------------------------------------------------------------------

TEST(BossDefeat, SweepsBulletsMissilesMarkersAndLasersThenPays) {
    EnemySandbox s;
    boss& b = s.make<plain_boss>(120, s.top() + 100);
    b.damage = damage_state::passive;  // so the group's own end-of-frame rule stays out of this
    // These arguments give 100 full hit points, the figure the score at the end of the test is
    // worked out from.
    b.size_boss({10, 20, 30}, {2, 3, 4}, 2);
    EXPECT_EQ(b.locks, 20);
    EXPECT_EQ(b.hps, 100);
    enemy& part = s.make<enemy>(60, s.top() + 100);
    // Three of each kind, so a sweep that removed only the first match would fail.
    for (int i = 0; i < 3; ++i) {
        s.make<bullet4>(20.0 + i, 7800);
        s.make<bullet_l>(40.0 + i, 7800);
        s.make<bullet_m>(60.0 + i, 7800);
        s.make<bullet3>(80.0 + i, 7800);
    }
    s.make<hp2>(0, 0).ins_id = &b;
    s.make<lock_marker>(120, 7700);
    s.make<hlaser>(120, 7900);
    // A non-zero value, so the reset to 0 shows.
    b.step_move = 77;

    // The last argument is the picture the wreck takes, read back below as subImage 2.
    boss_defeat(s.w, b, 2);
    EXPECT_FALSE(s.w.exists(Selector::of_group(group_bullet)));
    EXPECT_FALSE(s.w.exists<bullet_m>());
    EXPECT_FALSE(s.w.exists<hp2>());
    EXPECT_FALSE(s.w.exists<lock_marker>());
    EXPECT_FALSE(s.w.exists<hlaser>());
    // Other enemies are not deleted like the bullets: they are sent into their own wreck phase.
    EXPECT_EQ(part.status, enemy::wreck_phase);
    EXPECT_EQ(b.hp, 0);
    EXPECT_EQ(b.damage, damage_state::wreck);
    EXPECT_EQ(b.status, boss::defeated_phase);
    EXPECT_EQ(b.step_move, 0);
    EXPECT_EQ(b.subImage, 2);
    EXPECT_EQ(b.color, colors::dark_grey);
    EXPECT_EQ(s.w.count<shake>(), 1);
    ASSERT_EQ(s.w.count<bomMgr02>(), 1);
    EXPECT_TRUE(s.w.first<bomMgr02>()->ins_id.refers_to(&b));
    EXPECT_EQ(s.w.count<coin_random>(), 1);
    ASSERT_TRUE(s.w.exists<word_message>());
    EXPECT_EQ(s.w.first<word_message>()->word, "EXCELLENT!");
    // The pay is ten points for each full hit point, 100 * 10 = 1000. It goes by hps, since hp is
    // already 0 by now.
    EXPECT_DOUBLE_EQ(s.g().score, 100 * 10);
}

TEST(BossDefeat, APartFallsAloneAndStays) {
    EnemySandbox s;
    boss& part = s.make<plain_boss>(80, s.top() + 100);
    part.damage = damage_state::passive;
    // Set directly, without size_boss, because the score is taken from it: 40 * 10 = 400.
    part.hps = 40;
    s.make<bullet4>(20, 7800);
    // Unlike boss_defeat this leaves the field alone. It scatters hahen_random where the full
    // defeat drops coin_random, and shows the lesser caption.
    boss_part_death(s.w, part);
    EXPECT_TRUE(s.w.exists<bullet4>()) << "bullets fly on";
    EXPECT_EQ(part.damage, damage_state::wreck);
    EXPECT_EQ(part.status, boss::defeated_phase);
    EXPECT_EQ(part.color, colors::dark_grey);
    EXPECT_EQ(s.w.count<hahen_random>(), 1);
    EXPECT_EQ(s.w.count<bomMgr02>(), 1);
    EXPECT_EQ(s.w.first<word_message>()->word, "GREAT!");
    EXPECT_DOUBLE_EQ(s.g().score, 400);
}

// --- wrappers and stageend -----------------------------------------------------------------------

TEST(Wrappers, SilentWarningLivesAsLongAsTheWarningItMade) {
    EnemySandbox s;
    s.g().scroll_speed = 1;
    // Ten pixels above the view at a scroll of 1: nine frames leave it one short, and the next two
    // take it across, where it makes the warning.
    const Ref<warning_n> wrapper = &s.make<warning_n>(120, s.top() - 10);
    s.frames(9);
    EXPECT_FALSE(s.w.exists<warning>());
    s.frames(2);
    ASSERT_TRUE(s.w.exists<warning>());
    const Ref<warning> warn = s.w.first<warning>();
    // A warning made directly in this default sandbox has the flag at 1, as the first test shows,
    // so the 0 comes from the wrapper.
    EXPECT_EQ(warn->sound_flg, 0);
    EXPECT_EQ(warn->x, 120);
    s.frames(300);
    EXPECT_FALSE(warn);
    EXPECT_TRUE(wrapper) << "it looked before the warning ended";
    s.frame();
    EXPECT_FALSE(wrapper) << "gone in the first frame without its warning";
    EXPECT_EQ(s.audio.count("snd_warning"), 0);
}

// Each boss wrapper, at its trigger line, brings on its boss kind where it stands, with no
// music and no area clear of its own.
TEST(Wrappers, EachBringsItsBossSilencedAtItsTriggerLine) {
    struct Case {
        const char* wrapper;
        const char* boss;
        double trigger;  // above the room bottom
    };
    const Case cases[] = {{"core01Mgr_n", "core01Mgr", 600}, {"core02_n", "core02", 600},
                          {"daisenMgr_n", "daisenMgr", 600}, {"zanac_boss_n", "zanac_boss", 600},
                          {"raiden_boss_n", "raiden_boss", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrapper);
        EnemySandbox s;
        s.g().scroll_speed = 1;
        // The wrapper is created by its kind name, two pixels above its line. One frame leaves it
        // short of the line, and three frames in all take it past.
        s.w.create(s.w.kinds().find(c.wrapper), 120, s.bottom() - c.trigger - 2);
        s.frame();
        EXPECT_EQ(s.count(c.boss), 0) << "not before its line";
        s.frames(2);
        ASSERT_EQ(s.count(c.boss), 1);
        // The cast proves that the created kind derives from boss, which is needed to read
        // nextflg.
        const auto* b = dynamic_cast<const boss*>(s.w.first(Selector{s.w.kinds().find(c.boss), group_none}));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->nextflg, 0);
    }
}

TEST(Stageend, StopsTheScrollOnceEightHundredAboveTheBottom) {
    EnemySandbox s;
    s.g().scroll_speed = 2;
    stageend& stop = s.make<stageend>(120, s.bottom() - 810);
    // Five frames at speed 2 cover at most the 10 pixels to the line, and the scroll still runs.
    // The sixth takes the stopper beyond it.
    s.frames(5);
    EXPECT_EQ(s.g().scroll_speed, 2);
    s.frame();
    EXPECT_EQ(s.g().scroll_speed, 0);
    // Starting the scroll again by hand shows that the stop fires once. The stopper stays past its
    // line, as its y below confirms, yet the speed is left at 1.
    s.g().scroll_speed = 1;
    s.frames(5);
    EXPECT_EQ(s.g().scroll_speed, 1) << "only the first time";
    EXPECT_GT(stop.y, s.bottom() - 800);
}

}  // namespace
}  // namespace sw::game
