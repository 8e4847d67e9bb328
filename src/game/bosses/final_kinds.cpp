#include "engine/kinds.hpp"
#include "game/bosses/gunship.hpp"
#include "game/bosses/ring_boss.hpp"
#include "game/bosses/urchin.hpp"

namespace sw::game {

// The managers stay out of the enemy group: a defeat that sets the whole group to status 9
// must not cut short the manager's own fall or count.
void register_ring_boss_kinds(KindRegistry& r) {
    r.add<enMgr>("enMgr", group_boss);
    r.add<en>("en", group_enemy | group_boss);
    r.add<en_sub1>("en_sub1", group_enemy | group_boss);
    r.add<en_sub2>("en_sub2", group_enemy | group_boss);
}

void register_gunship_kinds(KindRegistry& r) {
    r.add<raiden_boss>("raiden_boss", group_enemy | group_boss);
    r.add<raiden_boss_l>("raiden_boss_l", group_enemy | group_boss);
    r.add<raiden_boss_r>("raiden_boss_r", group_enemy | group_boss);
    r.add<raiden_boss_sub>("raiden_boss_sub", group_enemy | group_boss);
}

void register_urchin_kinds(KindRegistry& r) {
    r.add<urchinMgr>("urchinMgr", group_boss);
    r.add<urchin00>("urchin00", group_enemy | group_boss);
    r.add<urchinA>("urchinA", group_enemy | group_boss);
    r.add<urchinB>("urchinB", group_enemy | group_boss);
}

}  // namespace sw::game
