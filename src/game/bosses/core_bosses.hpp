// The core bosses: core02, the body that ends area 1, fading in and out between an upper and a
// lower station and turning red at 40 % of its hit points.
#pragma once
#include <array>

#include "game/bosses/warning_and_wrappers.hpp"

namespace sw::game {

class core02 : public boss {
public:
    enum phase : int {
        arrive = 0,       // riding the scroll to 200 above the view
        descend = 1,      // on to the upper station's line
        to_station = 2,   // flying to the upper station
        appearing = 3,    // rising out of its hatch, the bar, then open to hits
        upper = 4,        // the upper station's attack, then the move down
        lower = 5,        // the lower station's attack, then the move up
        rage_return = 6,  // at 40 %: back to the upper station in red
        rage = 7,
        fallen = 9,
        cleared = 10,  // the area clear is made
    };
    // The two stations it jumps between, on the field centre line.
    double x1 = 120, y1 = 0, x2 = 120, y2 = 0;
    int s_height = 5;  // rows of the fade-in picture (frame 2) shown, out of 144
    int laser_cnt = 0;  // lasers since the laser sound was last allowed
    int step_laser = 0, step_bullet = 0, step_missile = 0;
    int subImageFlg = 0, step_sprite = 0;

    static constexpr int picture = 144;  // the body's picture is 144 x 144

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void show_shadow(bool shown);
    void fire_laser(World& w);
    void fire_missiles(World& w);
    void fire_spiral(World& w, bool reversed, double speed, bool face);
    void fire_upper_spiral(World& w);
    void rage_spiral_right(World& w);
    void rage_spiral_left(World& w);
    void come_on(World& w);
    void appear(World& w);
    void upper_attack(World& w);
    void lower_attack(World& w);
    // The move from one station to the other, `t` frames after it began: it sinks into its
    // hatch, is gone, reappears at (to_x, to_y) and rises, and takes up `next_status` (the
    // frames are named beside its timelines). Its shadow hides at frame `shadow_off`.
    void change_station(int t, double to_x, double to_y, int shadow_off, int next_status);
    void rage_attack(World& w);
    void drive_backdrop(World& w);
};

// The area 3 boss: a manager carrying the core and four armour pieces in formation; once three
// of the five are down it regroups and brings them all back in red.
class core01_piece;
class secret;

// The manager's phases, which its core follows (the armour pieces take only the revival and
// the sinking).
namespace core01_phase {
enum : int {
    arrive = 0,   // riding the scroll to its line, where it makes the five
    descend = 1,  // riding on to its station
    fight = 2,    // the first sweep
    regroup = 3,  // three of the five down: to the centre
    gather = 4,   // a second's pause there
    revive = 5,   // every piece back in red
    red_sweep = 6,  // the second sweep
    fallen = 9,   // drifting back along its sweep
    sinking = 10,   // the wreck falls out of the view
};
}

class core01Mgr : public boss {
public:
    // The core, then the pieces left, right, rear left, rear right.
    std::array<Ref<core01_piece>, 5> pieces;
    int cnt = 0;           // pieces lying dead this frame
    int step_destroy = 0;  // frames since the defeat

    static constexpr int gather_frames = 60;  // the pause at the centre before the revival
    static constexpr int drift_frames = 2 * 60;  // back along the sweep before the wreck sinks

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

private:
    void make_pieces(World& w);
    void fall(World& w);
    void drift_back(World& w);
    template <class F>
    void each_piece(F&& f);
};

// One of the five: takes its place from the manager and answers to the manager's phases.
class core01_piece : public boss {
public:
    Ref<core01Mgr> mgr;
    int step_sprite = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

    // The manager's orders: take its phase (the core, while the manager fights); open the
    // first sweep; come back in red; sink with the wreck.
    void follow(int manager_phase) { status = manager_phase; }
    void order_fight() {
        status = core01_phase::fight;
        step_move = 0;
    }
    void order_revive() { status = core01_phase::revive; }
    void order_sink() { status = core01_phase::sinking; }

protected:
    virtual const char* sprite_name() const = 0;
    // The second phase's own fire; the core fires in both phases through its own step.
    virtual void second_phase(World&) {}
    bool dies_now() const { return damage == damage_state::active && hp <= 0; }
};

class core01 : public core01_piece {
public:
    int laser_cnt = 0, step_laser = 0, step_bullet = 0;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void fire_beam(World& w);
    void fire_spiral(World& w);
    void fire_red_spiral(World& w);

protected:
    const char* sprite_name() const override { return "spr_core01"; }
};

class core01_1 : public core01_piece {
protected:
    const char* sprite_name() const override { return "spr_core01_1"; }
};
class core01_2 : public core01_piece {
protected:
    const char* sprite_name() const override { return "spr_core01_2"; }
};
// The rear pieces launch a missile every 200 frames in the second phase.
class core01_3 : public core01_piece {
protected:
    const char* sprite_name() const override { return "spr_core01_3"; }
    void second_phase(World& w) override;
    virtual double muzzle() const { return 16; }
};
class core01_4 : public core01_3 {
protected:
    const char* sprite_name() const override { return "spr_core01_4"; }
    double muzzle() const override { return -16; }
};

// The area 2 boss: a ground fortress that halts the scroll, takes harm from homing lasers only,
// and carries the way into the bonus area on its centre.
class core03Mgr : public Entity {
public:
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
};

class core03 : public boss {
public:
    // Made `escorted`: it brings its tanks (and its way into the bonus area) on its first step.
    enum phase : int { escorted = 1, ride = 2, halt = 3, fight = 4, fallen = 9, cleared = 10 };
    Ref<secret> secret_ref;  // its bonus-area entrance
    int step_bullet = 0, step_sprite = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

private:
    void fire_spiral(World& w, bool reversed);
    void fire_spiral_right(World& w);
    void fire_spiral_left(World& w);
    void defeat(World& w);
};

// The bonus-area entrance riding on core03: touched by the ship's pick-up ring, it saves the
// progress and leaves for the bonus area, once.
class secret : public Entity {
public:
    int touched = 0;  // 1: the ring touched it this frame; the way in opens on the next
    int used = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

}  // namespace sw::game

namespace sw {
class KindRegistry;
}
namespace sw::game {
void register_core_kinds(KindRegistry& r);
}
