// Number formatting and the three text-drawing routines.
#include <gtest/gtest.h>

#include "game/hud/text.hpp"
#include "game/hud/hud_world.hpp"

namespace sw::game {
namespace {

// Checks number formatting against a table of strings, then the drawing routines against a table
// of draw commands. A value too long for its field is not cut: the field is filled with zeros by
// format and with spaces by format2. Fractions lose their decimals and are not rounded, so
// 99999999.9 still fits eight places. The drawing routines only append to the list they are given,
// so one list can collect the output of all three in call order.
TEST(HudFormat, PadsWithZerosOrSpacesAndBlanksWhatDoesNotFit) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {format(7, 2), "07"},
        {format(12, 2), "12"},
        {format(123, 2), "00"},
        {format(0, 8), "00000000"},
        {format(99999999, 8), "99999999"},
        {format(100000000, 8), "00000000"},
        {format(71.5, 8), "00000071"},  // a fraction shows its whole part
        {format(99999999.9, 8), "99999999"},
        {format(0.4, 3), "000"},
        {format("", 3), "000"},
        {format("AB", 2), "AB"},
        {format(5, 0), ""},
        {format2("X12", 4), " X12"},
        {format2("X5", 4), "  X5"},
        {format2("X1000", 4), "    "},
        {format2("", 3), "   "},
        {format2(42, 5), "   42"},
        {format2(123456, 5), "     "},
        {number_text(71.5), "71"},
        {number_text(1e12), "1000000000000"},
        {number_text(0), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(HudTextRoutines, ShadowCursorAndPlain) {
    hud_test::HudWorld h;
    const int menu = h.w.font("font_menu");
    DrawList out;
    text(h.w, out, 10, 20, "AB", colors::red, Align::right);
    text2(h.w, out, 10, 40, "CD", colors::cyan, Align::left);
    text3(h.w, out, 10, 60, "EF", colors::yellow, Align::center);
    struct Want {
        const char* s;
        float x, y;
        Color c;
        Align a;
    } want[] = {
        {"AB", 11, 21, colors::black, Align::right}, {"AB", 10, 20, colors::red, Align::right},
        {"CD_", 11, 41, colors::black, Align::left}, {"CD_", 10, 40, colors::cyan, Align::left},
        {"EF", 10, 60, colors::yellow, Align::center},
    };
    // The sizes must match before the loop starts, since it runs over the drawn commands and uses
    // the same index in the table.
    ASSERT_EQ(out.size(), std::size(want));
    for (size_t i = 0; i < out.size(); ++i) {
        // std::get throws if the command is not a text, so a wrong kind of draw fails the test
        // instead of being read as one.
        const DrawText& t = std::get<DrawText>(out[i].what);
        EXPECT_EQ(t.text, want[i].s) << i;
        EXPECT_EQ(t.x, want[i].x) << i;
        EXPECT_EQ(t.y, want[i].y) << i;
        EXPECT_EQ(t.color, want[i].c) << i;
        EXPECT_EQ(t.align, want[i].a) << i;
        EXPECT_EQ(t.font, menu);
        EXPECT_FALSE(out[i].screen);
    }
}

}  // namespace
}  // namespace sw::game
