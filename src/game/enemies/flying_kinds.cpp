/*
 * Enters the concrete flying enemies in the registry, each under a string equal to its class name
 * and all in the enemy group. The bases flying_enemy, pincer and hatch_fighter are abstract, so
 * they get no entry here.
 */
#include "game/enemies/flying.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_flying_kinds(KindRegistry& r) {
    r.add<enemy01>("enemy01", group_enemy);
    r.add<enemy02>("enemy02", group_enemy);
    r.add<enemy03>("enemy03", group_enemy);
    r.add<enemy04>("enemy04", group_enemy);
    r.add<enemy05>("enemy05", group_enemy);
    r.add<enemy06>("enemy06", group_enemy);
    r.add<enemy07>("enemy07", group_enemy);
    r.add<enemy08>("enemy08", group_enemy);
    r.add<enemy09l>("enemy09l", group_enemy);
    r.add<enemy09r>("enemy09r", group_enemy);
    r.add<enemy10>("enemy10", group_enemy);
    r.add<enemy11>("enemy11", group_enemy);
    r.add<enemy11l>("enemy11l", group_enemy);
    r.add<enemy11r>("enemy11r", group_enemy);
}

}  // namespace sw::game
