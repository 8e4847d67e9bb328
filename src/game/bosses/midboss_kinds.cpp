#include "game/bosses/midbosses.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_midboss_kinds(KindRegistry& r) {
    r.add<mid01>("mid01", group_enemy);
    r.add<mid01l>("mid01l", group_enemy);
    r.add<mid01r>("mid01r", group_enemy);
    r.add<mid01Mgr>("mid01Mgr");
    r.add<mid02>("mid02", group_enemy);
    r.add<mid_long>("mid_long");
    r.add<mid02Mgr1>("mid02Mgr1");
    r.add<mid02Mgr2>("mid02Mgr2");
    // The hull stays in the enemy group: it is removed only with its manager, never destroyed.
    r.add<bigship>("bigship", group_enemy);
    r.add<bigship_h1>("bigship_h1", group_enemy);
    r.add<bigship_h2>("bigship_h2", group_enemy);
    r.add<bigshipMgr01>("bigshipMgr01");
    r.add<bigshipMgr02>("bigshipMgr02");
}

}  // namespace sw::game
