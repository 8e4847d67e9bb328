// The pause through the real game: when it can be opened, what freezing keeps, that resuming
// carries on as though no pause had come, the sounds, the menu, the way back to the title and
// the touch button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/frame/room_ids.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frontend/title.hpp"
#include "game/hud/displays.hpp"
#include "game/pause/pause.hpp"
#include "game/play_manager.hpp"
#include "game/player/ship.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

struct Paused : test::GameFixture {
    ButtonState& key(int code) { return w.input.keys[size_t(code)]; }
    // Down on this frame, up on the next.
    void tap(int code) {
        InputState::press(key(code));
        frame();
        InputState::release(key(code));
    }
    // Pointer 0 at a view position.
    void point(double vx, double vy) {
        w.input.pointer[0].x = float(vx);
        w.input.pointer[0].y = float(vy);
    }
    void finger_down() { InputState::press(w.input.pointer[0].left); }
    void finger_up() { InputState::release(w.input.pointer[0].left); }

    pause* the_pause() { return w.first<pause>(); }
    // Into area 1 and on until the pause listens (it first steps the frame after it is made).
    void play_until_armed() {
        enter("rm_stage01");
        while (!w.exists<pause>()) frame();
        frame();
        ASSERT_EQ(the_pause()->status, pause_menu::armed);
    }
    int frozen() const {
        int n = 0;
        w.each_entity([&](const Entity& e) { n += !e.active(); }, true);
        return n;
    }
    std::vector<std::string> texts() const {
        DrawList list;
        w.draw(list);
        std::vector<std::string> out;
        for (const DrawCommand& c : list)
            if (const auto* t = std::get_if<DrawText>(&c.what); t && t->color != colors::black)
                out.push_back(t->text);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Everything that makes up the state of play, frozen entities included, in creation order:
// each entity's kind, motion, counters, alarms and named fields, GameState, and the backdrop.
std::string snapshot(const World& w) {
    std::ostringstream s;
    s.precision(17);
    w.each_entity(
        [&](const Entity& ce) {
            Entity& e = const_cast<Entity&>(ce);  // fields() names them; nothing is written
            s << w.kind_name(e) << ' ' << e.x << ' ' << e.y << ' ' << e.hspeed() << ' ' << e.vspeed() << ' '
              << e.path_position << ' ' << e.status << ' ' << e.step << ' ' << e.subImage << ' ' << e.rot << ' '
              << e.visible;
            for (int a : e.alarm) s << ' ' << a;
            FieldList f;
            e.fields(f);
            for (const Field& field : f.fields())
                std::visit(
                    [&](auto* p) {
                        if constexpr (std::is_same_v<decltype(p), SoundHandle*>) s << ' ' << p->id;
                        else s << ' ' << *p;
                    },
                    field.ptr);
            s << '\n';
        },
        true);
    const GameState& g = gs(w);
    s << g.score << ' ' << g.lives << ' ' << g.lock_cnt << ' ' << g.player_x << ' ' << g.player_y << ' '
      << g.scroll_speed << ' ' << g.bg_speed << '\n';
    for (const BackgroundLayer& l : w.scene.layers) s << l.x << ' ' << l.y << ' ' << l.vspeed << ' ';
    s << w.scene.ground.offset_y << ' ' << w.scene.view_x << ' ' << w.scene.view_y << '\n';
    return s.str();
}

// The first line where two snapshots part, or "" when they agree.
std::string difference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ha = bool(std::getline(sa, la)), hb = bool(std::getline(sb, lb));
        if (!ha && !hb) return "";
        if (!ha || !hb || la != lb) return "line " + std::to_string(n) + ":\n  " + la + "\n  " + lb;
    }
}

TEST(PauseAvailability, OnlyFromThePlayManagersSixtiethFrameAndNotOnceDisabled) {
    Paused t;
    t.enter("rm_stage01");
    // P tapped over and over before the pause exists opens nothing.
    while (!t.w.exists<pause>()) {
        InputState::press(t.key(vk::p));
        t.frame();
        InputState::release(t.key(vk::p));
        t.frame();
        ASSERT_EQ(t.frozen(), 0);
    }
    EXPECT_EQ(t.w.first<gameMgr>()->step, 60);
    EXPECT_EQ(t.w.count<pause_btn>(), 1);
    EXPECT_DOUBLE_EQ(t.w.first<pause_btn>()->y, t.w.view_top() + 40);
    // Made during the frame, the pause hears P only from the next one.
    t.frames(1);
    t.tap(vk::p);
    EXPECT_EQ(t.the_pause()->status, pause_menu::menu_open);
    EXPECT_GT(t.frozen(), 0);

    // Disabled from outside (a game over): the button goes and the keys are ignored.
    Paused d;
    d.play_until_armed();
    d.the_pause()->status = pause_menu::disabled;
    d.frame();
    EXPECT_FALSE(d.w.exists<pause_btn>());
    d.tap(vk::p);
    InputState::press(d.w.input.pad[size_t(Pad::start)]);
    d.frame();
    EXPECT_EQ(d.the_pause()->status, pause_menu::disabled);
    EXPECT_EQ(d.frozen(), 0);
}

TEST(PauseFreeze, EverythingStandsStillThenCarriesOnAsIfNoPauseHadCome) {
    // Fire held all along, so shots are born on every kind of frame; the pause comes on each
    // frame of one volley period in turn, born-on-the-pausing-frame shots included.
    for (int at = 0; at < 7; ++at) {
        SCOPED_TRACE("paused " + std::to_string(at) + " frames into a volley period");
        Paused a, b;
        for (Paused* t : {&a, &b}) {
            t->play_until_armed();
            InputState::press(t->key(vk::space));
            t->frames(150);  // the ship is in and firing
            t->w.create(t->w.kinds().find("enemy"), 60, t->w.view_top() - 8).set_vspeed(1);
            t->frames(20 + at);
        }
        a.tap(vk::p);  // the pausing frame: the first half of a frame of play
        ASSERT_EQ(a.the_pause()->status, pause_menu::menu_open);
        const std::string frozen_state = snapshot(a.w);
        EXPECT_FALSE(a.w.exists<player>()) << "frozen entities are out of every query";
        a.frames(90);
        EXPECT_EQ(difference(snapshot(a.w), frozen_state), "") << "nothing moved, counted or timed while paused";
        a.tap(vk::p);  // read by the menu this frame, chosen on the next
        a.frame();  // the resuming frame: the second half
        ASSERT_EQ(a.the_pause()->status, pause_menu::armed);
        b.frame();
        EXPECT_EQ(difference(snapshot(a.w), snapshot(b.w)), "");
        a.frames(120);
        b.frames(120);
        EXPECT_EQ(difference(snapshot(a.w), snapshot(b.w)), "");
        EXPECT_EQ(a.w.count<pause_bg>() + a.w.count<btn>() + a.w.count<menu_controll>(), 0);
    }
}

TEST(PauseFreeze, TheClosedGateCoversTheFieldUnderTheMenu) {
    Paused t;
    t.play_until_armed();
    EXPECT_FALSE(t.w.scene.capture_requested) << "the gate pause keeps no copy of play";
    t.tap(vk::p);
    ASSERT_EQ(t.w.count<pause_bg>(), 1);
    DrawList list;
    t.w.draw(list);
    int captured = 0, halves = 0;
    const int left = t.w.sprite("spr_gate01"), right = t.w.sprite("spr_gate02");
    for (const DrawCommand& c : list) {
        captured += std::holds_alternative<DrawCaptured>(c.what);
        if (const auto* s = std::get_if<DrawSprite>(&c.what); s && (s->sprite == left || s->sprite == right)) {
            ++halves;
            EXPECT_EQ(s->alpha, 1) << "the gate is closed, not see-through";
        }
    }
    EXPECT_EQ(captured, 0);
    EXPECT_EQ(halves, 2);
    EXPECT_EQ(t.texts(), (std::vector<std::string>{"PAUSE", "RESUME", "RETURN TITLE"}));
}

TEST(PauseSound, TheFourChannelsPauseAndResumeWhereTheyStoodOtherSoundsPlayOn) {
    Paused t;
    t.play_until_armed();
    play_alert(t.w, "snd_1up", 500);
    play_hit(t.w, "snd_collision");
    play_bom(t.w, "snd_bom");
    play_sound(t.w, "snd_shot", 10);
    const GameState& g = t.g();
    const SoundHandle channels[] = {g.sound, g.sound_alert, g.sound_hit, g.sound_bom};
    EXPECT_EQ(t.audio.asset(g.sound), "snd_music_stage01");
    const size_t started = t.audio.started.size();
    auto states = [&] {
        std::vector<SoundState> out;
        for (SoundHandle h : channels) out.push_back(t.audio.state(h));
        return out;
    };
    t.tap(vk::p);
    EXPECT_EQ(states(), std::vector<SoundState>(4, SoundState::Paused));
    EXPECT_EQ(t.audio.playing("snd_shot"), 1) << "a sound on no channel plays on";
    t.frames(30);
    t.tap(vk::p);
    t.frame();
    EXPECT_EQ(states(), std::vector<SoundState>(4, SoundState::Playing));
    EXPECT_EQ(t.audio.started.size(), started) << "resumed, not started again";
}

TEST(PauseMenu, MovesWrapAndTheOpeningPressIsNoConfirm) {
    Paused t;
    t.play_until_armed();
    t.tap(vk::p);
    t.frames(3);
    pause& p = *t.the_pause();
    EXPECT_EQ(p.status, pause_menu::menu_open) << "the opening P was not taken as a confirm";
    auto colours = [&] { return std::vector<Color>{p.ins[0]->color, p.ins[1]->color}; };
    EXPECT_EQ(p.menu, 1);
    EXPECT_EQ(colours(), (std::vector<Color>{colors::cyan, colors::white}));
    t.tap(vk::up);
    t.frame();
    EXPECT_EQ(p.menu, 2) << "up from RESUME wraps to RETURN TITLE";
    EXPECT_EQ(colours(), (std::vector<Color>{colors::white, colors::cyan}));
    t.tap(vk::down);
    t.frame();
    EXPECT_EQ(p.menu, 1) << "down from RETURN TITLE wraps to RESUME";
    t.tap(vk::right);
    t.frame();
    EXPECT_EQ(p.menu, 1);

    // A finger pressed on RETURN TITLE only highlights it; slid off and lifted, nothing is chosen.
    const double top = t.w.view_top();
    const btn& title_btn = *p.ins[1].get();
    t.point(120, title_btn.y - top + 10);
    t.finger_down();
    t.frame();
    t.frame();
    EXPECT_EQ(p.menu, 2);
    t.point(120, 380);
    t.frame();
    t.finger_up();
    t.frame();
    t.frames(2);
    EXPECT_EQ(p.status, pause_menu::menu_open);
    EXPECT_EQ(t.w.room(), room::stage01);
    // Pressed and lifted on RESUME: play resumes, highlight back on item 1.
    t.point(120, p.ins[0]->y - top + 10);
    t.finger_down();
    t.frame();
    t.finger_up();
    t.frame();
    EXPECT_EQ(p.status, pause_menu::armed);
    EXPECT_EQ(p.menu, 1);
    EXPECT_EQ(t.frozen(), 0);
}

TEST(PauseMenu, ReturnTitleAndTheReturnKeysLeaveForAFreshTitleWithNothingLeft) {
    struct Case {
        const char* name;
        std::function<void(Paused&)> leave;
    };
    const Case cases[] = {
        {"RETURN TITLE chosen with the keys",
         [](Paused& t) {
             t.tap(vk::down);
             t.frame();
             t.tap(vk::space);
             t.frame();
         }},
        {"RETURN TITLE under a finger",
         [](Paused& t) {
             t.point(120, t.the_pause()->ins[1]->y - t.w.view_top() + 10);
             t.finger_down();
             t.frame();
             t.finger_up();
             t.frame();
         }},
        {"Backspace while the menu is open", [](Paused& t) { t.tap(vk::backspace); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paused t;
        t.play_until_armed();
        t.frames(30);
        t.tap(vk::p);
        t.frame();
        const SoundHandle music = t.g().sound;
        c.leave(t);
        ASSERT_EQ(t.w.room(), room::title);
        t.frame();
        EXPECT_EQ(t.audio.state(music), SoundState::Stopped) << "the title stops the paused music";
        std::vector<std::string> kinds;
        t.w.each_entity([&](const Entity& e) { kinds.push_back(std::string(t.w.kind_name(e))); }, true);
        for (const char* gone : {"player", "score", "footer", "time", "pause", "pause_btn", "pause_bg", "gameMgr"})
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), gone), 0) << gone;
        EXPECT_EQ(t.frozen(), 0);
        EXPECT_EQ(t.w.count<title>(), 1);
        EXPECT_EQ(t.g().score, 0);
    }
}

TEST(PauseButton, AFingerOnItOpensThePauseAndItGoesWithThePause) {
    Paused t;
    t.play_until_armed();
    const pause_btn& b = *t.w.first<pause_btn>();
    t.point(b.x + 12, b.y - t.w.view_top() + 12);  // its picture's middle: origin top-left
    t.finger_down();
    t.frame();
    EXPECT_EQ(t.the_pause()->status, pause_menu::menu_open) << "opened on the frame of the press";
    EXPECT_FALSE(t.w.exists<pause_btn>()) << "frozen with play while the menu is open";
    t.finger_up();
    t.frame();
    t.tap(vk::space);  // RESUME
    t.frame();
    EXPECT_EQ(t.the_pause()->status, pause_menu::armed);
    EXPECT_TRUE(t.w.exists<pause_btn>());
    t.w.remove(*t.the_pause());
    EXPECT_FALSE(t.w.exists<pause_btn>());
}

TEST(PauseVariant, TheFrozenFrameVariantPausesWithoutTheGate) {
    Paused t;
    t.play_until_armed();
    t.w.remove(*t.the_pause());
    t.w.create<pause2>(0, 0).arm();
    t.frame();
    t.tap(vk::p);
    pause2& p = *t.w.first<pause2>();
    EXPECT_EQ(p.status, pause_menu::menu_open);
    EXPECT_GT(t.frozen(), 0);
    EXPECT_FALSE(t.w.exists<pause_bg>());
    EXPECT_EQ(t.texts(), (std::vector<std::string>{"PAUSE", "RESUME", "RETURN TITLE"}));
    t.tap(vk::p);
    t.frame();
    EXPECT_EQ(p.status, pause_menu::armed);
    EXPECT_EQ(t.frozen(), 0);
}

}  // namespace
}  // namespace sw::game
