/*
 * Enters the core bosses, their parts and the bonus entrance under their kind names. core01Mgr
 * carries the boss group alone, so a defeat that puts the whole enemy group in status 9 passes it
 * by.
 */
#include "game/bosses/core_bosses.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_core_kinds(KindRegistry& r) {
    r.add<core02>("core02", group_enemy | group_boss);
    r.add<core01Mgr>("core01Mgr", group_boss);
    r.add<core01>("core01", group_enemy | group_boss);
    r.add<core01_1>("core01_1", group_enemy | group_boss);
    r.add<core01_2>("core01_2", group_enemy | group_boss);
    r.add<core01_3>("core01_3", group_enemy | group_boss);
    r.add<core01_4>("core01_4", group_enemy | group_boss);
    r.add<core03Mgr>("core03Mgr");
    r.add<core03>("core03", group_enemy | group_boss);
    r.add<secret>("secret");
}

}  // namespace sw::game
