// Every kind of the game, registered once in a fixed order, and every collision rule.
#pragma once
#include "engine/kinds.hpp"
#include "engine/world.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

const KindRegistry& kinds();
// The collision rules between kinds and groups, in the order they run each frame.
void register_collisions(World& w);

}  // namespace sw::game
