// The text routines and the message entities that put words on the screen.
#pragma once
#include <string>

#include "engine/world.hpp"

namespace sw::game {

// The area banner: "AREA 1" … "AREA 7", or "SECRET AREA" in the bonus area.
void stageword(World& w);
// Types `text` out letter by letter at (x, view top + 120).
void word6(World& w, const std::string& text, double x);

}  // namespace sw::game
