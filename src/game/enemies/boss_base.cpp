/*
 * Lets code create or remove entities by kind name alone, and gives bosses a shared defeat that
 * runs at the end of the frame in which their hit points are found spent.
 */
#include "game/enemies/boss_base.hpp"

#include "game/enemies/bullets.hpp"
#include "game/frame/depths.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"

namespace sw::game {

Entity* create_by_name(World& w, std::string_view kind, double x, double y) {
    const KindId k = w.kinds().find(kind);
    return k == 0 ? nullptr : &w.create(k, x, y);
}

void remove_all_by_name(World& w, std::string_view kind) {
    if (const KindId k = w.kinds().find(kind)) w.remove_all(Selector{k, group_none});
}

void boss::on_create(World& w) {
    enemy::on_create(w);
    depth = depth::boss;
}

void boss::on_end_step(World& w) {
    if ((damage == 1 || damage == 2) && hp <= 0) {
        hp = 0;
        step = 0;
        damage = 9;
        status = 9;
        path_end();
    }
    // The block above leaves step at 0, so the defeat runs in that same frame as step becomes 1;
    // counting on from there keeps it from repeating.
    if (damage == 9 && ++step == 1) {
        defeat_effects(w, *this, 0);
        status = 9;
        w.each(Selector::of_group(group_enemy), [](Entity& e) {
            if (auto* m = dynamic_cast<enemy*>(&e)) m->hp = 0;
        });
        w.remove_all<hp2>();
        w.remove_all(Selector::of_group(group_bullet));
        w.remove_all<bullet_m>();
        word_good(w, "EXCELLENT!", 1);
        score(w, *this, hps);
    }
    if (y > w.room_bottom() + 128) w.remove(*this);
}

}  // namespace sw::game
