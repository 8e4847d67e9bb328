// Number formatting and the three ways of drawing a text, all in the menu font.
#pragma once
#include <string>
#include <string_view>

#include "engine/world.hpp"

namespace sw::game {

// The number's text padded on the left with "0" to `digits` characters; a text longer than
// that (or empty) becomes that many zeros.
std::string format(double value, int digits);
std::string format(std::string_view text, int digits);
// The same with spaces.
std::string format2(double value, int digits);
std::string format2(std::string_view text, int digits);
// The text form of a number as the game writes it: its whole part, rounded down, so a score
// carrying a fraction from a laser kill bonus never shows a decimal point nor grows past its
// field (71.5 reads 71).
std::string number_text(double value);

// With a one-pixel black drop shadow.
void text(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a);
// As text(), with a typing cursor "_" after the text.
void text2(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a);
// No shadow.
void text3(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a);

// A translucent backing panel in the look of the area bonus box (night blue, a steel rule
// inside its edge, gold studs at the corners), in room coordinates. Laid under the texts of a
// dialog drawn over live play, so enemies and bullets never cross the words.
void backing_panel(DrawList& out, double x1, double y1, double x2, double y2);
// The panels the arcade and the caravan share: behind "GAME OVER" (drawn at view top + 200),
// behind the two-line title of a results screen (view top + 48) and behind the ten-row
// results table (its header at room bottom - 300).
void game_over_panel(DrawList& out, double view_top);
void results_title_panel(DrawList& out, double view_top);
void results_table_panel(DrawList& out, double room_bottom);

}  // namespace sw::game
