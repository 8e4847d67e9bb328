#include "game/enemies/enemy.hpp"
#include "game/kinds.hpp"

namespace sw::game {

void register_enemy_kinds(KindRegistry& r) { r.add<enemy>("enemy", group_enemy); }
void register_enemy_collisions(World&) {}

}  // namespace sw::game
