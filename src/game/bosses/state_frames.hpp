// Pictures of the last three bosses' parts with their own frames for the dead and red states.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

// The frames a boss part's picture has for its states. A part shown dark grey (dead) or red
// (second phase) is drawn from its own wreck or crimson frame, untinted, instead of having
// its picture multiplied by the colour, which would flatten the shading; -1: no such frame,
// the colour tints the picture as usual.
struct StateFrames {
    int red = -1;
    int dead = -1;
};
void draw_by_state(const Entity& e, DrawList& out, StateFrames frames);

}  // namespace sw::game
