// The message routines and entities: where they appear, how long they stay, the typewriter,
// the rising credits, the score popup's edges and the pickup message.
#include <gtest/gtest.h>

#include "game/frame/depths.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/hud_world.hpp"

namespace sw::game {
namespace {

using hud_test::HudWorld;

// Steps a HudWorld one frame at a time at 60 frames a second and reads back what was drawn. A
// shadowed message yields two text draws, shadow first, so index 1 is the visible text throughout
// these tests.
TEST(HudMessages, RoutinesPlaceTheirTextAndExpireAfterTheirSeconds) {
    struct Case {
        const char* name;
        word_message& (*make)(World&);
        double y;
        Color color;
        double sec;
    } cases[] = {
        {"word", [](World& w) -> word_message& { return word(w, "AREA CLEAR", 1); }, 7800, colors::cyan, 1},
        {"bonus", [](World& w) -> word_message& { return bonus(w, "AREA CLEAR", 2); }, 7800, colors::cyan, 2},
        {"word_good", [](World& w) -> word_message& { return word_good(w, "AREA CLEAR", 1); }, 7780,
         colors::magenta, 1},
        {"word_bonus", [](World& w) -> word_message& { return word_bonus(w, "AREA CLEAR", 1); }, 7760,
         colors::magenta, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudWorld h;
        // The world owns the message, so this reference is good only until it expires; after the
        // stepping below, only exists() is asked.
        const word_message& m = c.make(h.w);
        EXPECT_EQ(m.x, 120);
        EXPECT_EQ(m.y, c.y);
        EXPECT_EQ(m.depth, depth::message);
        const auto draws = h.texts("AREA CLEAR");
        ASSERT_EQ(draws.size(), 2u) << "with a shadow";
        EXPECT_EQ(draws[1].x, 120);
        // The text is drawn 6 pixels above the entity's own y; no step has run yet, so this is a
        // drawing offset and not motion.
        EXPECT_EQ(draws[1].y, c.y - 6);
        EXPECT_EQ(draws[1].color, c.color);
        EXPECT_EQ(draws[1].align, Align::center);
        // Stops one frame short of the lifetime: for 2 seconds, 119 steps leave the message
        // standing and the 120th removes it.
        h.steps(int(c.sec * 60) - 1);
        EXPECT_TRUE(h.w.exists<word_message>());
        h.w.step();
        EXPECT_FALSE(h.w.exists<word_message>());
    }
}

TEST(HudMessages, StagewordNamesTheAreaOrTheSecretArea) {
    struct Case {
        int room, stage_cnt;
        // The secret area's count of 2 must not show through as "AREA 2": the room decides first,
        // the count only fills in the number.
        const char* banner;
    } cases[] = {{room::stage01, 1, "AREA 1"}, {room::stage07, 7, "AREA 7"}, {room::stage_bonus, 2, "SECRET AREA"}};
    for (const Case& c : cases) {
        HudWorld h(c.room);
        // Set before stageword() runs, because the finished banner is checked straight after the
        // call.
        h.g().stage_cnt = c.stage_cnt;
        const word_message& m = stageword(h.w);
        EXPECT_EQ(m.word, c.banner);
        EXPECT_EQ(m.x, 120);
        EXPECT_EQ(m.y, 7800);
        EXPECT_EQ(m.sec, 3);
        EXPECT_EQ(m.color, colors::cyan);
        h.steps(179);
        EXPECT_TRUE(h.w.exists<word_message>()) << c.banner;
        h.w.step();
        EXPECT_FALSE(h.w.exists<word_message>()) << c.banner;
    }
}

TEST(HudTypewriter, ALetterEveryFiveFramesWithAClickForEachButTheLineBreak) {
    HudWorld h;
    word3(h.w, "AB#C", 32);
    // Returns the visible text, which is drawn last. EXPECT_EQ does not stop the test, so an empty
    // list has to be caught before back() is called.
    auto shown = [&] {
        const auto all = h.texts();
        EXPECT_EQ(all.size(), 2u);
        return all.empty() ? std::string("?") : all.back().text;
    };
    EXPECT_EQ(shown(), "_");
    struct Frame {
        // Character n appears at step 5n: A at 5, B at 10, the break at 15, C at 20. The rows one
        // step earlier pin the exact frame, and the row at 200 shows that neither text nor clicks
        // grow afterwards.
        int step;  // the entity's own step count
        const char* text;
        int clicks;
    } frames[] = {{4, "_", 0}, {5, "A_", 1}, {9, "A_", 1}, {10, "AB_", 2}, {15, "AB#_", 2}, {19, "AB#_", 2},
                  {20, "AB#C_", 3}, {200, "AB#C_", 3}};
    int done = 0;
    for (const Frame& f : frames) {
        // The table holds absolute steps, so only the difference to the previous row is run, such
        // as 4, then 1, then 4.
        h.steps(f.step - done);
        done = f.step;
        EXPECT_EQ(shown(), f.text) << "step " << f.step;
        EXPECT_EQ(h.audio.count("snd_keybord"), f.clicks) << "step " << f.step;
    }
    const word3_message* m = h.w.first<word3_message>();
    ASSERT_NE(m, nullptr) << "the text stays until its creator removes it";
    EXPECT_EQ(m->status, 9);
    // Counts the line break as a character: A, B, # and C make 4, though only three of them
    // clicked.
    EXPECT_EQ(m->j, 4);
    EXPECT_EQ(m->x, 32);
    EXPECT_EQ(m->y, 7720);
    const auto draws = h.texts("AB#C_");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].x, 32);
    EXPECT_EQ(draws[1].y, 7714);
    EXPECT_EQ(draws[1].align, Align::left);
    EXPECT_EQ(draws[1].color, colors::cyan);
    // Handles 1 to 3 are the three clicks.
    for (uint32_t id = 1; id <= 3; ++id) {
        const auto* v = h.audio.voice(SoundHandle{id});
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->asset, "snd_keybord");
        EXPECT_EQ(v->priority, 10);
        EXPECT_FALSE(v->loop);
    }
}

TEST(HudTypewriter, Word6TypesTheSameWaySilently) {
    HudWorld h;
    word6(h.w, "THE ANCIENT PLANET", 40);  // 18 letters: complete after 90 frames
    // Spaces take their five frames too. The 17th character came at frame 85, so frame 89 still
    // lacks the final T.
    h.steps(89);
    EXPECT_EQ(h.texts("THE ANCIENT PLANE_").size(), 2u);
    h.w.step();
    EXPECT_EQ(h.texts("THE ANCIENT PLANET_").size(), 2u);
    EXPECT_EQ(h.w.first<word6_message>()->status, word6_message::typed);
    EXPECT_TRUE(h.audio.started.empty());
    EXPECT_FALSE(h.w.exists<word3_message>()) << "a kind of its own";
}

TEST(HudTypewriter, AnEmptyTextShowsOnlyTheCursor) {
    HudWorld h;
    word3(h.w, "", 0);
    // Well past the first five-frame tick, so a click or a read beyond the empty text would have
    // shown up by now.
    h.steps(20);
    EXPECT_EQ(h.w.first<word3_message>()->status, word3_message::typed);
    EXPECT_EQ(h.texts("_").size(), 2u);
    EXPECT_TRUE(h.audio.started.empty());
}

TEST(HudCredits, JumpToTheBottomLeftRiseAQuarterPixelAFrameThenWait) {
    HudWorld h;
    // The position passed here is deliberately unlike the one expected below: the first step
    // overwrites it with x 24 and y 8000.
    const word4_message& m = word4(h.w, 100, 7700, "PROGRAM#OSPREL");
    h.w.step();
    EXPECT_EQ(m.x, 24);
    // The jump and the first quarter pixel of the rise happen in the same step.
    EXPECT_EQ(m.y, 8000 - 0.25);
    EXPECT_EQ(m.status, 1);
    // Brings the total to 1399 frames, a quarter pixel short of the stop, so the status must still
    // be 1.
    h.steps(1398);
    EXPECT_EQ(m.status, 1);
    h.w.step();  // 1400 frames: 350 pixels
    EXPECT_EQ(m.y, 7650);
    EXPECT_EQ(m.status, 2);
    // The reference stays usable because this message is not removed at the end of its wait; it
    // only changes status and keeps its place.
    h.steps(600);
    EXPECT_EQ(m.status, 9);
    EXPECT_EQ(m.y, 7650);
    const auto draws = h.texts("PROGRAM#OSPREL");
    ASSERT_EQ(draws.size(), 2u) << "still on show";
    EXPECT_EQ(draws[1].x, 24);
    EXPECT_EQ(draws[1].y, 7650);
    EXPECT_EQ(draws[1].align, Align::left);
}

TEST(HudScorePopup, KeptInsideTheFieldAtItsEdges) {
    // Below x 10 the text is pinned to the left edge at 0, and near the right edge to 240. Both 10
    // and 230 still count as centred, so 9.9 and 10 lie on either side of the switch.
    struct Case {
        double x;
        float drawn_x;
        Align align;
    } cases[] = {{5, 0, Align::left},     {9.9, 0, Align::left},     {10, 10, Align::center}, {120, 120, Align::center},
                 {230, 230, Align::center}, {235, 240, Align::right}, {300, 240, Align::right}};
    for (const Case& c : cases) {
        HudWorld h;
        word5& p = h.w.create<word5>(c.x, 7700);
        // The fraction is cut off, not rounded: 1234.9 shows as +1234, where rounding would give
        // +1235.
        p.word = 1234.9;
        const auto draws = h.texts("+1234");
        ASSERT_EQ(draws.size(), 2u) << c.x;
        EXPECT_EQ(draws[1].x, c.drawn_x) << c.x;
        EXPECT_EQ(draws[1].y, 7700) << c.x;
        EXPECT_EQ(draws[1].align, c.align) << c.x;
        EXPECT_EQ(draws[1].color, colors::cyan);
        EXPECT_EQ(draws[0].x, c.drawn_x + 1) << "the shadow follows";
    }
}

TEST(HudPickupMessage, ClampedRisingOnItsPlateForOneSecond) {
    // The centre is held 48 pixels from either side of the 240-pixel field, so 47 moves to 48 and
    // 240 moves to 192.
    struct Case {
        double x, placed;
    } cases[] = {{0, 48}, {47, 48}, {100, 100}, {192, 192}, {240, 192}};
    for (const Case& c : cases) {
        HudWorld h;
        item_msg(h.w, c.x, 7900, "LASER L6", colors::cyan);
        const item_message* m = h.w.first<item_message>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->x, c.placed) << c.x;
        EXPECT_EQ(m->y, 7900);
    }

    HudWorld h;
    item_msg(h.w, 120, 7900, "1UP", colors::magenta);
    h.steps(10);
    const auto plate = h.sprites("spr_item_msg");
    ASSERT_EQ(plate.size(), 1u);
    EXPECT_EQ(plate[0].x, 120);
    // One pixel up per frame, so 10 frames take 7900 to 7890; the text sits one pixel above its
    // plate.
    EXPECT_EQ(plate[0].y, 7890);
    const auto draws = h.texts("1UP");
    ASSERT_EQ(draws.size(), 1u) << "no shadow";
    EXPECT_EQ(draws[0].x, 120);
    EXPECT_EQ(draws[0].y, 7889);
    EXPECT_EQ(draws[0].color, colors::magenta);
    EXPECT_EQ(draws[0].align, Align::center);
    // The plate lies under the text.
    const DrawList all = h.draw();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<DrawSprite>(all[0].what));
    // With the 10 steps above this makes 59, so the next step is the 60th and ends the message.
    h.steps(49);
    EXPECT_TRUE(h.w.exists<item_message>());
    h.w.step();
    EXPECT_FALSE(h.w.exists<item_message>());
}

// Starting at y 5, five steps bring it to 0, where it still exists; the sixth takes it above the
// room, long before its 60 frames are up.
TEST(HudPickupMessage, GoneWhenItLeavesTheRoom) {
    HudWorld h;
    item_msg(h.w, 120, 5, "1UP", colors::cyan);
    h.steps(5);
    EXPECT_TRUE(h.w.exists<item_message>());
    h.w.step();
    EXPECT_FALSE(h.w.exists<item_message>());
}

}  // namespace
}  // namespace sw::game
