#include "game/enemies/flying.hpp"

#include <algorithm>

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/paths.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/ship.hpp"
#include "game/hud/items.hpp"

namespace sw::game {

namespace {

constexpr double W = World::field_width;

}  // namespace

// --- The skeleton ----------------------------------------------------------------------------

void flying_enemy::on_create(World& w) {
    enemy::on_create(w);
    const Sizing s = sizing();
    const int mode = mode_of(w);
    size_by_locks(s.locks[0], s.locks[1], s.locks[2], mode);
    spd = s.spd[mode - 1];
    spname = w.sprite(sprite_name());
    color = colors::white;
    subImage = 0;
    rot = 0;
    path.clear();
    status = waiting;
    damage = damage_state::inactive;
    motion_set(0, 1);
    make_shadow(w, *this, spname);
}

void flying_enemy::fields(FieldList& f) {
    enemy::fields(f);
    f.add("spd", spd);
    f.add("step_move", step_move);
    f.add("path", path);
    f.add("dir1", dir1);
}

void flying_enemy::drift(World& w, double speed) {
    set_hspeed(0);
    set_vspeed(gs(w).scroll_speed);
    set_speed(speed);
}

bool flying_enemy::activate(World& w, bool inside_field_only) {
    if (status != waiting || y < w.view_top()) return false;
    if (inside_field_only && !(x > 0 && x < W)) return false;
    damage = damage_state::active;
    status = active;
    activated_frame_ = w.frame();
    if (const Path* p = wave_path(path)) {
        // The path carries it from here on; its own speed would only push it off the curve.
        path_start(*p, speed(), PathEnd::stop);
        set_speed(0);
        on_path_ = true;
    }
    return true;
}

void flying_enemy::path_ended() {
    if (!on_path_ || Entity::path()) return;
    on_path_ = false;
    // The path has stopped at its last point: fly on along its last stretch.
    const Path* p = wave_path(path);
    if (!p) return;
    const PathPoint a = p->at(0.99), b = p->at(1);
    motion_set(heading_between(a.x, a.y, b.x, b.y), std::abs(path_speed));
}

void flying_enemy::flip() {
    if (++step >= 15) {
        step = 0;
        subImage = subImage == 0 ? 1 : 0;
    }
}

void flying_enemy::spin() {
    if (++rot >= 360) rot = 0;
}

void flying_enemy::bounce(bool horizontal_goes_down) {
    const bool right = x >= W, left = x <= 0;
    if (!right && !left) return;
    dir1 = direction();
    double d = Entity::wrap_degrees(540 - dir1);
    if (horizontal_goes_down) {
        if (right && dir1 == 0) d = 225;
        if (left && dir1 == 180) d = 315;
    }
    set_direction(d);
}

double flying_enemy::player_distance(const World& w) const {
    return distance_between(x, y, gs(w).player_x, gs(w).player_y);
}

double flying_enemy::player_heading(const World& w) const {
    return heading_between(x, y, gs(w).player_x, gs(w).player_y);
}

template <class B>
void flying_enemy::aimed_shot(World& w, double min_distance) {
    if (player_distance(w) <= min_distance) return;
    w.create<B>(x, y).motion_set(player_heading(w), spd);
}

void flying_enemy::die(World& w, bool vanishes) {
    standard_death(w);
    if (vanishes) w.remove(*this);
}

void flying_enemy::die_or_cull(World& w, bool vanishes) {
    if (out_of_hp()) {
        die(w, vanishes);
        if (vanishes) return;
    }
    cull(w);
}

void flying_enemy::cull(World& w) {
    const Bounds b = bounds();
    if (b.active_only && status == waiting) return;
    const double bottom = w.room_bottom();
    // A kind that lands exactly on the view top as it activates has not gone back up out of
    // the view: the top bound waits for the next frame. (Whole-pixel spawns and speeds make
    // this common: 3 a frame from 48 above the line lands on it.)
    const bool top_applies = b.has_top && activated_frame_ != w.frame();
    if ((top_applies && y <= bottom - b.top) || y >= bottom + b.bottom || x >= W + b.side || x <= -b.side)
        w.remove(*this);
}

// --- enemy01: descending diver ------------------------------------------------------------------

void enemy01::on_create(World& w) {
    flying_enemy::on_create(w);
    drift(w, 1);
}

void enemy01::on_step(World& w) {
    path_ended();
    activate(w, true);
    count_active();
    flip();
    if (status == active) bounce(true);
    // Its one shot, on every difficulty; skipped for good when the ship is close or the diver
    // is already low.
    if (damage == damage_state::active && step_move == 40 && y <= w.room_bottom() - 50) aimed_shot<bullet4>(w, 150);
    die_or_cull(w, false);
}

// --- enemy02: rising U-turner -------------------------------------------------------------------

void enemy02::on_create(World& w) {
    flying_enemy::on_create(w);
    curve = x < W / 2 ? 1 : x > W / 2 ? 2 : 0;
}

void enemy02::fields(FieldList& f) {
    flying_enemy::fields(f);
    f.add("curve", curve);
}

void enemy02::on_step(World& w) {
    path_ended();
    activate(w);
    count_active();
    flip();
    spin();
    bounce();
    // The turning zone: the upper part of the view, above 220 from the bottom.
    if (status == active && y <= w.room_bottom() - 220) {
        const double d = direction();
        if (curve == 0) {
            set_direction(90);
        } else if (curve == 1) {
            // Clockwise, through 0, until it points straight down.
            set_direction(Entity::wrap_degrees(d - 270) <= 2 ? 270 : d - 2);
        } else {
            // Counter-clockwise, through 180.
            set_direction(Entity::wrap_degrees(270 - d) <= 2 ? 270 : d + 2);
        }
    }
    if (damage == damage_state::active && step_move == 90 && gs(w).mode >= 2) aimed_shot<bullet4>(w, 120);
    die_or_cull(w, false);
}

// --- enemy03: zigzagger -------------------------------------------------------------------------

void enemy03::on_step(World& w) {
    path_ended();
    activate(w);
    count_active();
    flip();
    bounce();
    if (damage == damage_state::active) {
        if (step_move == 40 || step_move == 120) {
            set_direction(x <= 120 ? 0 : 180);
            if (gs(w).mode >= 2) aimed_shot<bullet4>(w, 120);
        }
        if (step_move == 80 || step_move == 160) set_direction(270);
    }
    die_or_cull(w, false);
}

// --- enemy04: spinning descender ----------------------------------------------------------------

void enemy04::on_create(World& w) {
    flying_enemy::on_create(w);
    drift(w, 3);
}

void enemy04::on_step(World& w) {
    path_ended();
    activate(w);
    count_active();
    flip();
    spin();
    bounce();
    if (damage == damage_state::active && step_move == 80 && gs(w).mode >= 2) aimed_shot<bullet>(w, 120);
    die_or_cull(w, false);
}

// --- enemy05: homing missile --------------------------------------------------------------------

void enemy05::on_create(World& w) {
    flying_enemy::on_create(w);
    damage = damage_state::active;
    status = active;
    // The scroll speed straight down; the battery turns it to the launch heading.
    set_hspeed(0);
    set_vspeed(gs(w).scroll_speed);
    target = w.first<player>();
}

void enemy05::fields(FieldList& f) {
    flying_enemy::fields(f);
    f.add("step_image", step_image);
    f.add("step1", step1);
    f.add("step2", step2);
    f.add("step3", step3);
}

void enemy05::on_step(World& w) {
    ++step;
    ++step1;
    ++step3;
    step2 += 2;
    if (++step_image >= 10) {
        step_image = 0;
        subImage = subImage == 0 ? 1 : 0;
    }
    // Two seconds of fuel, then it bursts on its own: no score, no combo.
    if (step >= 2 * fps) {
        w.create<bom>(x, y);
        w.remove(*this);
        return;
    }
    if (step % 5 == 2) w.create<ato>(x, y);
    const double bottom = w.room_bottom();
    if (step1 <= 2) {
        // Kicked off the launcher toward the middle of the field.
        motion_add(heading_between(x, y, x < W / 2 ? x + step2 : x - step2, bottom), 0.5);
    }
    if (step3 == 2) {
        step3 = 0;
        if (const player* p = target.get())
            motion_add(heading_between(x, y, p->x, p->y), 0.5);
        else
            motion_add(heading_between(x, y, x, bottom), 0.5);
    }
    if (speed() > spd) set_speed(spd);
    rot = direction();
    image_angle = rot;
    die_or_cull(w, true);
}

// --- enemy06: lunger ----------------------------------------------------------------------------

void enemy06::on_create(World& w) {
    flying_enemy::on_create(w);
    drift(w, 3);
}

void enemy06::on_step(World& w) {
    ++step_move;
    if (activate(w)) step_move = 0;
    flip();
    if (status == active) {
        set_direction(270);
        if (step_move == 20) status = edging;
    }
    if (status == edging) {
        // Brakes while it edges toward the ship.
        motion_add(player_heading(w), 0.1);
        set_speed(std::max(speed() - 0.1, 0.5));
        if (player_distance(w) < 64) {
            set_speed(0.5);
            status = bolt_due;
        }
        if (step_move == 60) status = bolt_due;
    }
    if (status == bolt_due) status = bolting;
    if (status == bolting) set_speed(std::min(speed() + 0.1, spd));  // bolts off on the line it holds
    rot = direction();
    image_angle = rot;
    die_or_cull(w, false);
}

// Armoured kinds ring under every shot: the sound restarts on the hit channel each time.
void flying_enemy::ringing_hit(World& w, Entity& s, const char* sound) {
    hit_spark(w, s.x, s.y);
    play_hit(w, sound, 500, s.x);
    w.remove(s);
    color = colors::blue;
    hp -= 1;
}

// --- enemy07: armoured interceptor --------------------------------------------------------------

void enemy07::on_create(World& w) {
    flying_enemy::on_create(w);
    drift(w, 2);
}

void enemy07::on_shot(World& w, Entity& s) { ringing_hit(w, s, "snd_ring"); }

void enemy07::on_step(World& w) {
    activate(w);
    if (status == active) {
        // Stops its drift and, in the same frame, sets off straight at the ship.
        motion_set(player_heading(w), 2);
        step_move = 0;
        status = chasing;
    }
    if (status == chasing) {
        if (++step_move >= 15) {
            step_move = 0;
            subImage = subImage == 0 ? 1 : 0;
        }
        if (player_distance(w) < 125) status = breaking;
    }
    if (status == breaking) {
        // Breaks away downward toward its own side with a parting shot.
        subImage = 1;
        motion_set(x < 120 ? 225 : 315, 3);
        aimed_shot<bullet>(w, -1);
        step_move = 0;
        status = opening;
    }
    if (status == opening) {
        // The shell opens into wings.
        ++step_move;
        if (step_move % 2 == 0 && step_move <= 8) subImage = 2 + step_move / 2;
        if (step_move == 8) status = opened;
    }
    if (out_of_hp()) {
        hps = 100;  // a fixed 100, whatever the lasers added to it
        die(w, true);
        return;
    }
    cull(w);
}

// --- enemy08: bonus carrier ---------------------------------------------------------------------

void enemy08::on_create(World& w) {
    flying_enemy::on_create(w);
    drift(w, 2);
}

void enemy08::on_shot(World& w, Entity& s) { ringing_hit(w, s, "snd_tate"); }

void enemy08::on_step(World& w) {
    if (activate(w)) motion_set(270, 1.7);
    // Six frames, a new one every 5 frames: one turn of the lamps lasts 31 frames.
    if (++step >= 31)
        step = 0;
    else if (step % 5 == 1)
        subImage = step / 5;
    if (status == active && hp <= 0) {
        bonus_death(w);
        return;
    }
    cull(w);
}

void enemy08::bonus_death(World& w) {
    hp = 0;
    damage = damage_state::wreck;
    status = wreck_phase;
    add_combo(w);
    play_alert(w, "snd_1up", 500);
    word_bonus(w, "BONUS +1000", 1);
    gs(w).score += 1000;  // flat: no combo factor, no popup
    w.create<shake>(x, y);
    w.create<bom>(x, y);
    w.create<coin_random>(x, y);
    w.remove(*this);
}

// --- enemy09l, enemy09r: pincer pair ------------------------------------------------------------

void pincer::on_create(World& w) {
    flying_enemy::on_create(w);
    damage = damage_state::active;
    set_speed(spd);
}

Selector enemy09l::partner() const { return Selector::of<enemy09r>(); }
Selector enemy09r::partner() const { return Selector::of<enemy09l>(); }

void pincer::on_step(World& w) {
    if (status != met) {
        if (Entity* other = w.first_overlapping(*this, partner())) {
            // Met: from now on the two fly down the centre line together (partner() selects
            // the other pincer kind alone).
            meet();
            static_cast<pincer*>(other)->meet();
        }
    }
    if (status == fly_down) set_direction(270);
    if (status == turn_in) set_direction(inward());
    if (status == met) {
        x = 120;
        set_direction(270);
    }
    die_or_cull(w, true);
}

// --- enemy10: fan shooter -----------------------------------------------------------------------

void enemy10::on_create(World& w) {
    flying_enemy::on_create(w);
    drift(w, 2);
    const int sb[3] = {50, 20, 10};
    step_bullet = sb[mode_of(w) - 1];
}

void enemy10::fields(FieldList& f) {
    flying_enemy::fields(f);
    f.add("step_bullet", step_bullet);
}

void enemy10::on_step(World& w) {
    if (activate(w)) set_direction(270);
    if (status == active) {
        // One volley per cycle of step_bullet + 30 frames: wind up, fire, settle.
        ++step_move;
        if (step_move == step_bullet) subImage = 1;
        if (step_move == step_bullet + 10 && player_distance(w) > 100 && y <= w.room_bottom() - 50) {
            const double right[4] = {20, 60, 340, 300}, left[4] = {120, 160, 200, 240};
            for (double d : x <= 120 ? right : left) w.create<bullet2>(x, y).motion_set(d, spd);
        }
        if (step_move == step_bullet + 20) subImage = 0;
        if (step_move == step_bullet + 30) step_move = 0;
    }
    die_or_cull(w, true);
}

// --- enemy11: converger -------------------------------------------------------------------------

void enemy11::on_create(World& w) {
    flying_enemy::on_create(w);
    drift(w, 1);
}

void enemy11::fields(FieldList& f) {
    flying_enemy::fields(f);
    f.add("position", position);
}

void enemy11::on_step(World& w) {
    if (activate(w, true)) {
        position = x == 120 ? 0 : x < 120 ? 1 : 2;
        motion_set(position == 0 ? 270 : position == 1 ? 315 : 225, spd);
    }
    count_active();
    flip();
    if (status == active && (position == 0 || (position == 1 && x >= 120) || (position == 2 && x <= 120))) status = centre_line;
    if (status == centre_line) motion_set(270, 1);  // creeps down the centre line
    if (out_of_hp()) {
        die(w, false);
        // The wreck stops where it was hit and throws two darts down and outward.
        if (Entity* s = ins_s.get()) s->visible = false;
        set_speed(0);
        for (double d : {225.0, 315.0}) w.create<bullet2_2>(x, y).motion_set(d, spd);
    }
    cull(w);
}

// --- enemy11l, enemy11r: hatch fighters ---------------------------------------------------------

void hatch_fighter::on_step(World& w) {
    activate(w);
    count_active();
    flip();
    spin();
    if (status == active && step_move == 30) {
        // Out of the hatch: away to its side, sinking with the scroll.
        set_hspeed(getaway_hspeed());
        set_vspeed(gs(w).scroll_speed);
        status = away;
    }
    die_or_cull(w, false);
}

}  // namespace sw::game
