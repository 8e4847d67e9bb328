#include "game/kinds.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

void register_player_kinds(KindRegistry& r) {
    r.add<player>("player", group_none, Survives::room_change);
    r.add<long_>("long", group_none, Survives::room_change);
}

void register_player_collisions(World&) {}

}  // namespace sw::game
