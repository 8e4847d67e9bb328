// The health bars of bosses and their parts.
#pragma once
#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

// A bar following `ins_id` (an enemy-group member): it samples the entity's hit points and
// damage state each frame, takes its full value on its first frame, and removes itself when
// the entity is gone or out of hit points.
class health_bar : public Entity {
public:
    // A bar is only ever made for an enemy, so it names its owner as one.
    Ref<enemy> ins_id;
    double hp = 0;
    double hps = 0;
    int damage = damage_state::inactive;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    // The share of the full value left, within 0..1 (0 for a bar with no full value).
    double fill() const;
};

// The small bar that rides on its entity, shown only while that entity can be hurt or lies
// wrecked.
class hp1 : public health_bar {
public:
    void on_draw(const World& w, DrawList& out) const override;
};

// The boss bar across the top of the view, with the hit points as a number above it.
class hp2 : public health_bar {
public:
    void on_draw(const World& w, DrawList& out) const override;
};

}  // namespace sw::game
