// The enemy group's base kind: the fields every member carries and the hit rules it takes
// from here. Every member of the enemy group (enemy kinds, bosses and their parts, enemy
// bullets, item blocks and carriers) is a subclass of `enemy`.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class enemy : public Entity {
public:
    // Damage states: 0 not yet active, 1 active, 2 armoured (only lasers hurt), 8 a boss not
    // yet engaged, 9 a wreck.
    int damage = 1;
    double hp = 4;
    double hps = 4;
    int locks = 1;
    int lock = 1;
    int lockflg = 0;

    void on_create(World& w) override;
    void on_begin_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

    // Sizes the member as most kinds do: `locks` per difficulty, hps = hp = 5 x locks.
    void size_by_locks(int locks_easy, int locks_normal, int locks_hard, int mode);
};

}  // namespace sw::game
