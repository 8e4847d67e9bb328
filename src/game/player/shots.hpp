// The ship's guns: fire_shot() with its volleys, the shot itself, the muzzle flash and the rear
// guard that sits on the ship.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class player;

// A player bullet. Its collision box turns with its heading (image_angle); its picture always
// points straight up.
class shot : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// The muzzle flash: two pictures over three frames, left where the shot was made.
class shot_ato : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// The rear guard: rides on the ship from the end of the fly-in and hurts what it overlaps.
class backshot : public Entity {
public:
    enum phase : int { first_image = 0, second_image = 1 };
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// The game's shot(), called on the ship once per frame while the fire set is held: a volley
// every seventh call. The counter lives on the ship and survives a release, so a short tap can
// fire at once.
void fire_shot(World& w, player& ship);

}  // namespace sw::game
