#include "game/kinds.hpp"

namespace sw::game {

void register_item_kinds(KindRegistry&) {}

void register_item_collisions(World&) {}

}  // namespace sw::game
