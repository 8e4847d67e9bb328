/*
 * Ties the name of each boss kind to the class that is created for it, directly for the plain
 * boss, the warning, the stage end and the wrappers, and through one register function per family
 * for the rest.
 */
#include "game/bosses/boss_base.hpp"
#include "game/bosses/core_bosses.hpp"
#include "game/bosses/warning_and_wrappers.hpp"
#include "game/bosses/ground_boss.hpp"
#include "game/bosses/gunship.hpp"
#include "game/bosses/midbosses.hpp"
#include "game/bosses/ring_boss.hpp"
#include "game/bosses/urchin.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_boss_kinds(KindRegistry& r) {
    // The name "boss" creates a plain_boss, not the base class; being in group_enemy, it is also
    // reached by orders to that group.
    r.add<plain_boss>("boss", group_enemy | group_boss);
    r.add<warning>("warning");
    r.add<stageend>("stageend");
    register_midboss_kinds(r);

    // The wrappers: a queue waits on them as on the kind they bring.
    r.add<core01Mgr_n>("core01Mgr_n");
    r.add<core02_n>("core02_n");
    r.add<daisenMgr_n>("daisenMgr_n");
    r.add<zanac_boss_n>("zanac_boss_n");
    r.add<raiden_boss_n>("raiden_boss_n");
    r.add<warning_n>("warning_n");

    register_core_kinds(r);
    register_surface_boss_kinds(r);
    register_ring_boss_kinds(r);
    register_gunship_kinds(r);
    register_urchin_kinds(r);
}

}  // namespace sw::game
