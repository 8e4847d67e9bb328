#include "game/kinds.hpp"

namespace sw::game {

void register_enemy_kinds(KindRegistry&) {}
void register_enemy_collisions(World&) {}

}  // namespace sw::game
