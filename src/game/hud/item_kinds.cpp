#include "game/frame/wiring.hpp"
#include "game/hud/items.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

void register_item_kinds(KindRegistry& r) {
    r.add<item_l>("item_l");
    r.add<coin>("coin");
    r.add<coin_random>("coin_random");
    // Carriers and blocks can be shot, locked and lasered like any enemy.
    r.add<item_carrer>("item_carrer", group_enemy);
    r.add<item_carrer_c>("item_carrer_c", group_enemy);
    r.add<item_carrer_Mgr>("item_carrer_Mgr");
    r.add<item_carrer_c_Mgr>("item_carrer_c_Mgr");
    r.add<itemblock>("itemblock", group_enemy);
    r.add<itemblock_l>("itemblock_l", group_enemy);
    r.add<itemblock_c>("itemblock_c", group_enemy);
}

void register_item_collisions(World& w) {
    // The pickup area collects for the ship it follows.
    w.on_collision<circle, item_l>(Selector::of<circle>(), Selector::of<item_l>(), [](World& world, circle& area, item_l& it) {
        player* ship = area.ins_id.get();
        if (!ship) return;
        world.remove(it);
        pick_up_laser_item(world, *ship);
    });
    w.on_collision(Selector::of<circle>(), Selector::of<coin>(), [](World& world, Entity&, Entity& c) {
        pick_up_crystal(world);
        world.remove(c);
    });
}

}  // namespace sw::game
