// The enemy bullets. The creator places one and sets its speed and direction (and, for the
// ring bullet, its launch mode); from then on it moves by itself, may steer, answers to shots
// like any member of the enemy group, and removes itself at its culling bounds. Each keeps a
// shadow. The sight never locks them, except the homing missile `bullet_m`.
#pragma once
#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

class player;

// The plain round bullet, and the base of every bullet kind.
class bullet : public enemy {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    // Culling bounds as offsets: removed when y <= view top + top, y >= room bottom + bottom,
    // x >= field width + right or x <= -left.
    struct Bounds {
        double top, bottom, right, left;
    };
    virtual const char* sprite_name() const { return "spr_bullet"; }
    virtual Bounds bounds() const { return {24, 24, 2, 2}; }
    // Removes the bullet once it is past its bounds; true if it did.
    bool cull(World& w);
    // The death of the small bullets: a wreck for the frame, a small explosion, gone. No score.
    void burst_small(World& w);
    // The picture toggles between its two frames every `period` frames.
    void blink(int period);
    // Drawing angle (and the angle of a turning collision box) along the heading.
    void face_heading();
};

// The common aimed shot.
class bullet4 : public bullet {
protected:
    const char* sprite_name() const override { return "spr_bullet4"; }
};

// A dart drawn along its heading.
class bullet2 : public bullet {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_bullet2"; }
};

class bullet2_2 : public bullet2 {
protected:
    const char* sprite_name() const override { return "spr_bullet2_2"; }
};

// The gunship's shot-proof dart; its shadow lies flat at 270 degrees.
class bullet5 : public bullet {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_end_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_bullet5"; }
    Bounds bounds() const override { return {-128, 24, 5, 5}; }
};

// One bullet of a ring: it stands still for 30 frames, then launches outward (mode 0) or
// toward where the ship is (mode 1, all such bullets of a ring on one heading).
class bullet_circle : public bullet {
public:
    double spd = 3;
    int mode = 0;
    int step_bullet = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const char* sprite_name() const override { return "spr_bullet_circle"; }
    Bounds bounds() const override { return {-72, 72, 72, 72}; }
};

// A segment of a boss's beam: shot-proof, moves straight at the speed its creator gives it.
class bullet_l : public bullet {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_bullet_l"; }
    Bounds bounds() const override { return {0, 36, 36, 36}; }
};

class bullet_l2 : public bullet_l {
protected:
    const char* sprite_name() const override { return "spr_bullet_l2"; }
};

// The homing missile: pushed down and outward for two frames, then steers after the ship at
// 2 pixels per frame at most, and bursts after 3 seconds. The one bullet the sight can lock,
// and the one that counts in the combo.
class bullet_m : public bullet {
public:
    Ref<player> target;
    int step1 = 0, step2 = 0, step3 = 0, step_sprite = 0, step_ato = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const char* sprite_name() const override { return "spr_bullet_m"; }
    Bounds bounds() const override { return {0, 36, 36, 36}; }
};

// The slow homing shell: drawn toward the ship for 2 seconds, then it bursts. Worth its score
// when shot down, without counting in the combo.
class bullet3 : public bullet {
public:
    Ref<player> target;
    int step_ato = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const char* sprite_name() const override { return "spr_bullet3"; }
    Bounds bounds() const override { return {-128, 30, 2, 2}; }
};

}  // namespace sw::game
