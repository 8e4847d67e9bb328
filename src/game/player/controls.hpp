// Steering the ship by stick and by drag. These run on the ship and keep their state in its own
// fields; the input sets they read are on the ground floor (frame/controls.hpp).
#pragma once
#include "engine/world.hpp"
#include "game/frame/controls.hpp"

namespace sw::game {

class player;

// The stick of pad `slot` (only slot 0 exists) into the ship's xaxis / yaxis, and its length,
// capped at 1, into magnitude. No dead zone here: move_axis() applies it.
void get_gamepad(World& w, player& ship, int slot);
// Moves `e` straight by (sx, sy) x speed pixels when the uncapped length of (sx, sy) is at least
// `threshold`; a stick pushed into a corner thus moves a full `speed` on each axis.
void move_axis(Entity& e, double sx, double sy, double threshold, double speed);
// Drag steering: while the pointer is held the ship keeps the offset it had from the pointer
// when the touch began, and banks with the pointer's sideways travel.
void mouse_move(World& w, player& ship);

}  // namespace sw::game
