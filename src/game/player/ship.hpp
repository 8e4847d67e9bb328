// The player's ship and its companions.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class player : public Entity {
public:
    int step_move = 0;
    int damage = 0;
    double hp = 1;
    double spd = 4;
    int step_sprite = 0;
    int extend = 20000;
    int item_flg = 0;
    int shot = 0;
    Ref<> ins_c, insl, insbs, inslockon, inspw;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;
};

// The jet flame under the ship while it flies in.
class long_ : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
};

}  // namespace sw::game
