#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/enemy.hpp"
#include "game/frame/wiring.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"

namespace sw::game {

void register_enemy_kinds(KindRegistry& r) {
    r.add<enemy>("enemy", group_enemy);

    // Every bullet is a member of the enemy group; all but the missile also form the bullet
    // group, which a falling boss clears at once.
    constexpr uint32_t bullets = group_enemy | group_bullet;
    r.add<bullet>("bullet", bullets);
    r.add<bullet4>("bullet4", bullets);
    r.add<bullet2>("bullet2", bullets);
    r.add<bullet2_2>("bullet2_2", bullets);
    r.add<bullet5>("bullet5", bullets);
    r.add<bullet_circle>("bullet_circle", bullets);
    r.add<bullet_l>("bullet_l", bullets);
    r.add<bullet_l2>("bullet_l2", bullets);
    r.add<bullet_m>("bullet_m", group_enemy);
    r.add<bullet3>("bullet3", bullets);

    r.add<bom>("bom");
    r.add<bom_non>("bom_non");
    r.add<bom_s>("bom_s");
    r.add<collision>("collision");
    r.add<ato>("ato");
    r.add<hahen>("hahen");
    r.add<hahen_random>("hahen_random");
    r.add<bomMgr>("bomMgr");
    r.add<bomMgr02>("bomMgr02");
    r.add<bomMgrLarge>("bomMgrLarge");
    r.add<bomMgr03>("bomMgr03");
    r.add<enemy_destroy>("enemy_destroy");
}

void register_enemy_collisions(World& w) {
    // The member decides what a shot does to it (its damage state, or a rule of its own).
    w.on_collision<enemy, shot>(Selector::of_group(group_enemy), Selector::of<shot>(),
                                [](World& world, enemy& self, shot& s) { self.on_shot(world, s); });
    // The rear guard hurts on every frame of overlap and is never spent.
    w.on_collision<enemy, backshot>(Selector::of_group(group_enemy), Selector::of<backshot>(),
                                    [](World& world, enemy& self, backshot& guard) { self.on_backshot(world, guard); });
    // The sight passing over a member may lock it.
    w.on_collision<lockon, enemy>(Selector::of<lockon>(), Selector::of_group(group_enemy),
                                  [](World& world, lockon& sight, enemy& m) { sight.touch(world, m); });
}

}  // namespace sw::game
