/*
 * Drives the enemy shots, from plain bullets to homing ones. Each kind's on_create runs
 * bullet::on_create first and then overrides what it set, such as hit points, lock or speed. In a
 * step, kinds that can be shot down first test out_of_hp and leave, then counters advance and
 * blinking or steering follows; cull comes last because it may remove the bullet. Homing kinds
 * take their target once, at creation, and end themselves after a set time.
 */
#include "game/enemies/bullets.hpp"

#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

// A puff every 5 frames, on the second frame of each cycle.
void exhaust(World& w, Entity& e, int& counter) {
    if (++counter == 2) w.create<ato>(e.x, e.y);
    if (counter >= 5) counter = 0;
}

}  // namespace

// --- Shared rules -------------------------------------------------------------------------------

void bullet::on_create(World& w) {
    enemy::on_create(w);
    damage = damage_state::active;
    step = status = start_phase;
    rot = 0;
    color = colors::white;
    subImage = 0;
    spname = w.sprite(sprite_name());
    hps = hp = 1;
    // The sight passes over bullets.
    lock = locks = 0;
    lockflg = 1;
    depth = depth::enemy_bullet;
    // Needs spname, so it follows the sprite lookup. Kinds that adjust the shadow must do so after
    // this on_create.
    make_shadow(w, *this, spname);
}

bool bullet::cull(World& w) {
    const Bounds b = bounds();
    if (y <= w.view_top() + b.top || y >= w.room_bottom() + b.bottom || x >= World::field_width + b.right ||
        x <= -b.left) {
        w.remove(*this);
        return true;
    }
    return false;
}

// Every caller returns straight after this, since the bullet is removed. No score is given here.
void bullet::burst_small(World& w) {
    damage = damage_state::wreck;
    status = wreck_phase;
    w.create<bom_s>(x, y);
    w.remove(*this);
}

// Flips between images 0 and 1 whenever step is a multiple of `period`; with 15, each picture
// lasts 15 steps. step must advance between calls, or the picture would flip again at once.
void bullet::blink(int period) {
    if (step % period == 0) subImage = subImage == 0 ? 1 : 0;
}

void bullet::face_heading() {
    rot = direction();
    image_angle = rot;
}

// --- bullet, bullet4 ------------------------------------------------------------------------

void bullet::on_step(World& w) {
    if (out_of_hp()) {
        burst_small(w);
        return;
    }
    ++step;
    blink(15);
    cull(w);
}

// --- bullet2, bullet2_2 ---------------------------------------------------------------------

void bullet2::on_create(World& w) {
    bullet::on_create(w);
    hps = 0;  // no score: the darts burst without one
}

void bullet2::on_step(World& w) {
    if (out_of_hp()) {
        burst_small(w);
        return;
    }
    ++step;
    face_heading();
    cull(w);
}

// --- bullet5 --------------------------------------------------------------------------------

void bullet5::on_create(World& w) {
    bullet::on_create(w);
    hps = 0;
    if (Entity* s = ins_s.get()) s->rot = 270;
}

void bullet5::on_step(World& w) {
    // Shot-proof: it has no death, shots that touch it are only spent.
    ++step;
    face_heading();
    cull(w);
}

void bullet5::on_end_step(World&) {
    // The shadow copies the owner's angle in its own step; this one keeps it lying at 270.
    if (Entity* s = ins_s.get()) s->rot = 270;
}

// --- bullet_circle --------------------------------------------------------------------------

void bullet_circle::on_create(World& w) {
    bullet::on_create(w);
    const int m = gs(w).mode;
    // `m` is the game's mode, not this bullet's `mode`. Up to 1 gives 3, 2 gives 4 and higher ones
    // 5, so the caravan, fixed at 2, gets 4. The speed is only stored here and applied when
    // step_bullet reaches 30.
    spd = m <= 1 ? 3 : m == 2 ? 4 : 5;
}

void bullet_circle::on_step(World& w) {
    if (out_of_hp()) {
        burst_small(w);
        return;
    }
    ++step;
    blink(15);
    if (++step_bullet == 30) {
        if (mode == 1) {
            // Every mode-1 bullet of the ring takes the same heading, so they fly as one block.
            double fx = World::field_width / 2, fy = w.room_bottom() - 200;
            // The heading is taken from the urchinMgr entity to the ship, not from each bullet.
            // With neither present it runs from 200 above the room bottom to the bottom at the
            // same x, which is straight down.
            const KindId urchin = w.kind_named("urchinMgr");
            if (const Entity* m = urchin ? w.first(Selector{urchin, group_none}) : nullptr) {
                fx = m->x;
                fy = m->y;
            }
            double tx = World::field_width / 2, ty = w.room_bottom();
            if (const player* p = w.first<player>()) {
                tx = p->x;
                ty = p->y;
            }
            motion_set(heading_between(fx, fy, tx, ty), spd);
        } else {
            // Only the speed is set, so the bullet flies off on the heading it already has.
            set_speed(spd);
        }
    }
    cull(w);
}

void bullet_circle::fields(FieldList& f) {
    enemy::fields(f);
    f.add("spd", spd);
    f.add("mode", mode);
    f.add("step_bullet", step_bullet);
}

// --- bullet_l, bullet_l2 --------------------------------------------------------------------

void bullet_l::on_create(World& w) {
    bullet::on_create(w);
    // The step never tests out_of_hp, so having no hit points does not end a segment there.
    hps = hp = 0;
    set_speed(0);
}

void bullet_l::on_step(World& w) {
    // Shot-proof beam segments.
    ++step;
    cull(w);
}

// --- bullet_m -------------------------------------------------------------------------------

void bullet_m::on_create(World& w) {
    bullet::on_create(w);
    hps = hp = 2;
    lock = locks = 1;
    lockflg = 0;
    set_speed(2);
    // Chosen once: a ship that arrives later is not taken up, and with the target gone the pushes
    // go straight down.
    target = w.first<player>();
}

void bullet_m::on_step(World& w) {
    if (out_of_hp()) {
        damage = damage_state::wreck;
        status = wreck_phase;
        w.create<bom>(x, y);
        score(w, *this, hps);
        add_combo(w);
        w.remove(*this);
        return;
    }
    ++step;
    ++step1;
    ++step3;
    step2 += 2;
    face_heading();
    // Running out of time bursts it without score or combo.
    if (step >= 3 * fps) {
        w.create<bom>(x, y);
        w.remove(*this);
        return;
    }
    const double bottom = w.room_bottom();
    // With the counters starting at 0, the first two steps aim at points 2 and then 4 to the side,
    // away from the field's centre. step3 is already 3 on the third step, so homing begins there
    // and pushes on every second step: 3, 5, 7.
    if (step1 <= 2) {
        // Dropped from its launcher: down and a little outward.
        const double tx = x > World::field_width / 2 ? x + step2 : x - step2;
        motion_add(heading_between(x, y, tx, bottom), 0.25);
    } else if (step3 >= 2) {
        step3 = 0;
        if (const player* p = target.get())
            motion_add(heading_between(x, y, p->x, p->y), 0.25);
        else
            motion_add(heading_between(x, y, x, bottom), 0.25);
    }
    // The cap turns the added pushes into steering: the heading bends while the speed stays at 2
    // or less.
    if (speed() > 2) set_speed(2);
    if (damage == damage_state::active && ++step_sprite >= 10) {
        step_sprite = 0;
        subImage = subImage == 0 ? 1 : 0;
    }
    exhaust(w, *this, step_ato);
    cull(w);
}

void bullet_m::fields(FieldList& f) {
    enemy::fields(f);
    f.add("step1", step1);
    f.add("step2", step2);
    f.add("step3", step3);
    f.add("step_sprite", step_sprite);
    f.add("step_ato", step_ato);
}

// --- bullet3 --------------------------------------------------------------------------------

void bullet3::on_create(World& w) {
    bullet::on_create(w);
    hps = hp = 5;
    target = w.first<player>();
}

void bullet3::on_step(World& w) {
    if (out_of_hp()) {
        // Scored before it turns into a wreck, and not a combo kill.
        score(w, *this, hps);
        damage = damage_state::wreck;
        status = wreck_phase;
        w.create<bom>(x, y);
        w.remove(*this);
        return;
    }
    ++step;
    face_heading();
    // Pushes toward the ship a little on each step, with no cap on the speed; once the ship is
    // gone it flies on unsteered. At exactly 2 * fps both tests hold, so a last push comes just
    // before the burst.
    if (step <= 2 * fps)
        if (const player* p = target.get()) motion_add(heading_between(x, y, p->x, p->y), 0.05);
    if (step >= 2 * fps) {
        w.create<bom>(x, y);
        w.remove(*this);
        return;
    }
    exhaust(w, *this, step_ato);
    cull(w);
}

void bullet3::fields(FieldList& f) {
    enemy::fields(f);
    f.add("step_ato", step_ato);
}

}  // namespace sw::game
