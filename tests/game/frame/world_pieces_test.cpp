// The generic pieces every screen shares: shadows, the shake, the caption, the star layers,
// the falling pieces, common() and the play manager.
#include <gtest/gtest.h>

#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/room_ids.hpp"
#include "game/hud/displays.hpp"
#include "game/pause/pause.hpp"
#include "game/play_manager.hpp"
#include "game/player/ship.hpp"
#include "game/stages/gameover.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

using test::GameFixture;

// Being both a gtest Test and a GameFixture, it lets a test body use w, g() and steps() directly.
// The view's top edge rests at y 7600 here, and the positions in the tests below are measured from
// it.
struct Frame : ::testing::Test, GameFixture {
    // A play room emptied of its caravan run, so only what a test makes is there.
    void SetUp() override {
        w.start(room::calavan);
        // The order matters: starting the room fills it, so the emptying has to come after.
        w.remove_everything();
        g().calavan = 0;
    }
};

TEST_F(Frame, ShadowOfARemovedOwnerDrawsNothingAndGoesNextFrame) {
    moon& owner = w.create<moon>(50, 7700);
    shadow& s = make_shadow(w, owner, w.sprite("spr_player"));
    Ref<shadow> rs = &s;
    w.step();
    // The first step puts the shadow 16 pixels right of and below its owner: 50 + 16 and 7700 +
    // 16.
    EXPECT_DOUBLE_EQ(s.x, 66);
    EXPECT_DOUBLE_EQ(s.y, 7716);
    w.remove(owner);
    DrawList list;
    // Drawing directly after the removal, with no step between, checks the one moment when the
    // shadow still exists but its owner does not. The reference s stays usable until the next
    // step, after which only the Ref may be asked.
    s.on_draw(w, list);
    EXPECT_TRUE(list.empty());
    w.step();
    EXPECT_FALSE(rs);
}

TEST_F(Frame, TwoShakesTenFramesApartShakeFortyFramesThenRest) {
    w.create<shake>(0, 0);
    // Holds the last frame on which the view was off its resting place, not a count of such
    // frames.
    int moved = 0;
    for (int f = 1; f <= 60; ++f) {
        // Created before the eleventh step, so the first shake has already run for ten.
        if (f == 11) w.create<shake>(0, 0);
        w.step();
        if (w.scene.view_x != 0 || w.scene.view_y != 7600) moved = f;
    }
    EXPECT_GE(moved, 38);
    EXPECT_LE(moved, 40);
    EXPECT_EQ(w.scene.view_x, 0);
    EXPECT_EQ(w.scene.view_y, 7600);
    EXPECT_FALSE(w.exists<shake>());
}

TEST_F(Frame, StarLayerOneBlinksHiddenElevenShownThirtyNine) {
    w.create<bgstar>(0, 0);
    std::string pattern;
    for (int f = 1; f <= 100; ++f) {
        w.step();
        pattern += w.scene.layers[1].visible ? '#' : '.';
    }
    // One cycle is 50 frames, so 100 frames must show it exactly twice. The single hidden frame at
    // its end joins the ten that open the next cycle, which makes the eleven hidden in a row.
    const std::string cycle = std::string(10, '.') + std::string(39, '#') + ".";
    EXPECT_EQ(pattern, cycle + cycle);
    EXPECT_FLOAT_EQ(w.scene.layers[0].vspeed, float(g().bg_speed));
}

TEST_F(Frame, CaptionIsKeptInsideTheField) {
    struct Case {
        double x;
        float drawn_x;
        Align align;
    } cases[] = {{230, 184, Align::left}, {-10, 0, Align::left}, {120, 120, Align::center}};
    // A caption at 230 is drawn at 184 to leave room for its text, one at -10 moves to 0, and one
    // at 120 stays there but is centred. Each is removed again before the next case.
    for (const Case& c : cases) {
        view& v = w.create<view>(c.x, 7700);
        v.src = "+100";
        DrawList list;
        v.on_draw(w, list);
        // Two entries are required before either is indexed. The black copy comes first, one pixel
        // to the right, so the cyan text is drawn over it.
        ASSERT_EQ(list.size(), 2u);
        const auto& shade = std::get<DrawText>(list[0].what);
        const auto& t = std::get<DrawText>(list[1].what);
        EXPECT_EQ(t.x, c.drawn_x) << c.x;
        EXPECT_EQ(t.align, c.align) << c.x;
        EXPECT_EQ(t.color, colors::cyan);
        EXPECT_EQ(shade.x, c.drawn_x + 1);
        EXPECT_EQ(shade.color, colors::black);
        w.remove(v);
    }
}

TEST_F(Frame, FallingPieceRidesTheScrollThenFallsThroughTheView) {
    g().scroll_speed = 2;
    // 8000 - 424 is 7576, which is 24 pixels above the view's top at 7600. The piece therefore
    // takes 12 frames at the scroll speed of 2 to reach the view.
    lad2red& piece = w.create<lad2red>(0, 8000 - 424);
    Ref<lad2red> rp = &piece;
    int frames = 0;
    // The Ref empties when the piece is removed. The limit of 1000 turns a piece that never leaves
    // into a failed check instead of an endless loop.
    while (rp && frames < 1000) {
        w.step();
        ++frames;
    }
    // 24 pixels at 2 per frame, then 400 at 3 per frame.
    EXPECT_NEAR(frames, 12 + 134, 2);
}

TEST_F(Frame, PieceMakerWaitsTwoToFiveWholeSeconds) {
    w.create<lad2redMgr>(0, 0);
    std::vector<int> made_at;
    int last = 0;
    for (int f = 1; f <= 60 * 40; ++f) {
        w.step();
        // A new piece shows as a rise in the number alive. The last count is updated on every
        // frame, so it also follows pieces that have left and the next rise is still seen.
        const int n = w.count<lad2red>();
        if (n > last) made_at.push_back(f);
        last = n;
    }
    // Even if every wait were the longest, 300 frames, the 2400 frames would give eight pieces, so
    // asking for seven does not depend on the random draw.
    ASSERT_GE(made_at.size(), 7u);
    // Starting from 0 measures the wait before the first piece by the same rule as the later gaps:
    // a multiple of 60 between 120 and 300.
    int prev = 0;
    for (int at : made_at) {
        const int gap = at - prev;
        EXPECT_EQ(gap % 60, 0) << at;
        EXPECT_GE(gap, 120);
        EXPECT_LE(gap, 300);
        prev = at;
    }
}

TEST_F(Frame, FixedAreaPictureIsPinnedAboveTheView) {
    // A speed is set beforehand so that the 0 expected after the step proves the entity stopped
    // the layer. The picture ends up at 7561, 39 pixels above the view's top.
    w.scene.layers[2].vspeed = 5;
    Ref<vtiledfalse> r = &w.create<vtiledfalse>(0, 0);
    w.step();
    EXPECT_FALSE(w.scene.layers[2].tiled);
    EXPECT_EQ(w.scene.layers[2].y, 7561);
    EXPECT_EQ(w.scene.layers[2].vspeed, 0);
    for (int i = 0; i < 400; ++i) w.step();
    EXPECT_FALSE(r);
}

TEST_F(Frame, TouchRingsAndTheSecondFinger) {
    InputState& in = w.input;
    in.pointer[1] = {100, 200, {}, {}};
    InputState::press(in.pointer[1].left);
    common_routine(w);
    EXPECT_TRUE(w.scene.rings.empty()) << "a second finger alone shows nothing";
    // Without this the second finger's old press would still count as new when the first finger
    // lands, and two rings would appear instead of one. Ring positions are in the room: 20 on the
    // screen becomes 7620.
    in.new_frame();
    in.pointer[0] = {10, 20, {}, {}};
    InputState::press(in.pointer[0].left);
    common_routine(w);
    ASSERT_EQ(w.scene.rings.size(), 1u);
    EXPECT_EQ(w.scene.rings[0].x, 10);
    EXPECT_EQ(w.scene.rings[0].y, 7620);
    in.new_frame();
    // The release and the new press need a frame between them to count as a fresh touch. The first
    // finger is still held meanwhile and adds no further ring.
    InputState::release(in.pointer[1].left);
    in.new_frame();
    InputState::press(in.pointer[1].left);
    common_routine(w);
    ASSERT_EQ(w.scene.rings.size(), 2u);
    EXPECT_EQ(w.scene.rings[1].x, 100);
    EXPECT_EQ(w.scene.rings[1].y, 7800);
}

TEST(AreaRoom, BackdropScrollsAndTheReturnKeyLeadsToAFreshTitle) {
    GameFixture f;
    f.enter("rm_stage01");
    f.steps(100);
    EXPECT_GT(f.w.scene.layers[0].y, 100);
    EXPECT_GT(f.w.scene.layers[2].y, 100);
    f.g().score = 5000;
    EXPECT_TRUE(f.w.exists<displays::score>());
    EXPECT_TRUE(f.w.exists<footer>());
    InputState::press(f.w.input.keys[vk::backspace]);
    f.w.step();
    f.w.input.new_frame();
    EXPECT_EQ(f.w.room(), room::title);
    // The title room may hold its own title and bgstar; an entity of another kind counts as left
    // over from the area.
    int left = 0;
    f.w.each_entity(
        [&](const Entity& e) { left += f.w.kind_name(e) != "title" && f.w.kind_name(e) != "bgstar"; }, true);
    EXPECT_EQ(left, 0) << "every entity is gone, survivors too";
    EXPECT_EQ(f.g().score, 0) << "the title starts a fresh run";
}

struct Manager : ::testing::Test, GameFixture {
    void SetUp() override { enter("rm_stage01"); }
    player* ship() { return w.first<player>(); }
    // Does by hand what a lost ship leaves behind for the play manager. The x is noted before the
    // removal, because ship() returns null afterwards; a ship must exist when this is called.
    void lose_ship() {
        g().player_x = ship()->x;
        --g().lives;
        w.remove(*ship());
    }
};

TEST_F(Manager, FirstShipComesInBelowTheMiddleAndThePauseAfterSixtyFrames) {
    w.step();
    ASSERT_NE(ship(), nullptr);
    EXPECT_EQ(ship()->x, 120);
    EXPECT_EQ(ship()->status, 1);
    // The view ends at 8000, so the ship starts 32 pixels below its bottom edge and comes in from
    // there.
    EXPECT_EQ(ship()->ystart, 8032);
    // One step has already run, so these make 59; the pause must appear on exactly the sixtieth.
    steps(58);
    EXPECT_FALSE(w.exists<pause>());
    w.step();
    EXPECT_TRUE(w.exists<pause>());
    EXPECT_EQ(w.first<pause>()->status, pause_menu::armed);
    EXPECT_EQ(w.first<displays::time>()->status, displays::time::running);
}

TEST_F(Manager, LostShipsComeBackAtTheLastXUntilTheLivesRunOut) {
    g().lives = 3;
    steps(100);
    // Moved away from the starting 120, so the return at 30 shows that the last position was used.
    // The 4 in cristal is there to be seen reset to 0.
    ship()->x = 30;
    g().cristal = 4;
    lose_ship();
    steps(59);
    EXPECT_EQ(ship(), nullptr);
    w.step();
    ASSERT_NE(ship(), nullptr);
    EXPECT_EQ(ship()->x, 30);
    EXPECT_EQ(g().cristal, 0);
    lose_ship();
    steps(60);
    ASSERT_NE(ship(), nullptr);
    // The third loss takes the last of three lives. The manager then makes the game over on the
    // very next step, without the 60-frame wait, and removes itself.
    lose_ship();
    EXPECT_EQ(g().lives, 0);
    w.step();
    EXPECT_TRUE(w.exists<gameover>());
    EXPECT_FALSE(w.exists<gameMgr>());
    steps(120);
    EXPECT_EQ(ship(), nullptr) << "nothing respawns after the game over";
}

TEST_F(Manager, ALossInTheFirstSecondIsNoticedOnlyAfterIt) {
    steps(10);
    lose_ship();
    steps(50);  // manager step 60
    EXPECT_EQ(ship(), nullptr);
    // A ship lost at step 10 is back at step 120, 110 frames later, where a loss after the first
    // second takes 60.
    steps(59);  // the one-second wait runs from step 61
    EXPECT_EQ(ship(), nullptr);
    w.step();
    EXPECT_NE(ship(), nullptr);
}

TEST(ManagerCarryOver, AShipFromTheLastAreaStaysAndRestartsItsCount) {
    GameFixture f;
    f.enter("rm_stage01");
    f.steps(300);
    player* ship = f.w.first<player>();
    ASSERT_NE(ship, nullptr);
    // The count alone would also be 1 if a new ship had replaced the old one; the Ref proves it is
    // the same entity. After 300 frames of play, a step of 1 or less shows its count was
    // restarted.
    Ref<player> keep = ship;
    f.w.goto_room(room::stage02);
    f.w.step();
    f.w.step();
    EXPECT_TRUE(keep);
    EXPECT_EQ(f.w.count<player>(), 1);
    EXPECT_LE(keep->step, 1);
}

}  // namespace
}  // namespace sw::game
