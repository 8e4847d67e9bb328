#include "game/kinds.hpp"
#include "game/player/ship.hpp"
#include "game/player/shots.hpp"

namespace sw::game {

void register_player_kinds(KindRegistry& r) {
    r.add<player>("player", group_none, Survives::room_change);
    r.add<long_>("long", group_none, Survives::room_change);
    r.add<shot>("shot");
    r.add<shot_ato>("shot_ato");
    r.add<backshot>("backshot", group_none, Survives::room_change);
}

void register_player_collisions(World&) {}

}  // namespace sw::game
