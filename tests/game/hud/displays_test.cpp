// The score and high-score lines, the combo line, the footer and the area clock, as drawn.
#include <gtest/gtest.h>

#include "game/hud/displays.hpp"
#include "game/hud/hud_world.hpp"

namespace sw::game {
namespace {

using hud_test::HudWorld;

// Draws the score, footer and clock displays into a command list and compares what comes out.
// Every test builds a HudWorld, creates a display in it, writes the game state it reads, and
// filters the draw list by exact text or sprite name. Since drawing reads the current state, most
// changes show without a step; the record and the clock need one. The helper here accepts a text
// drawn once, or twice when a black shadow one pixel right and down comes first.
void expect_text(const std::vector<DrawText>& draws, float x, float y, Color c, Align a, bool shadow) {
    ASSERT_EQ(draws.size(), shadow ? 2u : 1u);
    const DrawText& t = draws.back();
    EXPECT_EQ(t.x, x);
    EXPECT_EQ(t.y, y);
    EXPECT_EQ(t.color, c);
    EXPECT_EQ(t.align, a);
    if (shadow) {
        EXPECT_EQ(draws[0].x, x + 1);
        EXPECT_EQ(draws[0].y, y + 1);
        EXPECT_EQ(draws[0].color, colors::black);
    }
}

TEST(HudScoreLines, ScoreAndHighScoreAtTheTopRight) {
    HudWorld h;
    h.w.create<displays::score>(0, 0);
    // The fraction is cut off, not rounded: 71.5 reads 71.
    h.g().score = 71.5;
    h.g().hi_score = 12345;
    expect_text(h.texts("SC 00000071"), 235, 7617, colors::cyan, Align::right, false);
    expect_text(h.texts("HI 00012345"), 235, 7605, colors::silver, Align::right, false);
    h.g().score = 123456789;
    EXPECT_EQ(h.texts("SC 00000000").size(), 1u) << "nine digits do not fit";
}

TEST(HudScoreLines, HighScoreFollowsTheScoreInTheStepNotInTheDraw) {
    HudWorld h;
    h.w.create<displays::score>(0, 0);
    // The two records differ so that the line tells which one is in use: a score of 500 beats 100
    // but not 900, so showing 500 means the arcade record was compared.
    h.g().hi_score = 100;
    h.g().hi_score_calavan = 900;
    h.g().score = 500;
    EXPECT_EQ(h.texts("HI 00000500").size(), 1u) << "the passing score is on show at once";
    EXPECT_EQ(h.g().hi_score, 100) << "drawing changes nothing";
    h.w.step();
    EXPECT_EQ(h.g().hi_score, 500);
    EXPECT_EQ(h.g().hi_score_calavan, 900) << "an arcade run leaves the caravan's record alone";

    // A caravan run shows and raises its own record.
    h.g().calavan = 1;
    // 1000 beats both records, yet only the caravan's may rise; the arcade one must still be 500
    // below.
    h.g().score = 1000;
    EXPECT_EQ(h.texts("HI 00001000").size(), 1u);
    h.w.step();
    EXPECT_EQ(h.g().hi_score_calavan, 1000);
    EXPECT_EQ(h.g().hi_score, 500);
    h.g().score = 10;
    h.w.step();
    EXPECT_EQ(h.g().hi_score_calavan, 1000) << "a record never falls";
    EXPECT_EQ(h.texts("HI 00001000").size(), 1u);
}

TEST(HudScoreLines, ComboLineFromTheSecondComboKillOn) {
    struct Case {
        int combo;
        // The number with its X is right-aligned in four places, so 1000 finds no room and leaves
        // five blanks after COMBO.
        const char* line;  // nullptr: not shown
    } cases[] = {{0, nullptr}, {1, nullptr}, {2, "COMBO   X2"}, {5, "COMBO   X5"}, {999, "COMBO X999"},
                 {1000, "COMBO     "}};
    for (const Case& c : cases) {
        HudWorld h;
        h.w.create<displays::score>(0, 0).combo_cnt = c.combo;
        int combo_lines = 0;
        // Counts the shadow too, so zero means neither of the two draws was made.
        for (const DrawText& t : h.texts()) combo_lines += t.text.starts_with("COMBO");
        if (!c.line) {
            EXPECT_EQ(combo_lines, 0) << c.combo;
            continue;
        }
        SCOPED_TRACE(c.combo);
        expect_text(h.texts(c.line), 120, 7740, colors::yellow, Align::center, true);
    }
}

TEST(HudFooter, ShipsCrystalsAndIcons) {
    HudWorld h;
    h.w.create<footer>(0, 0);
    h.g().lives = 3;
    h.g().cristal = 12;
    // The leading blank is part of the text; the lookup compares whole strings and would find
    // nothing without it.
    expect_text(h.texts("X03"), 25, 7980, colors::white, Align::left, false);
    expect_text(h.texts(" X012"), 75, 7980, colors::white, Align::left, false);

    const auto bar = h.sprites("spr_footer");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].x, 0);
    EXPECT_EQ(bar[0].y, 8000);
    const auto coin = h.sprites("spr_coin");
    ASSERT_EQ(coin.size(), 1u);
    EXPECT_EQ(coin[0].frame, 0);
    EXPECT_EQ(coin[0].x, 73);
    EXPECT_EQ(coin[0].y, 7989);
    // The 44 x 44 ship picture (origin in its middle) squeezed into 22 x 22 from (4, 7978).
    const auto ship = h.sprites("spr_player");
    ASSERT_EQ(ship.size(), 1u);
    EXPECT_EQ(ship[0].frame, 1);
    EXPECT_EQ(ship[0].xscale, 0.5f);
    EXPECT_EQ(ship[0].yscale, 0.5f);
    // Sprites are placed by their origin: 22 pixels in, scaled by 0.5, is 11, so the picture
    // covers x 4 to 26.
    EXPECT_EQ(ship[0].x, 4 + 11);
    EXPECT_EQ(ship[0].y, 7978 + 11);

    // One digit too many for each field, two for ships and three for crystals; both then read as
    // zeros, like the nine-digit score.
    h.g().lives = 123;
    h.g().cristal = 1000;
    EXPECT_EQ(h.texts("X00").size(), 1u);
    EXPECT_EQ(h.texts(" X000").size(), 1u);
}

TEST(HudFooter, GaugeShowsFreeHeldAndMissingLocks) {
    struct Case {
        // Held locks take the right end of the available pips: level 7 with 2 held gives 7 - 2 = 5
        // cyan, then 2 black, and the remaining 5 of 12 grey.
        int laser_level, lock_cnt;
        const char* pips;  // pip 1 to 12: c cyan (free), b black (held by a lock), g grey (not available)
    } cases[] = {
        {7, 2, "cccccbbggggg"},
        {5, 0, "cccccggggggg"},
        {12, 0, "cccccccccccc"},
        {12, 12, "bbbbbbbbbbbb"},
        {5, 5, "bbbbbggggggg"},
    };
    for (const Case& c : cases) {
        HudWorld h;
        h.w.create<footer>(0, 0);
        h.g().laser_level = c.laser_level;
        h.g().lock_cnt = c.lock_cnt;
        // A pip that is never drawn stays '?' and fails the comparison.
        std::string got(12, '?');
        for (const DrawSprite& s : h.sprites("spr_counter")) {
            EXPECT_EQ(s.y, 7980);
            const int i = (int(s.x) - 124) / 7;
            // The division truncates, so the position is computed back to reject a pip off the
            // 7-pixel grid: x 133 gives i = 1, but pip 1 belongs at 131.
            ASSERT_TRUE(i >= 1 && i <= 12 && int(s.x) == 124 + 7 * i) << s.x;
            got[size_t(i - 1)] = s.color == colors::cyan ? 'c' : s.color == colors::black ? 'b'
                                 : s.color == colors::grey ? 'g' : '?';
        }
        EXPECT_EQ(got, c.pips) << "laser_level " << c.laser_level << ", lock_cnt " << c.lock_cnt;
    }
}

TEST(HudClock, CaptionByDifficultyAndInTheBonusArea) {
    struct Case {
        // In the bonus room the word SECRET replaces the area number, so stage_cnt 2 must not show
        // up in the caption.
        int room, mode, stage_cnt;
        const char* caption;
        Color color;
    } cases[] = {
        {room::stage03, 1, 3, "AREA 3 EASY", colors::orange},
        {room::stage03, 2, 3, "AREA 3 NORMAL", colors::magenta},
        {room::stage07, 3, 7, "AREA 7 HARD", colors::red},
        {room::stage_bonus, 2, 2, "SECRET NORMAL", colors::magenta},
        {room::stage_bonus, 3, 2, "SECRET HARD", colors::red},
    };
    for (const Case& c : cases) {
        HudWorld h(c.room);
        h.g().mode = c.mode;
        h.g().stage_cnt = c.stage_cnt;
        h.w.create<displays::time>(0, 0);
        SCOPED_TRACE(c.caption);
        expect_text(h.texts(c.caption), 5, 7605, c.color, Align::left, false);
        const auto header = h.sprites("spr_header");
        ASSERT_EQ(header.size(), 1u);
        EXPECT_EQ(header[0].x, 0);
        EXPECT_EQ(header[0].y, 7600);
    }
}

TEST(HudClock, RunsOnlyInStatusOne) {
    HudWorld h;
    displays::time& clock = h.w.create<displays::time>(0, 0);
    // More than eight seconds' worth of frames, none of them counted before start().
    h.steps(500);
    expect_text(h.texts("TIME:00:00"), 5, 7617, colors::yellow, Align::left, false);
    clock.start();
    h.steps(59);
    EXPECT_EQ(h.texts("TIME:00:00").size(), 1u);
    h.steps(1);
    EXPECT_EQ(h.texts("TIME:00:01").size(), 1u);
    // 127 seconds are 7620 frames, less the 60 already run.
    h.steps((2 * 60 + 7) * 60 - 60);
    EXPECT_EQ(h.texts("TIME:02:07").size(), 1u);
    EXPECT_EQ(clock.step_min, 2);
    EXPECT_EQ(clock.step_sec, 7);
    EXPECT_EQ(clock.step, 0);
    clock.status = displays::time::at_zero;
    h.w.step();
    EXPECT_EQ(h.texts("TIME:00:00").size(), 1u) << "stopping sets it back to 00:00";
}

}  // namespace
}  // namespace sw::game
