// The small airborne enemies that make up most waves: enemy01 to enemy11, the pincer pair
// enemy09l / enemy09r and the hatch fighters enemy11l / enemy11r.
//
// What a creator sets right after w.create<K>(x, y), before the kind's first step:
// - every kind: heading and speed (motion_set); these replace the kind's starting drift.
// - `path` (flying_enemy::path, a string, also reachable by name through fields()): "" for
//   none, or an index of wave_path() that the kind starts at its current speed, relative to
//   where it is, when it activates at the view top; its own speed is set to 0 meanwhile, and
//   if the path runs out it flies on along the path's last stretch.
// - enemy09l / enemy09r: `status` pincer::fly_down, and later pincer::turn_in; they meet by
//   themselves when they touch.
// - enemy05: only the launch heading; it keeps the scroll speed it was made with.
// A wave manager watches `damage`: 9 marks a wreck, which the manager removes and counts.
// Kinds that vanish when killed (enemy05, 07, 08, 09l, 09r, 10) leave no wreck to count.
#pragma once
#include <cstdint>
#include <string>

#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

class player;

// The skeleton every flying kind shares: sizing by difficulty, waiting above the view and
// activating at its top, the two-frame flip, the edge bounce, aimed shots, death into a wreck
// and the culling bounds. Each kind's step strings these together in the family's fixed order:
// counters, activation, flip, bounce, its own motion and firing, the death test, culling.
class flying_enemy : public enemy {
public:
    // Every kind waits above the view and is active from its top; the kinds' own phases follow.
    enum : int { waiting = 0, active = 1 };

    double spd = 0;  // a speed figure per difficulty whose use differs by kind
    int step_move = 0;
    std::string path;
    double dir1 = 0;  // the heading being mirrored by the edge bounce

    void set_path(const std::string& index) override { path = index; }

    void on_create(World& w) override;
    void fields(FieldList& f) override;

protected:
    // The shot rule of the armoured kinds: spark, their own hit sound, shot spent, flash, 1 hp.
    void ringing_hit(World& w, Entity& s, const char* sound);
    struct Sizing {
        int locks[3];
        double spd[3];
    };
    // Culling bounds: removed at y <= room bottom - top (when it has a top bound), y >= room
    // bottom + bottom, x >= field width + side or x <= -side.
    struct Bounds {
        bool has_top;
        double top;
        double bottom;
        bool active_only;  // waiting kinds above the view are never culled
        double side = 36;
    };
    static constexpr double view_top_bound = 400;  // room bottom - 400: the view top

    virtual const char* sprite_name() const = 0;
    virtual Sizing sizing() const = 0;
    virtual Bounds bounds() const = 0;

    // The scroll speed as a downward motion, then `speed` along it.
    void drift(World& w, double speed);
    // Waiting until the view top (and, for some kinds, inside the field): damage 1, active,
    // and the path, if one was given. True on the frame it activates.
    bool activate(World& w, bool inside_field_only = false);
    // `step_move` counts the frames spent active, the activation frame being the first.
    void count_active() {
        if (damage == damage_state::active) ++step_move;
    }
    void flip();  // toggles frames 0 and 1 every 15 frames on `step`
    void spin();  // a degree a frame
    // Mirrors the heading about the vertical at the field's edges. The diver instead sends a
    // horizontal mover diagonally downward.
    void bounce(bool horizontal_goes_down = false);
    // A bullet of kind B at spd toward the player's last position, when the player is farther
    // than `min_distance`.
    template <class B>
    void aimed_shot(World& w, double min_distance);
    double player_distance(const World& w) const;
    double player_heading(const World& w) const;
    // The standard death; a kind that vanishes is removed at once and its explosion stays put.
    void die(World& w, bool vanishes);
    // Removes it once it is past its culling bounds.
    void cull(World& w);
    // The end of most kinds' step: the standard death once out of hp, else the culling bounds
    // (which a wreck that stays put still minds).
    void die_or_cull(World& w, bool vanishes);
    // Keeps heading on from a path that ended at its last point.
    void path_ended();

private:
    bool on_path_ = false;
    uint64_t activated_frame_ = 0;
};

// --- The kinds, each in the order of its states ----------------------------------------------

// The descending diver: one aimed shot on its 40th active frame.
class enemy01 : public flying_enemy {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_enemy01"; }
    Sizing sizing() const override { return {{1, 1, 1}, {1, 2, 2.5}}; }
    Bounds bounds() const override { return {true, view_top_bound, 36, true}; }
};

// The rising U-turner: turns back down in the upper part of the view, toward the side it is not on.
class enemy02 : public flying_enemy {
public:
    int curve = 0;  // 0 straight on up, 1 U-turn bulging right, 2 bulging left
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const char* sprite_name() const override { return "spr_enemy02"; }
    Sizing sizing() const override { return {{1, 1, 1}, {2.5, 3, 3.5}}; }
    Bounds bounds() const override { return {true, view_top_bound, -18, true}; }
};

// The zigzagger: across the field and down again, twice.
class enemy03 : public flying_enemy {
public:
    void on_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_enemy03"; }
    Sizing sizing() const override { return {{1, 1, 1}, {2, 2.5, 3}}; }
    Bounds bounds() const override { return {true, view_top_bound, 36, false}; }
};

// The spinning descender.
class enemy04 : public flying_enemy {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_enemy04"; }
    Sizing sizing() const override { return {{1, 1, 1}, {2, 2.5, 3}}; }
    Bounds bounds() const override { return {true, view_top_bound, 36, false}; }
};

// The homing missile of the missile battery: launched active, it steers after the ship that was
// there at its launch and bursts after two seconds.
class enemy05 : public flying_enemy {
public:
    Ref<player> target;
    int step_image = 0, step1 = 0, step2 = 0, step3 = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const char* sprite_name() const override { return "spr_enemy05"; }
    Sizing sizing() const override { return {{1, 2, 2}, {1.5, 2, 2.5}}; }
    Bounds bounds() const override { return {true, view_top_bound, 36, true}; }
};

// The lunger: drops in, brakes while edging toward the ship, then bolts off on that line.
class enemy06 : public flying_enemy {
public:
    enum : int { edging = 2, bolt_due = 3, bolting = 4 };
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_enemy06"; }
    Sizing sizing() const override { return {{1, 2, 2}, {2.5, 3, 3.5}}; }
    Bounds bounds() const override { return {true, view_top_bound, 36, false}; }
};

// The armoured interceptor: heads for the ship, breaks away downward with a shot when close.
// Shots ring off it (its own shot rule); killed it vanishes for a fixed 100.
class enemy07 : public flying_enemy {
public:
    enum : int { chasing = 2, breaking = 3, opening = 4, opened = 6 };
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_shot(World& w, Entity& s) override;

protected:
    const char* sprite_name() const override { return "spr_enemy07"; }
    Sizing sizing() const override { return {{1, 2, 2}, {1.8, 2, 2.5}}; }
    Bounds bounds() const override { return {true, view_top_bound, 36, true}; }
};

// The bonus carrier: a slow saucer worth a flat 1000 and a crystal burst.
class enemy08 : public flying_enemy {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_shot(World& w, Entity& s) override;

protected:
    const char* sprite_name() const override { return "spr_enemy08"; }
    Sizing sizing() const override { return {{5, 7, 10}, {0, 0, 0}}; }
    Bounds bounds() const override { return {true, 500, 36, true}; }

private:
    void bonus_death(World& w);
};

// The pincer pair: fly down, turn inward on their manager's word, and once they touch fly on
// down the centre line together.
class pincer : public flying_enemy {
public:
    enum : int { fly_down = 1, turn_in = 2, met = 3 };
    // Its manager's orders: down its side; in toward the partner.
    void order_fly_down() { status = fly_down; }
    void order_turn_in() { status = turn_in; }
    // The partner touched it: down the centre line together.
    void meet() { status = met; }
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    Sizing sizing() const override { return {{1, 2, 2}, {2.5, 3, 3.5}}; }
    Bounds bounds() const override { return {false, 0, 36, true}; }
    virtual double inward() const = 0;  // heading toward the partner
    virtual Selector partner() const = 0;
};

class enemy09l : public pincer {
protected:
    const char* sprite_name() const override { return "spr_enemy09l"; }
    double inward() const override { return 0; }
    Selector partner() const override;
};

class enemy09r : public pincer {
protected:
    const char* sprite_name() const override { return "spr_enemy09r"; }
    double inward() const override { return 180; }
    Selector partner() const override;
};

// The fan shooter: sinks slowly and sprays four darts toward the far side of the field.
class enemy10 : public flying_enemy {
public:
    int step_bullet = 50;  // frames before each volley's wind-up
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const char* sprite_name() const override { return "spr_enemy10"; }
    Sizing sizing() const override { return {{2, 3, 3}, {2.5, 3, 3.5}}; }
    Bounds bounds() const override { return {true, 500, 36, true}; }
};

// The converger: slants in to the centre line and creeps down it; its wreck stops dead and
// throws two darts.
class enemy11 : public flying_enemy {
public:
    enum : int { centre_line = 2 };
    int position = 0;  // the side it entered from: 0 the centre, 1 the left, 2 the right
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const char* sprite_name() const override { return "spr_enemy11"; }
    Sizing sizing() const override { return {{2, 2, 2}, {2, 2.5, 3}}; }
    Bounds bounds() const override { return {false, 0, 36, true}; }
};

// The hatch fighters of the big ship: rise out of the hatch, then slant away downward.
class hatch_fighter : public flying_enemy {
public:
    enum : int { away = 2 };
    void on_step(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_enemy02"; }
    Sizing sizing() const override { return {{1, 1, 1}, {0, 0, 0}}; }
    Bounds bounds() const override { return {true, view_top_bound, 36, true}; }
    virtual double getaway_hspeed() const = 0;
};

class enemy11l : public hatch_fighter {
protected:
    double getaway_hspeed() const override { return -2; }
};

class enemy11r : public hatch_fighter {
protected:
    double getaway_hspeed() const override { return 2; }
};

}  // namespace sw::game
