#include "game/enemies/special.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_special_kinds(KindRegistry& r) {
    r.add<enemyblock>("enemyblock", group_enemy);
    r.add<eye>("eye", group_enemy);
    r.add<hebi>("hebi", group_enemy);
    r.add<iwa>("iwa", group_enemy);
    r.add<razaro1>("razaro1", group_enemy);
    r.add<razaro2>("razaro2", group_enemy);
    r.add<razaro3>("razaro3", group_enemy);
    r.add<razaro4>("razaro4", group_enemy);
    // The managers carry no picture and nothing can touch them; the scenery is passed over by
    // shots, lasers and the ship alike. (The spawn marker `target` is the sight's.)
    r.add<eyeMgr>("eyeMgr");
    r.add<razaroMgr>("razaroMgr");
    r.add<ushi>("ushi");
}

}  // namespace sw::game
