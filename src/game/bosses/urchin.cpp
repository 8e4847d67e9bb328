#include "game/bosses/urchin.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/bosses/boss_helpers.hpp"
#include "game/bosses/boss_paths.hpp"
#include "game/bosses/state_frames.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/hud/health_bars.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

namespace {

constexpr double degrees = std::numbers::pi / 180;

// The arms in the order they are made: where each starts (from the manager), where it docks,
// its own angle and its first picture angle.
struct ArmSlot {
    bool axis;  // urchinA; otherwise urchinB
    double from_x, from_y, ptx, pty, angle, rot;
};
constexpr ArmSlot arm_slots[8] = {
    {true, 0, -250, 0, -24, 270, 90},        {true, -250, 0, -24, 0, 180, 180},
    {true, 0, 250, 0, 24, 90, 270},          {true, 250, 0, 24, 0, 360, 360},
    {false, -200, -200, -17, -17, 135, 135}, {false, -200, 200, -17, 17, 225, 225},
    {false, 200, 200, 17, 17, 315, 315},     {false, 200, -200, 17, -17, 45, 45},
};

constexpr double turn_rate = 0.05, spin_rate = 0.1;

// Frames of the arms' and the core's pictures.
constexpr int arm_flying_in = 1;
constexpr StateFrames arm_frames{.red = 0, .dead = 2};
constexpr StateFrames core_frames{.red = 1, .dead = 2};

}  // namespace

// --- urchinMgr -----------------------------------------------------------------------------------

void urchinMgr::on_create(World& w) {
    enemy::on_create(w);
    size_boss({0, 0, 0}, {2, 3, 4}, mode_of(w));  // no hit points of its own: it pays nothing
    spname = -1;
    damage = damage_state::inactive;
    lockflg = 1;
    depth = depth::boss;
    nextflg = 1;
    radian = 0;
    rot_flg = 0;
    set_vspeed(gs(w).scroll_speed);
    word3(w, "DESTROY THE CORE!", 44);
}

void urchinMgr::make_arms(World& w) {
    for (size_t i = 0; i < arms.size(); ++i) {
        const ArmSlot& s = arm_slots[i];
        const double ax = x + s.from_x, ay = y + s.from_y;
        urchin_arm& arm = s.axis ? static_cast<urchin_arm&>(w.create<urchinA>(ax, ay))
                                 : static_cast<urchin_arm&>(w.create<urchinB>(ax, ay));
        arm.mgr = this;
        arm.ptx = s.ptx;
        arm.pty = s.pty;
        arm.radian = s.angle * degrees;
        arm.rot = arm.image_angle = s.rot;
        arm.status = urchin_arm::flying_in;
        arms[i] = &arm;
    }
}

// An arm overkilled by a laser stands below 0 until its own death sets it to 0; counted as
// that 0, it cannot hide a living arm's hit points and end a phase early.
double urchinMgr::arms_hp() const {
    double sum = 0;
    for (const Ref<urchin_arm>& a : arms)
        if (const urchin_arm* arm = a.get()) sum += std::max(arm->hp, 0.0);
    return sum;
}

void urchinMgr::on_step(World& w) {
    const GameState& g = gs(w);
    if (status == over) {
        if (++step_move >= ends_after) w.remove(*this);
        return;
    }
    if (status == arrive) {
        set_vspeed(g.scroll_speed);
        if (y >= w.room_bottom() - 400) {
            target(w, x, y);
            urchin00& c = w.create<urchin00>(x, y);
            c.mgr = this;
            core = &c;
            status = arms_coming;
        }
    }
    if (status == arms_coming) {
        set_vspeed(g.scroll_speed);
        if (y >= w.room_bottom() - 300) {
            w.remove_all<word3_message>();
            set_speed(0);
            make_arms(w);
            status = docking;
        }
    }
    if (status >= docking) hp = arms_hp();
    if (status == docking) {
        const urchin_arm* last = arms.back().get();
        if (last && last->status == urchin_arm::docked) {
            play_sound(w, "snd_gate", 500, x);
            inshp = &w.create<hp2>(x, y);
            inshp->ins_id = this;
            path_start(path_urchin(), 1, PathEnd::restart);
            bullet_step = 0;
            status = wandering;
        }
    }
    if (status == wandering) turn_and_fire(w);
    // The two seconds' pause is counted from the frame after the revival.
    if (status == reviving)
        revive(w);
    else if (status == resting || status == ramming)
        ++step_move;
    if (status == resting && step_move == pause_before_ram) {
        set_direction(direction() + 180);
        set_speed(spd);
        status = ramming;
    }
    if (status == ramming) ram(w);
}

// A 4-second cycle: three seconds turning along the path, then a halt in which every living
// arm fires, the laser sound half a second later, and the next turn the other way.
void urchinMgr::turn_and_fire(World& w) {
    ++bullet_step;
    if (bullet_step < turning) radian += rot_flg == 1 ? -turn_rate : turn_rate;
    if (bullet_step == turning) {
        path_speed = 0;
        for (const Ref<urchin_arm>& a : arms)
            if (urchin_arm* arm = a.get(); arm && arm->damage == damage_state::active) arm->order_fire();
    }
    if (bullet_step == laser_sound) play_sound(w, "snd_laser", 500, x);
    if (bullet_step == volley_cycle) {
        rot_flg = rot_flg == 1 ? 0 : 1;
        path_speed = 1;
        bullet_step = 0;
    }
    if (hp <= 0) {
        status = reviving;
        step_move = 0;
    }
}

// Every arm, all of them down, comes back in red; a fresh bar covers the second phase.
void urchinMgr::revive(World& w) {
    path_end();
    w.create<bomMgr>(x, y).ins_id = this;
    for (const Ref<urchin_arm>& a : arms)
        if (urchin_arm* arm = a.get()) arm->order_revive();
    inshp = &w.create<hp2>(x, y);
    inshp->ins_id = this;
    status = resting;
}

// Spinning fast, it runs three seconds and rests one, glancing off the edges of the field.
void urchinMgr::ram(World& w) {
    if (hp <= 0) {
        hp = 0;
        motion_set(270, 2);
        run_defeat(w, *this, {.from_step = defeat_step::shake});
        return;
    }
    radian += spin_rate;
    if (step_move == ram_stop) set_speed(0);
    if (step_move == ram_cycle) {
        set_speed(spd);
        step_move = 0;
    }
    set_direction(bounced(direction(), x, y, w.room_bottom()));
}

double urchinMgr::bounced(double heading, double px, double py, double room_bottom) {
    double h = heading;
    if (px >= World::field_width) h = (h == 0 || h == 360) ? 225 : Entity::wrap_degrees(540 - h);
    if (px <= 0) h = h == 180 ? 315 : Entity::wrap_degrees(540 - h);
    if (py >= room_bottom - 32) h = (h >= 270 && h < 360) ? 45 : 135;
    if (py <= room_bottom - 360) h = (h > 0 && h <= 90) ? 315 : 225;
    return h;
}

void urchinMgr::on_destroy(World& w) {
    w.remove_all<urchin00>();
    w.remove_all<urchinA>();
    w.remove_all<urchinB>();
    enemy::on_destroy(w);
}

void urchinMgr::fields(FieldList& f) {
    boss::fields(f);
    f.add("radian", radian);
    f.add("rot_flg", rot_flg);
    f.add("bullet_step", bullet_step);
}

// --- urchin00 ------------------------------------------------------------------------------------

void urchin00::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_urchin00");
    depth = depth::boss;
    damage = damage_state::inactive;
    locks = lock = 0;
    lockflg = 1;
    hp = hps = 0;
    rot = 360;
}

void urchin00::on_step(World&) {
    damage = damage_state::inactive;
    lockflg = 1;
    const urchinMgr* m = mgr.get();
    if (!m) return;
    x = m->x;
    y = m->y;
    if (m->status >= urchinMgr::reviving && m->status <= urchinMgr::ramming) color = colors::red;
    if (m->status == urchinMgr::over) color = colors::dark_grey;
}

void urchin00::on_draw(const World&, DrawList& out) const { draw_by_state(*this, out, core_frames); }

// --- the arms ------------------------------------------------------------------------------------

void urchin_arm::on_create(World& w) {
    enemy::on_create(w);
    size_boss({10, 20, 30}, {0, 0, 0}, mode_of(w));
    spname = w.sprite(sprite_name());
    depth = depth::boss - 5;
    damage = damage_state::inactive;
    subImage = arm_flying_in;
    length = 24;
    bullength = 60;
}

void urchin_arm::on_step(World& w) {
    const urchinMgr* m = mgr.get();
    // The manager sees the last arm out of hit points before that arm's own death runs here,
    // so an order to come back survives the death it arrives with.
    const bool revival_due = status == revive_ordered;
    if (damage == damage_state::active && hp <= 0) {
        part_falls(w, *this, {Fall::chain_riding, Fall::score, Fall::debris_riding, Fall::great});
        status = revival_due ? revive_ordered : wrecked;
        color = colors::dark_grey;
    }
    if (!m) return;
    if (status == flying_in) {
        const double tx = m->x + ptx, ty = m->y + pty;
        if (move_toward(*this, tx, ty, 2, 5)) {
            x = tx;
            y = ty;
            damage = damage_state::active;
            status = docked;
        }
    }
    if (status >= docked) {
        const double a = radian + m->radian;
        x = m->x + length * std::cos(a);
        y = m->y + length * std::sin(a);
        rot = image_angle = Entity::wrap_degrees(heading_between(x, y, m->x, m->y) + 180);
    }
    if (status == fire_ordered) {
        fire(w);
        status = docked;
    }
    if (status == revive_ordered) {
        // Half of its full value, which a killing laser may have raised; the sight may lock it
        // afresh.
        hp = hps * 0.5;
        lock = locks;
        lockflg = 0;
        damage = damage_state::active;
        status = red;
    }
    if (status == red) color = colors::red;
    if (status == wrecked) color = colors::dark_grey;
}

// Every other shot is aimed outward along the arm; the others wait and go for the ship together.
void urchin_arm::fire(World& w) {
    const urchinMgr* m = mgr.get();
    const double a = radian + m->radian;
    bullet_circle& b = w.create<bullet_circle>(m->x + bullength * std::cos(a), m->y + bullength * std::sin(a));
    mode = mode == 0 ? 1 : 0;
    if (mode == 0) b.set_direction(rot);
    b.mode = mode;
}

void urchin_arm::on_draw(const World&, DrawList& out) const { draw_by_state(*this, out, arm_frames); }

void urchin_arm::fields(FieldList& f) {
    boss::fields(f);
    f.add("ptx", ptx);
    f.add("pty", pty);
    f.add("radian", radian);
    f.add("length", length);
    f.add("bullength", bullength);
    f.add("mode", mode);
}

}  // namespace sw::game
