#include "game/enemies/enemy.hpp"

#include "game/frame/depths.hpp"

namespace sw::game {

void enemy::on_create(World& w) {
    damage = 1;
    step = status = 0;
    hp = hps = 4;
    subImage = 0;
    spname = w.sprite("spr_enemy");
    rot = 0;
    color = colors::white;
    lock = locks = 1;
    lockflg = 0;
    depth = depth::enemy;
}

void enemy::on_begin_step(World&) {
    if (damage != 9) color = colors::white;
}

void enemy::on_destroy(World& w) {
    if (Entity* s = ins_s.get()) w.remove(*s);
}

void enemy::fields(FieldList& f) {
    f.add("damage", damage);
    f.add("hp", hp);
    f.add("hps", hps);
    f.add("locks", locks);
    f.add("lock", lock);
    f.add("lockflg", lockflg);
}

void enemy::size_by_locks(int locks_easy, int locks_normal, int locks_hard, int mode) {
    locks = mode <= 1 ? locks_easy : mode == 2 ? locks_normal : locks_hard;
    hps = hp = 5.0 * locks;
    lock = locks;
    lockflg = 0;
}

}  // namespace sw::game
