#include "game/bosses/battleship.hpp"
#include "game/bosses/ground_boss.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_surface_boss_kinds(KindRegistry& r) {
    r.add<zanac_boss>("zanac_boss", group_enemy | group_boss);
    r.add<zanac_boss_sub>("zanac_boss_sub", group_enemy | group_boss);
    r.add<daisenMgr>("daisenMgr", group_boss);
    r.add<daisen1>("daisen1", group_enemy | group_boss);
    // The cannon soaks up shots like the ground units' gun heads.
    r.add<daisen1_h>("daisen1_h", group_enemy);
    r.add<daisen2>("daisen2", group_enemy | group_boss);
}

}  // namespace sw::game
