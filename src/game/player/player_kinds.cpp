#include "game/enemies/enemy.hpp"
#include "game/frame/wiring.hpp"
#include "game/player/ship.hpp"
#include "game/player/shots.hpp"

namespace sw::game {

void register_player_kinds(KindRegistry& r) {
    // The ship and everything attached to it ride along into the next room.
    r.add<player>("player", group_none, Survives::room_change);
    r.add<circle>("circle", group_none, Survives::room_change);
    r.add<long_>("long", group_none, Survives::room_change);
    r.add<powerup>("powerup", group_none, Survives::room_change);
    r.add<dead>("dead");
    r.add<shot>("shot");
    r.add<shot_ato>("shot_ato");
    r.add<backshot>("backshot", group_none, Survives::room_change);
}

void register_player_collisions(World& w) {
    // One rule covers enemies, their bullets and the bosses: every one of them is an `enemy`
    // in the enemy group. Only an active member hurts, and only a ship that can be hit.
    w.on_collision<player, enemy>(Selector::of<player>(), Selector::of_group(group_enemy), [](World&, player& ship, enemy& m) {
        if (m.damage == damage_state::active && ship.damage == damage_state::active) ship.hp -= 1;
    });
}

}  // namespace sw::game
