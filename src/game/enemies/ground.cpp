/*
 * Runs the ground units, which ride down with the scroll, wake at the view top, fight, and end as
 * a wreck or by being culled. A turreted hull and its gun head are separate entities: the hull
 * holds the head in h_instance, the head holds the hull in ins_id and copies its position at each
 * step. The hull decides when to fire and passes orders to the head, which aims, checks its own
 * firing conditions and makes the bullet. Hatch tanks have no head and run their whole firing
 * cycle from one counter. Much of the control is in the order of the status tests, since one step
 * can fall through several of them.
 */
#include "game/enemies/ground.hpp"

#include <cmath>
#include <numbers>

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

namespace {

constexpr double W = World::field_width;
// Wrecks lie behind the live units on the ground.
constexpr int emplacement_wreck_depth = depth::ground_unit + 35;
constexpr int tank_wreck_depth = depth::ground_unit + 45;
// One less than the hull's depth, so the head is drawn over the hull it sits on.
constexpr int head_depth = depth::ground_unit - 1;

// Mode 1 and below is easy, 2 normal, and everything else hard. Keep the three values of one type:
// a mix such as 1.5, 2, 3 is ambiguous between the two overloads.
int by_mode(int mode, int easy, int normal, int hard) { return mode <= 1 ? easy : mode == 2 ? normal : hard; }
double by_mode(int mode, double easy, double normal, double hard) {
    return mode <= 1 ? easy : mode == 2 ? normal : hard;
}

void scroll_down(World& w, Entity& e) { e.y += gs(w).scroll_speed; }

// There is no test at the top, because units wait above the view before they wake.
bool off_field(const World& w, const Entity& e) {
    return e.x >= W + 24 || e.x <= -24 || e.y >= w.room_bottom() + 24;
}

// A hull's head, made on top of it, tied to it and started.
template <class Head>
Head& make_head(World& w, enemy& hull) {
    Head& h = w.create<Head>(hull.x, hull.y);
    h.ins_id = &hull;
    // Set after creation, so that the head's first step turns it to tracking.
    h.status = Head::start;
    return h;
}

// Turns a ground hull into the shared wreck picture, drawn behind the live units; its shadow
// and head go.
template <class Hull>
void leave_wreck(World& w, Hull& e, int wreck_depth) {
    e.spname = w.sprite("spr_ground_wreck");
    e.subImage = 0;
    e.depth = wreck_depth;
    e.color = colors::white;
    // Shadow and head may already be gone, so each reference is tested before removal.
    if (Entity* s = e.ins_s.get()) w.remove(*s);
    if (Entity* h = e.h_instance.get()) w.remove(*h);
}

}  // namespace

// --- gun heads ----------------------------------------------------------------------------------

void houdai_h::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_houdai_h");
    const int mode = gs(w).mode;
    size_by_locks(1, 1, 1, mode);
    spd = by_mode(mode, 2.0, 2.0, 3.0);
    blength = by_mode(mode, 80.0, 50.0, 30.0);
    length = 16;
    // Soaks up shots, never hurt, never locked.
    damage = damage_state::inactive;
    rot = dir1 = 270;
    depth = head_depth;
    make_shadow<shadow2>(w, *this, spname);
}

// The hull's position is copied first so that aim, muzzle and distance all use this step's place.
// Only tracking updates dir1, so the aim stays frozen through a firing hold.
void houdai_h::on_step(World& w) {
    const GameState& g = gs(w);
    ++step;
    if (Entity* hull = ins_id.get()) {
        x = hull->x;
        y = hull->y;
        if (sensha_head()) set_hspeed(0);
    }
    if (status == start) {
        status = tracking;
        step_move = 0;
    }
    if (status == tracking) {
        dir1 = rot2(heading_between(x, y, g.player_x, g.player_y));
        rot = image_angle = dir1;
    }
    // The muzzle follows the head even while the aim is frozen.
    x2 = x + length * std::cos(dir1 * std::numbers::pi / 180);
    // Screen y grows downward, so the sine is subtracted: at heading 270 with length 16 the muzzle
    // is at x, y + 16.
    y2 = y - length * std::sin(dir1 * std::numbers::pi / 180);
    // This comes before the firing block, so an order is acted on in the step that sees it, with
    // step_move at 1.
    if (status == fire_ordered) {
        step_move = 0;
        status = firing;
    }
    if (status == firing) {
        ++step_move;
        // A firing order gives one chance to shoot, on its first step. If the player is nearer
        // than blength (80 on easy, 30 on hard) or the head is outside the field, no bullet is
        // made, yet the head still holds for the full time.
        if (step_move == 1 && x > 0 && x < W && distance_between(x, y, g.player_x, g.player_y) >= blength &&
            may_fire(w))
            fire(w);
        if (step_move >= hold_frames()) status = tracking;
    }
    if (y >= w.room_bottom() + 32) w.remove(*this);
}

void houdai_h::fire(World& w) { w.create<bullet>(x2, y2).motion_set(dir1, spd); }

void houdai_h::fields(FieldList& f) {
    enemy::fields(f);
    f.add("dir1", dir1);
    f.add("x2", x2);
    f.add("y2", y2);
    f.add("length", length);
    f.add("spd", spd);
    f.add("blength", blength);
    f.add("step_move", step_move);
}

void sensha_h::on_create(World& w) {
    houdai_h::on_create(w);
    spname = w.sprite("spr_sensha_h");
    // The base on_create made the shadow from the other head's sprite, so it has to be switched as
    // well.
    if (Entity* s = ins_s.get()) s->spname = spname;
    length = 18;
}

void sensha_h::fire(World& w) { w.create<bullet4>(x2, y2).motion_set(dir1, spd); }

// Tank heads hold their fire in the last 48 pixels above the room's bottom.
bool sensha_h::may_fire(const World& w) const { return y < w.room_bottom() - 48; }

// --- houdai -------------------------------------------------------------------------------------

void houdai::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_houdai");
    size_by_locks(2, 3, 4, gs(w).mode);
    damage = damage_state::inactive;
    depth = depth::ground_unit;
    make_shadow<shadow2>(w, *this, spname);
    h_instance = &make_head<houdai_h>(w, *this);
}

void houdai::on_step(World& w) {
    // Runs in every status, so a wreck keeps riding with the ground until it is culled.
    scroll_down(w, *this);
    if (status == above && y >= w.view_top()) {
        damage = damage_state::armoured;
        status = active;
    }
    if (status >= active && status != wreck) {
        // Five seconds of fire, then silence.
        if (++step >= 5 * fps && status < silent) status = silent;
    }
    if (status >= active && status < silent) {
        ++step_move;
        // A new number is drawn on each step, so storing it once would change both the rhythm and
        // the sequence of random numbers.
        if (step_move == w.rng.range_int(40, 60)) {
            step_move = 0;
            if (houdai_h* h = h_instance.get()) h->order_fire();
            // Leaving active also stops the order_track calls below, starting with this same step.
            status = has_fired;
        }
    }
    if (status == active)
        if (houdai_h* h = h_instance.get()) h->order_track();
    if (damage == damage_state::armoured && hp <= 0) {
        standard_death(w, colors::white);
        leave_wreck(w, *this, emplacement_wreck_depth);
    }
    if (off_field(w, *this)) w.remove(*this);
}

void houdai::on_destroy(World& w) {
    enemy::on_destroy(w);
    // The head is an entity of its own and would otherwise outlive its hull.
    if (Entity* h = h_instance.get()) w.remove(*h);
}

void houdai::fields(FieldList& f) {
    enemy::fields(f);
    f.add("step_move", step_move);
}

// --- sensha -------------------------------------------------------------------------------------

void sensha::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_sensha");
    size_by_locks(2, 3, 4, gs(w).mode);
    damage = damage_state::inactive;
    rot = image_angle = 270;
    depth = depth::ground_unit;
    make_shadow<shadow2>(w, *this, spname);
    h_instance = &make_head<sensha_h>(w, *this);
}

void sensha::to_wreck(World& w) { leave_wreck(w, *this, tank_wreck_depth); }

void sensha::on_step(World& w) {
    scroll_down(w, *this);
    if (status == above && y >= w.view_top()) {
        damage = damage_state::armoured;
        status = active;
    }
    if (damage == damage_state::armoured && hp <= 0) {
        standard_death(w, colors::white);
        to_wreck(w);
    } else if (status == wreck && damage != damage_state::wreck) {
        // Ordered to its end from outside: a wreck, but nothing scored.
        hp = 0;
        // Makes the branch's condition false from the next step, so the wreck is set up once.
        damage = damage_state::wreck;
        to_wreck(w);
    }
    // A tank still waiting is not culled, even when it stands beside the field.
    if (status >= active && off_field(w, *this)) w.remove(*this);
}

void sensha::on_end_step(World&) {
    if (status != active) return;
    // Drive for a second, stop for a second with a shot as it stops, drive again.
    constexpr int R = fps;
    // With R steps to a second, it drives on 1 to R - 1, orders the shot at R, stands until 2R -
    // 1, drives from 2R to 3R - 1, and restarts the count at 3R.
    ++step_move;
    if ((step_move >= 1 && step_move <= R - 1) || (step_move >= 2 * R && step_move <= 3 * R - 1)) drive();
    if (step_move == R)
        if (sensha_h* h = h_instance.get()) h->order_fire();
    if (step_move == 3 * R) step_move = 0;
}

void sensha::on_destroy(World& w) {
    enemy::on_destroy(w);
    if (Entity* h = h_instance.get()) w.remove(*h);
}

void sensha::fields(FieldList& f) {
    enemy::fields(f);
    f.add("step_move", step_move);
}

void sensha13::on_begin_step(World& w) {
    enemy::on_begin_step(w);
    if (status < active || status >= wreck) return;
    ++step_move;
    const sensha_h* h = h_instance.get();
    // The hull stands while its head holds for a shot; without a head it simply drives.
    if (!h || h->status != sensha_h::firing) drive();
    if (step_move == w.rng.range_int(50, 60)) {
        status = driving_silent;
        step_move = 0;
    }
}

// --- hatch tanks --------------------------------------------------------------------------------

void tank00::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_tank");
    const int mode = gs(w).mode;
    size_by_locks(2, 2, 3, mode);
    spd = by_mode(mode, 1.5, 2.0, 2.5);
    blength = by_mode(mode, 80.0, 50.0, 30.0);
    step_bullet_next = by_mode(mode, 120, 90, 70);
    sec = by_mode(mode, 30, 20, 10);
    // Drawn once per tank, so tanks that arrive together do not fire in unison.
    start_step = w.rng.range_int(40, 60);
    damage = damage_state::inactive;
    rot = image_angle = 270;
    depth = depth::ground_unit;
    make_shadow<shadow2>(w, *this, spname);
}

void tank00::on_step(World& w) {
    const GameState& g = gs(w);
    const double bottom = w.room_bottom();
    motion_set(270, g.scroll_speed);
    // The statuses chain within one step: a tank crossing the view top arms, becomes armoured and
    // counts its first waiting step at once.
    if (status == above && y >= w.view_top()) status = arming;
    if (status == arming) {
        damage = damage_state::armoured;
        status = waiting;
    }
    if (status == waiting && ++step_move == start_step) {
        step_move = 0;
        status = firing;
    }
    if (status == firing) {
        ++step_bullet;
        if (step_bullet >= 1 && step_bullet <= 9) subImage = 0;
        if (step_bullet >= 12 && step_bullet <= 19) subImage = 1;
        // The aim follows the player up to step 39 and then freezes, so the shot at 40 and its
        // distance test both use the position stored one step earlier.
        if (step_bullet >= 22 && step_bullet <= 39) {
            subImage = 2;
            x1 = g.player_x;
            y1 = g.player_y;
            dir1 = rot2(heading_between(x, y, x1, y1));
        }
        if (step_bullet == 40 && x > 0 && x < W && y < bottom - 150 && distance_between(x, y, x1, y1) >= blength)
            w.create<bullet4>(x, y).motion_set(dir1, spd);
        if (step_bullet >= 81 && step_bullet <= 89) subImage = 1;
        // The cycle lasts 120, 90 or 70 steps by mode. On hard it restarts at 70, before the
        // closing picture of steps 81 to 89, so the picture goes from 2 straight to 0.
        if (step_bullet == step_bullet_next) {
            step_bullet = 0;
            subImage = 0;
        }
    }
    if (damage == damage_state::armoured && hp <= 0) {
        standard_death(w, colors::white);
        subImage = 3;
        if (rebuilds()) status = rebuilding;
    } else if (status == wreck && damage != damage_state::wreck) {
        // Ordered to its end from outside: a wreck for good, nothing scored.
        hp = 0;
        damage = damage_state::wreck;
        subImage = 3;
    }
    // The count advances only while rebuilding and lasts 30, 20 or 10 seconds by mode. A new
    // tank00 then takes the wreck's place, with its own fresh start delay.
    if (status == rebuilding && ++step >= sec * fps) {
        w.create<tank00>(x, y);
        w.remove(*this);
        // Leaves before the culling test, which could remove this tank a second time.
        return;
    }
    if (status >= arming && (y <= w.view_top() - 36 || y >= bottom + 36 || x >= W + 24 || x <= -24)) w.remove(*this);
}

void tank00::fields(FieldList& f) {
    enemy::fields(f);
    f.add("start_step", start_step);
    f.add("step_move", step_move);
    f.add("step_bullet", step_bullet);
    f.add("step_bullet_next", step_bullet_next);
    f.add("spd", spd);
    f.add("blength", blength);
    f.add("x1", x1);
    f.add("y1", y1);
    f.add("dir1", dir1);
    f.add("sec", sec);
}

void tank_driver::on_end_step(World&) {
    if (status != firing) return;
    // The waiting phase left step_move at 0, so this counts from the start of firing. The tank
    // moves on steps 6 to 219, on top of the scroll, then stops driving while its firing cycle
    // goes on.
    ++step_move;
    if (step_move >= 6 && step_move <= 219) {
        x += dx();
        y += dy();
    }
}

}  // namespace sw::game
