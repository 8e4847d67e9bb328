// The HUD as the real game shows it at the start of an area.
#include <gtest/gtest.h>

#include "game/hud/displays.hpp"
#include "game/hud/messages.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

// Enters rooms through the game fixture, so the HUD objects come from the game's own start-up and
// not from the test. After some frames the drawn texts are compared with a list of expected text,
// place, colour and alignment.
struct Shown {
    std::string text;
    float x, y;
    Color color;
    Align align;
};

void expect_shown(const std::vector<DrawText>& texts, const Shown& s) {
    // Only the first draw with this text is checked. A missing text is reported without stopping,
    // so the other entries are still compared.
    for (const DrawText& t : texts)
        if (t.text == s.text) {
            EXPECT_EQ(t.x, s.x) << s.text;
            EXPECT_EQ(t.y, s.y) << s.text;
            EXPECT_EQ(t.color, s.color) << s.text;
            EXPECT_EQ(t.align, s.align) << s.text;
            return;
        }
    ADD_FAILURE() << "not on screen: \"" << s.text << "\"";
}

TEST(HudInPlay, AreaOneShowsScoreClockFooterAndBanner) {
    test::GameFixture f;
    f.enter("rm_stage01");
    f.g().hi_score = 4321;
    // Late enough for the clock to have passed 60 running frames and read 00:01, early enough for
    // the AREA 1 banner to be up still.
    f.steps(70);
    EXPECT_EQ(f.w.count<displays::score>(), 1);
    EXPECT_EQ(f.w.count<footer>(), 1);
    ASSERT_EQ(f.w.count<displays::time>(), 1);
    EXPECT_EQ(f.w.first<displays::time>()->status, displays::time::running) << "the play manager starts the clock";
    const auto texts = f.texts(false);
    const Shown want[] = {
        {"SC 00000000", 235, 7617, colors::cyan, Align::right},
        {"HI 00004321", 235, 7605, colors::silver, Align::right},
        {"AREA 1 EASY", 5, 7605, colors::orange, Align::left},
        {"TIME:00:01", 5, 7617, colors::yellow, Align::left},
        {"X03", 25, 7980, colors::white, Align::left},
        {" X000", 75, 7980, colors::white, Align::left},
        {"AREA 1", 120, 7794, colors::cyan, Align::center},
    };
    for (const Shown& s : want) expect_shown(texts, s);
}

TEST(HudInPlay, BonusAreaNamesItselfSecret) {
    test::GameFixture f;
    f.enter("rm_stage_bonus");
    // Set after entering the room; the caption must still say HARD.
    f.g().mode = 3;
    f.steps(2);
    const auto texts = f.texts(false);
    expect_shown(texts, {"SECRET HARD", 5, 7605, colors::red, Align::left});
    expect_shown(texts, {"SECRET AREA", 120, 7794, colors::cyan, Align::center});
}

}  // namespace
}  // namespace sw::game
