// Small pieces the last three bosses share: pictures with their own frames for the dead and
// red states, a move toward a point, and the defeat with the parts of the sweep a boss may keep.
#pragma once
#include "game/bosses/framework.hpp"

namespace sw::game::late {

// The frames a boss part's picture has for its states. A part shown dark grey (dead) or red
// (second phase) is drawn from its own wreck or crimson frame, untinted, instead of having
// its picture multiplied by the colour, which would flatten the shading; -1: no such frame,
// the colour tints the picture as usual.
struct StateFrames {
    int red = -1;
    int dead = -1;
};
void draw_by_state(const Entity& e, DrawList& out, StateFrames frames);

// Heads for (tx, ty) at `speed`, never overshooting; true once within `reach`, and it then stops.
bool move_toward(Entity& e, double tx, double ty, double speed, double reach);

// What a defeat may leave out: hit points and path kept (the defeat begins with the effects),
// missiles and homing lasers left flying.
struct DefeatOptions {
    bool keep_hp_and_path = false;
    bool keep_missiles = false;
    bool keep_lasers = false;
};
// The defeat of a boss body or manager with those steps left out; it ends in damage state 9
// and phase 9.
void defeat(World& w, boss& self, int defeated_frame, const DefeatOptions& options);

}  // namespace sw::game::late
