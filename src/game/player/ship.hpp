// The player's ship and its companions: the pickup area, the fly-in jet flame, the pickup flash
// and the wreck; and the pickup rules the items call when they touch the pickup area.
#pragma once
#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

class player : public Entity {
public:
    enum phase : int { held = 0, rising = 1, settling = 2, in_play = 3, destroyed = 9 };  // held: by another screen
    // Its makers' orders: fly in from below the view; stay where another screen holds it.
    void fly_in() { status = rising; }
    void hold() { status = held; }

    int step_move = 0;
    int damage = damage_state::inactive;  // inactive: cannot be hit; active: can be; wreck: destroyed
    double hp = 1;
    double spd = 4;
    int step_sprite = 0;
    int extend = 20000;  // score step of the extra ships
    int item_flg = 0;    // set to 1 by whoever wants the pickup flash shown
    int shot = 0;        // volley counter of fire_shot()
    Ref<> ins_c, insl, insbs, inslockon, inspw;

    // Left stick (get_gamepad).
    double xaxis = 0, yaxis = 0, magnitude = 0;
    // Drag steering (mouse_move).
    int step_mouse = 0;
    double xm1 = 0, ym1 = 0, xp1 = 0, yp1 = 0;
    double xmove = 0, ymove = 0;
    double xm2 = 0, ym2 = 0, xp2 = 0, yp2 = 0;
    double dir = 0;
    int step_image = 0;
    double sx1 = 0, sx2 = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

private:
    void fly_in_rise(World& w);
    void fly_in_settle(World& w);
    void play(World& w);
    void destroy(World& w);
    void check_extend(World& w);
};

// The pickup area: follows its ship; items and crystals that touch it are collected.
class circle : public Entity {
public:
    // The area is only ever made by its ship, so it names the ship as one.
    Ref<player> ins_id;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// The jet flame under the ship while it flies in.
class long_ : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// The pickup flash over the ship.
class powerup : public Entity {
public:
    enum phase : int { flashing = 1 };  // its only state: the flash runs out on its frame count
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// The wreck left where the ship was destroyed.
class dead : public Entity {
public:
    enum phase : int { burning = 0 };  // its only state: the blast runs out on its frame count
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// A laser item touching the ship's pickup area: the sound, the flash, one more lock (or 1000
// points, without the combo, at the top level). The item removes itself.
void pick_up_laser_item(World& w, player& ship);
// A crystal touching the pickup area: the sound and one more crystal. The crystal removes itself.
void pick_up_crystal(World& w);

}  // namespace sw::game
