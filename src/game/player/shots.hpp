// The ship's guns: shot() with its volleys, the shot itself, the muzzle flash and the rear
// guard that sits on the ship.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class player;

class shot : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

class shot_ato : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
};

class backshot : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// Once per frame while the fire set is held: a volley every seventh call.
void fire_shot(World& w, player& ship);

}  // namespace sw::game
