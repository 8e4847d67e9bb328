#include "game/player/lockon.hpp"

#include <algorithm>
#include <cmath>

#include "game/enemies/effects.hpp"
#include "game/enemies/enemy.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/player/controls.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

// --- The sight ------------------------------------------------------------------------------------

void lockon::on_create(World& w) {
    spname = w.sprite("spr_lockon");
    depth = depth::sight;
    status = reset;
    color = laser_color;
    subImage = 0;
}

void lockon::on_step(World& w) {
    GameState& g = gs(w);
    const InputState& in = w.input;
    if (const player* ship = w.first<player>()) {
        x1 = ship->x;
        y1 = ship->y;
        x = x1 + length * std::cos(radian);
        y = y1 + length * std::sin(radian);
    }

    if (status == reset) {
        subImage = 0;
        color = laser_color;
        for (int i = 1; i <= max_locks; ++i) {
            ins_id[size_t(i)].reset();
            inslock[size_t(i)].reset();
            insl[size_t(i)].reset();
            ins_step[size_t(i)] = 0;
        }
        step_move = step_shot = laser_cnt = 0;
        g.lock_cnt = 0;
        status = locking;
    }

    // Armed while a laser-set button is held.
    if (laser_held(in)) {
        subImage = 0;
        color = laser_color;
    } else {
        subImage = 1;
        color = colors::white;
    }

    if (status == locking && g.lock_cnt >= 1) {
        // A target can take a further lock 10 frames after its last one while the sight stays on it.
        for (int i = 1; i <= std::min(g.lock_cnt, max_locks); ++i) {
            enemy* t = ins_id[size_t(i)].get();
            if (!t || t->lockflg != 1) continue;
            if (++ins_step[size_t(i)] >= 10) {
                ins_step[size_t(i)] = 0;
                t->lockflg = 0;
            }
        }
        if (laser_released(in) || laser_pressed(in) || second_finger_launch(in)) {
            status = launching;
            step_move = 0;
        } else if (++step_move >= 60) {
            // The volley leaves by itself a second after the first lock.
            status = launching;
            step_move = 0;
        }
    }

    if (status == launching && ++step_shot >= 3) launch_next(w);
}

void lockon::launch_next(World& w) {
    GameState& g = gs(w);
    ++laser_cnt;
    const size_t slot = size_t(std::clamp(laser_cnt, 1, max_locks));
    enemy* t = ins_id[slot].get();
    if (t && t->visible && t->damage != damage_state::wreck) {
        position = position == 0 ? 1 : 0;
        double sx = x1, sy = y1;
        if (const player* ship = w.first<player>()) {
            sx = ship->x;
            sy = ship->y;
        }
        // The two sides leave from just left of the ship's nose.
        hlaser& l = w.create<hlaser>(position == 1 ? sx - 4 : sx - 6, sy);
        l.ins_id = t;
        l.ins_lock = inslock[slot];
        l.position = position;
        l.color = laser_color;
        l.lock_cnt = laser_cnt;
        insl[slot] = &l;
        if (laser_cnt == 1) play_sound(w, "snd_laser", 10, sx);
    }
    if (t) {
        t->lockflg = 0;
        t->lock = t->locks;
    }
    step_shot = 0;
    if (laser_cnt >= g.lock_cnt) status = reset;
}

void lockon::touch(World& w, enemy& m) {
    GameState& g = gs(w);
    const int capacity = std::min(g.laser_level, max_locks);
    // Locks are placed only under the fire set, and not in the top 40 pixels of the view.
    if (!fire_held(w.input) || status != locking || g.lock_cnt >= capacity || y <= w.view_top() + 40) return;
    if (m.lockflg == 0 && (m.damage == damage_state::active || m.damage == damage_state::armoured) && m.lock > 0) {
        const size_t slot = size_t(++g.lock_cnt);
        ins_id[slot] = &m;
        ins_step[slot] = 0;
        --m.lock;
        m.lockflg = 1;
        play_sound(w, "snd_select", 500, m.x);
        class lock& marker = w.create<class lock>(m.x, m.y);
        marker.ins_id = &m;
        inslock[slot] = &marker;
    }
    // A multi-lock target launches the moment it is fully locked; a full sight at once.
    if (g.lock_cnt >= 1 && ((m.locks > 1 && m.lock == 0) || g.lock_cnt >= capacity)) {
        status = launching;
        step_move = 0;
    }
}

void lockon::on_destroy(World& w) {
    w.remove_all<class lock>();
    for (int i = 1; i <= max_locks; ++i)
        if (enemy* t = ins_id[size_t(i)].get()) t->lockflg = 0;
}

void lockon::fields(FieldList& f) {
    f.add("radian", radian);
    f.add("length", length);
    f.add_color("laser_color", laser_color);
    f.add("step_move", step_move);
    f.add("step_shot", step_shot);
    f.add("laser_cnt", laser_cnt);
    f.add("position", position);
    f.add("x1", x1);
    f.add("y1", y1);
}

// --- The lock marker ----------------------------------------------------------------------------

void lock::on_create(World& w) {
    spname = w.sprite("spr_lock");
    depth = depth::lock_marker;
    status = step = step_move = 0;
    subImage = 0;
    rot = 0;
    color = colors::white;
    word = "LOCK";
}

void lock::on_step(World& w) {
    if (++step >= 30) word.clear();
    const enemy* t = ins_id.get();
    if (!t) {
        w.remove(*this);
        return;
    }
    x = t->x;
    y = t->y;
    if (!t->visible || t->damage == damage_state::wreck) {
        w.remove(*this);
        return;
    }
    if (step <= 9) {
        subImage = 0;
        rot += 5;
    } else {
        subImage = 2;
        color = colors::red;
        rot = 0;
    }
}

void lock::on_draw(const World& w, DrawList& out) const {
    draw_self(w, out);
    if (word.empty()) return;
    out.push_back({DrawText{w.font("font_small"), float(x), float(y - 20), word, colors::red, Align::center, 1}, false});
}

void lock::fields(FieldList& f) {
    f.add("step_move", step_move);
    f.add("word", word);
}

// --- The homing laser ---------------------------------------------------------------------------

void hlaser::on_create(World& w) {
    spname = w.sprite("spr_hlaser");
    depth = depth::laser;
    status = start;
    step_move = 0;
    color = colors::cyan;
    rot = 270;
    // It drops back from the nose, toward its swing-out point behind the ship.
    motion_set(270, 5);
    prex = x;
    prey = y;
    ato_step = 0;
    ato_sprite.fill(w.sprite("spr_hlaser_old"));
}

void hlaser::on_step(World& w) {
    if (status == start) {
        // The swing-out point: 20 pixels to its side and 50 behind.
        x1 = x + (position == 0 ? -20 : 20);
        y1 = y + 50;
        set_speed(6);
        step_move = 0;
        status = swing_out;
    }
    if (status == swing_out) {
        ++step_move;
        if (step_move >= 3) set_speed(speed() >= 1 ? speed() - 0.3 : 1);
        if (distance_between(x, y, x1, y1) > 10) {
            motion_set(heading_between(x, y, x1, y1), speed());
        } else {
            step_move = 0;
            status = homing;
        }
        // A drift back across while it swings, so the turn is a loop rather than a corner.
        if (step_move < 40) x += position == 0 ? 1.2 : -1.2;
    }
    if (status == homing) {
        ++step_move;
        if (speed() <= 14) set_speed(speed() + 0.3 + step_move * 0.02);
        if (const class lock* m = ins_lock.get()) {
            x1 = m->x;
            y1 = m->y;
        }
        if (distance_between(x, y, x1, y1) > 7)
            motion_set(heading_between(x, y, x1, y1), speed());
        else
            status = arrival;
        // Pushed outward every frame, it curves in onto the target from its own side.
        x += position == 0 ? -5 : 5;
        if (step_move <= 5) y += 5 - step_move;
        // Two per frame: 150 is the 75th frame of homing, when it gives up.
        if (++step_move >= 150) status = ending;
    }
    if (status == arrival) {
        arrive(w);
        status = ending;
    }
    if (status == ending) {
        if (class lock* m = ins_lock.get()) w.remove(*m);
        w.remove(*this);
        return;
    }

    if (x != prex || y != prey) rot = heading_between(prex, prey, x, y);
    const bool middle = (status == swing_out && step_move > 1) || (status == homing && step_move <= 10);
    record_trail(w, middle);
    prex = x;
    prey = y;
}

void hlaser::record_trail(World& w, bool middle) {
    ++ato_step;
    if (ato_step > max_ato_step) return;
    const size_t i = size_t(ato_step);
    ato_x[i] = x;
    ato_y[i] = y;
    ato_rot[i] = rot;
    ato_sub[i] = 0;
    ato_sprite[i] = w.sprite(middle ? "spr_hlaser_mid" : "spr_hlaser_old");
    // Points 16 or more behind the newest show the faded picture.
    if (ato_step > 16) ato_sub[size_t(ato_step - 16)] = 1;
}

void hlaser::arrive(World& w) {
    enemy* t = ins_id.get();
    if (!t) return;
    ++t->lock;
    if (t->damage != damage_state::active && t->damage != damage_state::armoured) return;
    // A later laser of the volley that finishes the target makes the kill worth 10 % more
    // for each place it has in the volley.
    if (t->hp - 5 <= 0) t->hps += t->hps * (lock_cnt * 0.1);
    if (t->hp > 0) {
        w.audio().stop(gs(w).sound_hit);
        if (lock_cnt == 1)
            w.create<bom>(t->x, t->y);
        else
            w.create<bom_non>(t->x, t->y);
        t->hp -= 5;
    }
}

void hlaser::on_draw(const World&, DrawList& out) const {
    // Additive, so a volley glows where its trails cross; the trail thins out with age, and the
    // head carries a white-hot core over its tint so the lasers stay the brightest thing on the
    // screen.
    DrawSprite s;
    s.color = color;
    s.additive = true;
    if (ato_step >= 1 && ato_step <= max_ato_step) {
        for (int i = 2; i <= ato_step; ++i) {
            const size_t k = size_t(i);
            if (ato_sprite[k] < 0) continue;
            s.sprite = ato_sprite[k];
            s.frame = ato_sub[k];
            s.x = float(ato_x[k]);
            s.y = float(ato_y[k]);
            s.rot = float(ato_rot[k]);
            s.alpha = 1.0f - 0.6f * float(ato_step - i) / float(max_ato_step - 1);
            out.push_back({s, false});
        }
    }
    if (spname < 0) return;
    s.sprite = spname;
    s.frame = 0;
    s.x = float(x);
    s.y = float(y);
    s.rot = float(rot);
    s.alpha = 1;
    out.push_back({s, false});
    s.color = colors::white;
    s.alpha = 0.6f;
    out.push_back({s, false});
}

void hlaser::fields(FieldList& f) {
    f.add("position", position);
    f.add("lock_cnt", lock_cnt);
    f.add("step_move", step_move);
    f.add("x1", x1);
    f.add("y1", y1);
    f.add("prex", prex);
    f.add("prey", prey);
    f.add("ato_step", ato_step);
    f.add("max_ato_step", max_ato_step);
}

// --- Spawn marker and the angle helper ----------------------------------------------------------

void target::on_create(World& w) {
    spname = w.sprite("spr_target");
    depth = depth::lock_marker;
    color = colors::cyan;
    absolute = 1;
}

void target::on_step(World& w) {
    ++step;
    if (absolute == 0)
        if (const Entity* owner = ins_id.get()) {
            x = owner->x;
            y = owner->y;
        }
    if (step >= fps) w.remove(*this);
}

void target::fields(FieldList& f) { f.add("absolute", absolute); }

target_marker& target(World& w, double x, double y, int absolute, Entity* caller) {
    const double top = w.view_top(), bottom = w.room_bottom();
    if (x <= 0)
        x = 12;
    else if (x >= World::field_width)
        x = World::field_width - 12;
    if (y <= top + 32)
        y = top + 52;
    else if (y >= bottom - 32)
        y = bottom - 52;
    target_marker& m = w.create<target_marker>(x, y);
    m.absolute = absolute;
    if (absolute == 0) m.ins_id = caller;
    return m;
}

double rot2(double angle) {
    const double a = Entity::wrap_degrees(angle);
    if (a <= 11.25 || a >= 348.75) return 0;
    // Band k covers (22.5k - 11.25, 22.5k + 11.25]: an edge belongs to the lower band.
    return 22.5 * std::ceil((a - 11.25) / 22.5);
}

}  // namespace sw::game
