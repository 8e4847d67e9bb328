/*
 * Enters the ground enemy classes in the registry, each under a string equal to its class name and
 * with the group bits that decide which group-wide operations reach it. It runs no game logic
 * itself.
 */
#include "game/enemies/ground.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_ground_kinds(KindRegistry& r) {
    r.add<houdai>("houdai", group_enemy);
    r.add<houdai_h>("houdai_h", group_enemy);
    // The turret tanks form one group, which the carrier boss ends as a whole.
    constexpr uint32_t tanks = group_enemy | group_sensha;
    r.add<sensha>("sensha", tanks);
    // This kind carries the enemy bit alone, so whatever acts on group_sensha passes it over.
    // Registering it with `tanks` would make it end with the others when that group is ended.
    r.add<sensha_h>("sensha_h", group_enemy);
    r.add<sensha01>("sensha01", tanks);
    r.add<sensha02>("sensha02", tanks);
    r.add<sensha03>("sensha03", tanks);
    r.add<sensha04>("sensha04", tanks);
    r.add<sensha05>("sensha05", tanks);
    r.add<sensha06>("sensha06", tanks);
    r.add<sensha07>("sensha07", tanks);
    r.add<sensha08>("sensha08", tanks);
    r.add<sensha09>("sensha09", tanks);
    r.add<sensha10>("sensha10", tanks);
    r.add<sensha11>("sensha11", tanks);
    r.add<sensha12>("sensha12", tanks);
    r.add<sensha13>("sensha13", tanks);
    r.add<tank00>("tank00", group_enemy);
    r.add<tank01>("tank01", group_enemy);
    r.add<tank02>("tank02", group_enemy);
    r.add<tank03>("tank03", group_enemy);
    r.add<tank04>("tank04", group_enemy);
    r.add<tank05>("tank05", group_enemy);
    r.add<tank06>("tank06", group_enemy);
    r.add<tank07>("tank07", group_enemy);
}

}  // namespace sw::game
