// The text routines and the message entities that put words on the screen.
#pragma once
#include <string>

#include "engine/world.hpp"

namespace sw::game {

// The area banner: "AREA 1" … "AREA 7", or "SECRET AREA" in the bonus area.
void stageword(World& w);
// The rising pickup message at (x, y), x kept within 48..192.
void item_msg(World& w, double x, double y, const std::string& text, Color color);
// "GOOD! +500", "EXCELLENT!" and the like, in magenta at view top + 180.
void word_good(World& w, const std::string& text, double seconds);
// In magenta at view top + 160.
void word_bonus(World& w, const std::string& text, double seconds);
// Types `text` out letter by letter at (x, view top + 120).
void word6(World& w, const std::string& text, double x);

}  // namespace sw::game
