// The front end through the real game: menu moves, buttons under a finger, the gate, the title
// menu and logo, the difficulty screen and the area select, and the way from the title into play.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/frame/room_ids.hpp"
#include "game/frontend/gate.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/select.hpp"
#include "game/frontend/title.hpp"
#include "game/hud/displays.hpp"
#include "support/front_fixture.hpp"

namespace sw::game {
namespace {

using test::Front;
using test::TitleScreen;

// --- Menu input and buttons ----------------------------------------------------------------

TEST(MenuInput, PressesGiveMovesAndTheLaterOneWins) {
    // The keys go down in the same frame. Moves are numbered 8 up, 2 down, 4 left, 6 right and 9
    // confirm, and sounds is how many times snd_select plays, once for each direction pressed even
    // when only one of them wins.
    struct Case {
        std::vector<int> keys;
        int move;
        int sounds;
    } cases[] = {
        {{vk::up}, 8, 1},
        {{vk::s}, 2, 1},
        {{vk::a}, 4, 1},
        {{vk::right}, 6, 1},
        {{vk::up, vk::down}, 2, 2},   // later in the order up, down, left, right
        {{vk::right, vk::w}, 6, 2},
        {{vk::up, vk::space}, 9, 1},  // confirm overrides, without a sound of its own
        {{vk::x}, 9, 0},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so no key is still held from the case before.
        Front f;
        f.enter_room("rm_mode");
        f.w.remove_all<menu_controll>();  // the screen's own would sound too
        menu_controll& m = f.w.create<menu_controll>(0, 0);
        // Taken as a base, because entering the screen may already have played the sound.
        const int before = f.audio.count("snd_select");
        for (int k : c.keys) InputState::press(f.key(k));
        f.frame();
        EXPECT_EQ(m.move, c.move) << c.keys[0];
        EXPECT_EQ(f.audio.count("snd_select") - before, c.sounds) << c.keys[0];
        f.frame();  // keys held on never repeat
        EXPECT_EQ(m.move, 0);
    }
}

TEST(MenuInput, HeldStickRepeatsEveryTwentyFramesHeldPadDoesNot) {
    Front f;
    f.enter_room("rm_mode");
    f.w.remove_all<menu_controll>();
    menu_controll& m = f.w.create<menu_controll>(0, 0);
    // Exactly the threshold: 0.8 counts as pushed and 0.79 below does not. Held, it moves on
    // frames 1, 21 and 41, so frame 45 ends with no move.
    f.w.input.stick_y = 0.8f;
    std::vector<int> moves_at;
    for (int i = 1; i <= 45; ++i) {
        f.frame();
        if (m.move) moves_at.push_back(i);
    }
    EXPECT_EQ(moves_at, (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(m.move, 0);
    f.w.input.stick_y = 0.79f;  // just inside the threshold
    f.frames(40);
    // Still the three sounds of the three repeats, so 40 frames just under the threshold added
    // none.
    EXPECT_EQ(f.audio.count("snd_select"), 3);

    // The stick is centred first, so that a move counted below can only come from the pad.
    f.w.input.stick_y = 0;
    InputState::press(f.w.input.pad[size_t(Pad::down)]);
    int pad_moves = 0;
    for (int i = 0; i < 45; ++i) {
        f.frame();
        pad_moves += m.move == 2;
    }
    EXPECT_EQ(pad_moves, 1);
}

TEST(Buttons, FingerHighlightsSlidingOffChoosesNothingDisabledIgnoresIt) {
    Front f;
    f.enter_room("rm_mode");
    const double top = f.w.view_top();
    // The screen's menu counts from 1 while ins_btn counts from 0, so the button at index 2 is
    // menu 3. Buttons are placed from the view's top: index 0 at 120 and index 2 at 200.
    const mode& screen = *f.w.first<mode>();
    btn& hard = *screen.ins_btn[2].get();
    f.touch(120, top + 200 + 13);
    EXPECT_EQ(hard.pressed, 1);
    EXPECT_EQ(hard.subImage, 1);
    EXPECT_EQ(screen.menu, 3);
    EXPECT_EQ(hard.color, colors::cyan);
    // The frame between sliding and lifting lets the button see that the finger has left it. The
    // press is dropped there, so the lift chooses nothing, but the highlight stays on the row last
    // touched.
    f.point(120, top + 300);  // slide off, then lift
    f.frame();
    EXPECT_EQ(hard.pressed, 0);
    EXPECT_EQ(hard.subImage, 0);
    f.lift();
    f.frames(5);
    EXPECT_EQ(screen.status, screen.choosing);
    EXPECT_EQ(screen.menu, 3);

    btn& easy = *screen.ins_btn[0].get();
    // Disabled after the screen is built, so the button is still in its place and the tap really
    // lands on it. Neither pressed nor released may change.
    easy.status = btn::disabled;
    f.tap_at(120, top + 120 + 13);
    EXPECT_EQ(easy.pressed, 0);
    EXPECT_EQ(easy.released, 0);
    EXPECT_EQ(screen.status, screen.choosing);
}

TEST(Gate, ClosesInFortyFramesOpensInFortyAndReversesWhenOpenedEarly) {
    Front f;
    f.enter_room("rm_stage01");
    // Gate managers already in the room go first, since the exists checks further down must answer
    // for the one made here.
    f.w.remove_all<gateMgr>();
    gateMgr& g = f.w.create<gateMgr>(0, 0);
    // These references, like g, are good only while the gate exists. It goes on the frame after it
    // has fully opened, so they are not read past that point.
    gate01& l = *g.ins_l.get();
    gate02& r = *g.ins_r.get();
    EXPECT_EQ(l.x, -120);
    EXPECT_EQ(r.x, 120);
    EXPECT_EQ(l.y, f.w.view_top());
    // Each half covers 120 pixels in 40 frames, 3 a frame, so after 39 the left one is still 3
    // short of meeting at 0.
    f.frames(39);
    EXPECT_LT(l.x, 0);
    f.frame();
    EXPECT_EQ(l.x, 0);
    EXPECT_EQ(r.x, 0);
    f.frames(10);
    EXPECT_EQ(g.status, gateMgr::closed);
    EXPECT_EQ(l.x, 0);

    g.status = gateMgr::opening;
    f.frames(40);
    EXPECT_EQ(r.x, 120);
    EXPECT_EQ(l.x, -120);
    // Reaching the open position and being removed are separate frames: the halves are still there
    // after 40 and gone after 41.
    EXPECT_TRUE(f.w.exists<gate01>());
    f.frame();
    EXPECT_FALSE(f.w.exists<gateMgr>());
    EXPECT_FALSE(f.w.exists<gate01>());
    EXPECT_FALSE(f.w.exists<gate02>());

    gateMgr& early = f.w.create<gateMgr>(0, 0);
    f.frames(10);  // 30 px closed
    early.status = gateMgr::opening;
    // Ten frames take back the 30 pixels and one more removes the gate. An early opening starts
    // from where the halves are, not from fully closed.
    f.frames(11);
    EXPECT_FALSE(f.w.exists<gateMgr>());
    EXPECT_FALSE(f.w.exists<gate02>());
}

// --- Title ---------------------------------------------------------------------------------

TEST(Title, LeftAndRightResizeTheWindowWithoutMovingTheHighlight) {
    TitleScreen f;
    const btn& arcade = *f.t->ins1.get();
    const btn& calavan = *f.t->ins2.get();
    EXPECT_EQ(arcade.color, colors::cyan);
    EXPECT_EQ(calavan.color, colors::white);
    f.tap(vk::left);
    EXPECT_EQ(context(f.w).window_scale_request, -1);
    // Cleared between the two keys, so the 1 expected next comes from the second key alone.
    context(f.w).window_scale_request = 0;
    f.tap(vk::d);
    EXPECT_EQ(context(f.w).window_scale_request, 1);
    EXPECT_EQ(f.t->menu, 1);
    f.tap(vk::up);  // wraps from ARCADE to CALAVAN
    EXPECT_EQ(f.t->menu, 2);
    EXPECT_EQ(calavan.color, colors::cyan);
    EXPECT_EQ(arcade.color, colors::white);
    f.tap(vk::down);
    EXPECT_EQ(f.t->menu, 1);
}

TEST(Title, LogoTapsRaiseTheStartingLaserLevel) {
    {
        TitleScreen f;
        for (int i = 0; i < 3; ++i) {
            f.tap_logo();
            f.frames(60);  // the animation is over
        }
        // A run starts at level 5 and each tap that counts adds one, so three taps give 8. The
        // same level must still be there in the next room, which shows that leaving the title does
        // not reset it.
        EXPECT_EQ(f.g().laser_level, 8);
        EXPECT_EQ(f.audio.count("snd_item"), 3);
        f.tap(vk::space);  // ARCADE: the run starts with it
        ASSERT_TRUE(f.run_until([&] { return f.w.room() == room::mode; }, 60));
        EXPECT_EQ(f.g().laser_level, 8);
    }
    {
        // A tap that lands while the logo is still moving is ignored: of two taps only the first
        // counts, which gives 5 + 1 = 6.
        TitleScreen f;
        f.tap_logo();
        f.frames(20);
        const title_word_back& logo = *f.w.first<title_word_back>();
        EXPECT_EQ(logo.status, title_word_back::first_frame + 2);
        EXPECT_EQ(logo.subImage, 3);
        f.tap_logo();  // during the animation
        f.frames(40);
        EXPECT_EQ(logo.status, title_word_back::at_rest);
        EXPECT_EQ(f.g().laser_level, 6);
    }
    {
        // The level stops at 12. Seven of the ten taps raise it from 5, and the last three change
        // nothing and play no sound, hence the count of 7.
        TitleScreen f;
        for (int i = 0; i < 10; ++i) {
            f.tap_logo();
            f.frames(50);
        }
        EXPECT_EQ(f.g().laser_level, 12);
        EXPECT_EQ(f.audio.count("snd_item"), 7);
    }
}

TEST(Title, CalavanChosenByButtonLeavesForTheCaravanAfterSixtyFrames) {
    TitleScreen f;
    f.tap_at(120, f.w.view_top() + 212 + 13);
    // The choice puts the menu, the logo, the scores and the music away at once, while the room
    // itself changes only about a second later, once the score display and the gate have been
    // made.
    EXPECT_EQ(f.t->status, title::leaving);
    EXPECT_EQ(f.t->menu, 2);
    EXPECT_TRUE(f.w.exists<displays::score>());
    EXPECT_TRUE(f.w.exists<gateMgr>());
    EXPECT_FALSE(f.w.exists<btn>());
    EXPECT_FALSE(f.w.exists<title_word_back>());
    EXPECT_FALSE(f.w.exists<menu_controll>());
    EXPECT_TRUE(f.t->hiscore1.empty());
    EXPECT_EQ(f.audio.playing("snd_music_title"), 0);
    EXPECT_EQ(f.audio.count("snd_submit"), 1);
    f.frames(57);
    EXPECT_EQ(f.w.room(), room::title);
    ASSERT_TRUE(f.run_until([&] { return f.w.room() == room::calavan; }, 3));
}

// --- Difficulty and area select -------------------------------------------------------------

TEST(Difficulty, StartsOnNormalWhateverWasSavedAndSavesTheChoice) {
    Front f;
    // EASY is saved so that it differs from the NORMAL the highlight starts on. The saved mode is
    // loaded but does not move the highlight.
    f.save({{"mode", 1}});
    f.enter_room("rm_mode");
    const mode& screen = *f.w.first<mode>();
    EXPECT_EQ(f.g().mode, 1);
    EXPECT_EQ(screen.menu, 2);
    EXPECT_EQ(screen.ins_btn[1]->color, colors::cyan);
    f.tap(vk::down);
    f.tap(vk::down);  // HARD wraps to EASY
    EXPECT_EQ(screen.menu, 1);
    // Up from EASY wraps back to HARD, so the mode saved in the end is 3, neither the loaded 1 nor
    // the highlighted 2.
    f.tap(vk::up);
    f.tap(vk::space);
    EXPECT_EQ(screen.status, screen.leaving);
    EXPECT_EQ(f.g().mode, 3);
    EXPECT_EQ(context(f.w).save->read("mode"), 3);
    EXPECT_FALSE(f.w.exists<btn>());
    EXPECT_TRUE(f.run_until([&] { return f.w.room() == room::select; }, 30));
}

TEST(AreaSelect, OpenAreasFollowTheHighestAreaCleared) {
    // The areas open are those cleared plus the next one, up to all seven: 3 cleared opens 4,
    // while 7 still opens 7. With saved false no key is written, which tests a first start.
    struct Case {
        bool saved;
        int stage_clear;
        int open;
    } cases[] = {{false, 0, 1}, {true, 3, 4}, {true, 7, 7}};
    for (const Case& c : cases) {
        Front f;
        if (c.saved) f.save({{"stage_clear", double(c.stage_clear)}});
        f.enter_room("rm_select");
        const select& screen = *f.w.first<select>();
        EXPECT_EQ(screen.menu_max, c.open) << c.stage_clear;
        for (int i = 0; i < select::areas; ++i) {
            const bool open = i < c.open;
            const btn2& b = *screen.ins_btn[size_t(i)].get();
            const btn_st& p = *screen.ins_st[size_t(i)].get();
            EXPECT_EQ(b.word, "AREA" + std::to_string(i + 1));
            EXPECT_EQ(b.status == btn::enabled, open) << c.stage_clear << " area " << i + 1;
            // The first area is highlighted and therefore cyan, the other open ones are white and
            // the closed ones grey.
            EXPECT_EQ(b.color, i == 0 ? colors::cyan : open ? colors::white : colors::grey) << i + 1;
            EXPECT_EQ(p.color, open ? colors::white : colors::black) << i + 1;
            EXPECT_EQ(p.subImage, i + 1);
        }
    }
}

TEST(AreaSelect, HighlightWrapsOverOpenAreasAndTheChoiceLeadsToItsRoom) {
    Front f;
    // Two areas cleared leave three open, so up from the first wraps to 3 and down from there
    // returns to 1.
    f.save({{"stage_clear", 2}});
    f.enter_room("rm_select");
    const select& screen = *f.w.first<select>();
    const double top = f.w.view_top();
    f.tap(vk::up);
    EXPECT_EQ(screen.menu, 3);
    f.tap(vk::down);
    EXPECT_EQ(screen.menu, 1);
    f.tap_at(120, top + 80 + 36 * 5 + 13);  // area 5 is closed
    EXPECT_EQ(screen.menu, 1);
    EXPECT_EQ(screen.status, screen.choosing);
    EXPECT_EQ(screen.ins_btn[4]->color, colors::grey);
    // Touching an open area only highlights it; lifting the finger over it is what chooses it. The
    // button for area n starts 80 + 36n pixels below the view's top, which puts area 3 at 188.
    f.touch(120, top + 80 + 36 * 3 + 13);
    EXPECT_EQ(screen.menu, 3);
    f.lift();
    EXPECT_EQ(screen.status, screen.leaving);
    EXPECT_EQ(f.g().stage_cnt, 3);
    EXPECT_FALSE(f.w.exists<btn2>());
    EXPECT_FALSE(f.w.exists<btn_st>());
    ASSERT_TRUE(f.run_until([&] { return f.w.room() == room::stage03; }, 30));
}

// --- From the boot into play ------------------------------------------------------------------

TEST(FrontEnd, ArcadeLeadsThroughTheClosedGateIntoTheChosenArea) {
    Front f;
    start_boot(f.w);
    // A press cuts the boot short, so the title must come within 5 frames.
    f.tap(vk::space);
    ASSERT_TRUE(f.run_until([&] { return f.w.room() == room::title; }, 5));
    // The title has no menu_controll at first, and menu moves come from it, so the test waits for
    // one before confirming ARCADE.
    ASSERT_TRUE(f.run_until([&] { return f.w.exists<menu_controll>(); }, 200));
    f.frame();
    f.tap(vk::space);
    ASSERT_TRUE(f.run_until([&] { return f.w.room() == room::mode; }, 40));
    ASSERT_TRUE(f.w.exists<gateMgr>());
    EXPECT_TRUE(f.w.exists<displays::score>());
    f.frames(20);
    // The gate made on the title lives on into this room and finishes closing here. It stays
    // closed through the area select, so neither change of screen is seen in the open.
    EXPECT_EQ(f.w.first<gateMgr>()->status, gateMgr::closed);
    EXPECT_EQ(f.w.first<gate01>()->x, 0);
    f.tap(vk::space);
    ASSERT_TRUE(f.run_until([&] { return f.w.room() == room::select; }, 40));
    EXPECT_EQ(f.w.first<gateMgr>()->status, gateMgr::closed);
    f.tap(vk::space);
    ASSERT_TRUE(f.run_until([&] { return f.w.room() == room::stage01; }, 40));
    ASSERT_TRUE(f.w.exists<gateMgr>());
    EXPECT_EQ(f.w.first<gateMgr>()->status, gateMgr::opening);  // opened by the area's play manager
    // Enough for the 40 frames of opening and the one that removes the gate.
    f.frames(45);
    EXPECT_FALSE(f.w.exists<gateMgr>());
    EXPECT_FALSE(f.w.exists<gate01>());
    // Confirming without moving takes each screen's first highlight: area 1, and NORMAL, which is
    // mode 2.
    EXPECT_EQ(f.g().stage_cnt, 1);
    EXPECT_EQ(f.g().mode, 2);
}

}  // namespace
}  // namespace sw::game
