/*
 * Plays the fights that come between the waves, as objects stepping through a status with frame
 * counters. A manager scrolls down to the view top, creates its fighters or ship pieces at set
 * places, and the fighters' managers then watch them through references that read as empty once
 * the object is gone. The fighters open to damage part way through their entry, attack, and remove
 * themselves off the screen; a shot-down one falls away as a grey wreck. The big ship's pieces
 * instead take their place from the manager on each step, so its movement is theirs.
 */
#include "game/bosses/midbosses.hpp"
#include "game/bosses/boss_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/flying.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

constexpr double W = World::field_width;
constexpr double field_centre = 120;

// mid01's aimed window (its counter counts through it; a volley on every tenth count) and
// mid02's two wing volleys, in frames of step_move.
constexpr Window mid01_aimed{40, 80};
constexpr Window mid02_wings_first{40, 60}, mid02_wings_second{100, 120};

// Both mid-bosses fire their pairs from under the wings.
void wing_pair(World& w, const Entity& self, double direction, double speed) {
    // One heading serves both bullets, so an aimed pair flies in parallel from muzzles 32 pixels
    // apart instead of meeting at the aimed point.
    for (double dx : {-16.0, 16.0}) w.create<bullet4>(self.x + dx, self.y + 16).motion_set(direction, speed);
}

// The mid-boss death: a wreck in dark grey with a shake, crystals, an explosion chain, one
// more in the combo and its score.
template <class Kind>
void midboss_death(World& w, Kind& self) {
    part_falls(w, self, {Fall::shake, Fall::coins, Fall::chain_riding, Fall::combo, Fall::score});
    self.status = Kind::wreck;
    self.color = colors::dark_grey;
}

}  // namespace

// --- mid01 ---------------------------------------------------------------------------------------

void mid01::on_create(World& w) {
    enemy::on_create(w);
    size_boss({5, 7, 9}, {2.5, 3, 3.5}, mode_of(w));
    spname = w.sprite("spr_mid01");
    depth = depth::enemy;
    damage = damage_state::inactive;
    status = hover;
    subImage = 1;
    set_hspeed(0);
    set_vspeed(gs(w).scroll_speed);
    w.create<hp1>(x, y).ins_id = this;
    make_shadow(w, *this, spname);
}

void mid01::fields(FieldList& f) {
    boss::fields(f);
    f.add("step_shot", step_shot);
    f.add("x1", x1);
    f.add("y1", y1);
}

void mid01::on_step(World& w) {
    const double top = w.view_top();
    if (status == hover) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= top - 32) {
            set_vspeed(0);
            ++step_move;
            if (step_move == 1) target(w, x, y);
            if (step_move == 60) {
                damage = damage_state::active;
                status = advance;
                step_move = 0;
            }
        }
    } else if (status == advance) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= top + 100) {
            set_speed(0);
            status = aiming;
            step_move = 0;
        }
    } else if (status == aiming) {
        ++step_move;
        // With 40 as the first count in the window, step_shot reaches 10 on counts 49, 59, 69 and
        // 79. The aimed point is taken at 40, so all of these volleys go where the player was
        // then.
        if (within(mid01_aimed, step_move)) ++step_shot;
        if (step_move == 40) {
            const player* p = w.first<player>();
            if (p) x1 = p->x, y1 = p->y;
            // A player within 96 pixels sends both counters back to 0, so the aim is tried again
            // 40 frames later. While that repeats, count 180 is not reached and the fighter stays.
            if (p && distance_between(x, y, p->x, p->y) < near_player) step_move = step_shot = 0;
        }
        if (step_shot >= 10) {
            step_shot = 0;
            if (mode_of(w) >= 2) wing_pair(w, *this, heading_between(x, y, x1, y1), spd);
        }
        if (step_move == 180) {
            step_move = step_shot = 0;
            status = leaving;
        }
    } else if (status == leaving) {
        motion_set(270, 3);
    } else if (status == wreck) {
        set_speed(3);
    }
    if (damage == damage_state::active) color = colors::white;
    if (out_of_hp()) {
        midboss_death(w, *this);
        motion_set(270, 3);  // its heading is always down the screen
    }
    // Not tested during hover, since a fighter still coming down from above the view would be
    // removed before it arrived. wreck is 9, so falling wrecks are covered too.
    if (status >= advance && (y <= top - 36 || y >= w.room_bottom() + 36 || x >= W + 36 || x <= -36)) w.remove(*this);
}

void mid01l::on_begin_step(World& w) {
    mid01::on_begin_step(w);
    // mid01Mgr creates both wings at its own x, and this is what parts them. It runs before the
    // step, so the lane is already right when a volley is aimed.
    x = lane_x;
}

void mid01r::on_begin_step(World& w) {
    mid01::on_begin_step(w);
    x = lane_x;
}

// --- mid01Mgr ------------------------------------------------------------------------------------

void mid01Mgr::on_create(World& w) {
    y1 = w.view_top();
    step_move = count = 0;
    status = arrive;
    motion_set(270, gs(w).scroll_speed);
}

void mid01Mgr::fields(FieldList& f) {
    f.add("y1", y1);
    f.add("step_move", step_move);
    f.add("count", count);
}

void mid01Mgr::on_step(World& w) {
    if (status == arrive) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= y1) {
            ++step_move;
            if (step_move == 1) target(w, field_centre, y1);
            if (step_move == 30) status = send;
        }
        return;
    }
    if (status == send) {
        set_speed(0);
        wing_l = &w.create<mid01l>(x, y1);
        wing_r = &w.create<mid01r>(x, y1);
        status = watching;
        return;
    }
    // (a) wrecks still on the screen count on top of what the last frame left in `count`.
    for (Entity* wing : {static_cast<Entity*>(wing_l.get()), static_cast<Entity*>(wing_r.get())}) {
        if (!wing || static_cast<mid01*>(wing)->damage != damage_state::wreck) continue;
        // Two wrecks in one frame give 0 + 2; one wing already gone and the other now a wreck give
        // 1 + 1. The recount at the end of the step holds gone wings alone, so a wreck that takes
        // many frames to fall is not added up again and again.
        ++count;
        x = wing->x;
        y = wing->y;
    }
    // (b) the pair bonus, paid straight into the score.
    if (count == 2) {
        gs(w).score += bonus;
        word_good(w, "GOOD! +500", 1);
        w.remove(*this);
        return;
    }
    // (c) the wings that are gone.
    count = int(!wing_l.get()) + int(!wing_r.get());
    if (count == 2) w.remove(*this);
}

// --- mid02 ---------------------------------------------------------------------------------------

void mid02::on_create(World& w) {
    enemy::on_create(w);
    size_boss({5, 7, 9}, {2.5, 3, 3.5}, mode_of(w));
    spname = w.sprite("spr_mid02");
    depth = depth::enemy;
    damage = damage_state::inactive;
    status = rising;
    subImage = 0;
    set_hspeed(0);
    set_vspeed(gs(w).scroll_speed);
    make_shadow(w, *this, spname);
}

void mid02::fields(FieldList& f) {
    boss::fields(f);
    f.add("step_shot", step_shot);
    f.add("step_image", step_image);
}

void mid02::fire_wings(World& w) { wing_pair(w, *this, 270, spd); }

void mid02::drop_overlay(World& w) {
    if (mid_long* o = overlay.get()) w.remove(*o);
}

void mid02::on_destroy(World& w) {
    drop_overlay(w);
    boss::on_destroy(w);
}

void mid02::on_step(World& w) {
    const double bottom = w.room_bottom();
    if (status == rising) {
        // mid02_manager creates the fighter on this very line, so this phase, whose speed is
        // downwards, normally passes on the first step.
        if (y >= bottom - 100) {
            damage = damage_state::active;
            mid_long& o = w.create<mid_long>(x, y);
            o.ins_id = this;
            overlay = &o;
            status = to_centre;
        }
    }
    if (status == to_centre) {
        const double tx = field_centre, ty = bottom - 300;
        // The tolerance equals the speed of 2, so a step cannot jump past the point and swing
        // back. From the left edge the flight covers 144 across and 200 up, about 246 pixels, or
        // some 123 frames.
        if (distance_between(x, y, tx, ty) <= 2) {
            set_speed(0);
            drop_overlay(w);
            status = hovering;
            step_move = 0;
        } else {
            motion_set(heading_between(x, y, tx, ty), 2);
        }
    } else if (status == hovering) {
        ++step_move;
        // Drifts at 0.5 toward a point 150 above the player, a quarter of the entry speed. Without
        // a player the last motion carries on.
        if (const player* p = w.first<player>()) {
            const double tx = p->x, ty = p->y - 150;
            if (distance_between(x, y, tx, ty) <= 2)
                set_speed(0);
            else
                motion_set(heading_between(x, y, tx, ty), 0.5);
        }
        static constexpr Beat<mid02> beats[] = {
            {.during = mid02_wings_first, .every = 5, .counter = &mid02::step_shot, .act = &mid02::fire_wings},
            {.during = mid02_wings_second, .every = 5, .counter = &mid02::step_shot, .act = &mid02::fire_wings},
        };
        run_beats(*this, w, step_move, beats);
        if (step_move >= 5 * fps) {
            status = leaving;
            step_move = 0;
        }
    } else if (status == leaving) {
        motion_set(90, 2);
    } else if (status == wreck) {
        set_vspeed(3);
    }
    if (status >= hovering && ++step_image >= 10) {
        step_image = 0;
        subImage = subImage == 0 ? 1 : 0;
    }
    if (damage == damage_state::active) color = colors::white;
    if (out_of_hp()) {
        midboss_death(w, *this);
        // The fighter can be shot from to_centre on, while the overlay still rides on it, so the
        // wreck has to shed it here.
        drop_overlay(w);
        // This replaces the vertical speed alone, so sideways drift from the flight carries on
        // during the fall.
        set_vspeed(3);
    }
    // Entry is 24 pixels outside the field, so the side margin of 64 keeps the fighter from being
    // removed as it comes in. Upward there is no margin: the climb away ends at the view top.
    if (status >= to_centre && (y <= w.view_top() || y >= bottom + 36 || x >= W + 64 || x <= -64)) w.remove(*this);
}

void mid_long::on_create(World& w) {
    spname = w.sprite("spr_mid_long");
    subImage = 0;
    depth = depth::enemy - 1;
    step_move = 0;
}

void mid_long::fields(FieldList& f) { f.add("step_move", step_move); }

void mid_long::on_step(World& w) {
    if (!ins_id.get()) {
        w.remove(*this);
        return;
    }
    if (++step_move >= 60) subImage = 1;
}

// After the motion, so the overlay sits exactly on the fighter it is drawn over.
void mid_long::on_end_step(World&) {
    if (const Entity* owner = ins_id.get()) {
        x = owner->x;
        y = owner->y;
    }
}

// --- mid02Mgr1 / mid02Mgr2 -----------------------------------------------------------------------

void mid02_manager::on_create(World& w) {
    x1 = from_right() ? W + 24 : -24;
    y1 = w.room_bottom() - 100;
    step_move = 0;
    status = arrive;
    motion_set(270, gs(w).scroll_speed);
}

void mid02_manager::fields(FieldList& f) {
    f.add("x1", x1);
    f.add("y1", y1);
    f.add("step_move", step_move);
}

void mid02_manager::on_step(World& w) {
    set_hspeed(0);
    set_vspeed(gs(w).scroll_speed);
    if (status == arrive) {
        if (y >= w.view_top()) {
            ++step_move;
            if (step_move == 1) target(w, x1, y1);
            if (step_move == 30) status = send;
        }
    } else if (status == send) {
        fighter = &w.create<mid02>(x1, y1);
        status = watching;
    } else if (status == watching) {
        const mid02* f = fighter.get();
        // A wreck still exists, so the reference alone would hold the manager until the fighter
        // had fallen off the screen.
        if (!f || f->status == mid02::wreck) w.remove(*this);
    }
}

// --- The big ship --------------------------------------------------------------------------------

void bigship_part::fields(FieldList& f) {
    boss::fields(f);
    f.add("ins_x", ins_x);
    f.add("ins_y", ins_y);
}

// Positions come from the manager plus an offset, not from speeds, so the pieces share its sway
// and cannot drift apart. The pieces call this first in their step, because their range tests and
// muzzles read x and y.
void bigship_part::follow_manager() {
    if (const Entity* m = ins_id.get()) {
        x = m->x + ins_x;
        y = m->y + ins_y;
    }
}

void bigship::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_bigship");
    // Under its own hatch and turrets.
    depth = depth::enemy + 20;
    locks = lock = 0;
    lockflg = 1;
    hp = hps = 50;
    damage = damage_state::active;
}

void bigship::on_step(World&) {
    follow_manager();
    lockflg = 1;  // it stays out of the sight's reach even after the ship is lost
}

// No hp is taken here, so the hull's 50 does not fall to shots. The shot is removed last, as its
// position is still read for the spark and the sound.
void bigship::on_shot(World& w, Entity& s) {
    hit_spark(w, s.x, s.y);
    play_hit(w, "snd_collision", 500, s.x);
    w.remove(s);
}

void bigship_h1::on_create(World& w) {
    enemy::on_create(w);
    size_boss({3, 4, 5}, {0, 0, 0}, mode_of(w));
    spname = w.sprite("spr_bigship_h1");
    depth = depth::enemy + 10;
    damage = damage_state::active;
    lockflg = 1;
    status = above;
    subImage = 0;
    step_create = 0;
}

void bigship_h1::fields(FieldList& f) {
    bigship_part::fields(f);
    f.add("position", position);
    f.add("step_create", step_create);
}

void bigship_h1::on_step(World& w) {
    follow_manager();
    const double bottom = w.room_bottom();
    if (status == above && y >= w.view_top()) status = launching;
    // Outside this band the counter pauses instead of resetting.
    if (status == launching && y >= bottom - band_top && y <= bottom - band_bottom) {
        ++step_create;
        if (step_create == 1) {
            target(w, x, y, 0, this);
            subImage = 1;
        }
        // Fighters leave at 40, 80, 120 and 160. The cap matters because 200 is also a multiple of
        // 40 and comes after the hatch has closed at 180.
        if (step_create % 40 == 0 && step_create <= 160) {
            Entity& f = position == 0 ? static_cast<Entity&>(w.create<enemy11l>(x, y))
                                      : static_cast<Entity&>(w.create<enemy11r>(x, y));
            f.motion_set(90, 2);
        }
        if (step_create == 180) subImage = 0;
        // Opens half as often on EASY.
        if (step_create >= (mode_of(w) == 1 ? 440 : 220)) step_create = 0;
    }
    if (damage == damage_state::active) color = colors::white;
    if (damage == damage_state::active && hp <= 0) {
        hp = 0;
        color = colors::dark_grey;
        w.create<hahen_random>(x, y).ins_id = this;
        word_good(w, "GOOD!", 1);
        score(w, *this, hps);
        status = wreck;
        damage = damage_state::wreck;
    }
    if (status >= launching && y >= bottom + 36) w.remove(*this);
}

void bigship_h2::on_create(World& w) {
    enemy::on_create(w);
    size_boss({2, 2, 2}, {2, 3, 4}, mode_of(w));
    spname = w.sprite("spr_bigship_h2");
    depth = depth::enemy + 5;
    status = arming;
    subImage = 0;
    length = 16;
    make_shadow<shadow2>(w, *this, spname);
}

void bigship_h2::fields(FieldList& f) {
    bigship_part::fields(f);
    f.add("x2", x2);
    f.add("y2", y2);
    f.add("length", length);
    f.add("step_shot", step_shot);
}

void bigship_h2::on_step(World& w) {
    follow_manager();
    const double bottom = w.room_bottom();
    const player* p = w.first<player>();
    if (status == arming) {
        damage = damage_state::armoured;
        status = aiming;
    }
    if (status == aiming) {
        ++step_move;
        if (p) dir1 = aim_at(x, y, p->x, p->y);
        rot = image_angle = dir1;
        // Zero means not drawn yet. The wait is rolled once per turret and then kept, so the
        // turrets can settle into different rhythms.
        if (step_shot == 0) step_shot = w.rng.range_int(60, 80);
        if (step_move >= step_shot) {
            status = firing;
            step_move = 0;
        }
    }
    const Muzzle m = muzzle_of(x, y, dir1, length);
    x2 = m.x;
    y2 = m.y;
    if (status == firing) {
        ++step_move;
        // Tested on the first firing count alone: with the turret outside the band or the player
        // nearer than 50, this shot is dropped, not postponed, and the turret goes through another
        // wait.
        if (step_move == 1 && x > side_margin && x < W - side_margin && y > bottom - band_top &&
            y < bottom - band_bottom && p && distance_between(x, y, p->x, p->y) >= near_player)
            w.create<bullet>(x2, y2).motion_set(dir1, spd);
        // Because the count goes on, a wait of 60 puts shots 59 frames apart: a shot falls on
        // count 1, and the step that reaches 60 ends the wait and fires at once.
        if (step_move == 10) status = aiming;  // the count goes on from 10
    }
    if (damage == damage_state::armoured && hp <= 0) {
        hp = 0;
        damage = damage_state::wreck;
        status = wreck;
        subImage = 1;
        w.create<bom>(x, y).ins_id = this;
        score(w, *this, hps);
    }
    if (status >= arming && y >= bottom + 32) w.remove(*this);
}

void bigship_manager::on_create(World& w) {
    x = mirrored() ? 48 : 192;
    status = above;
    step_move = 0;
    motion_set(270, gs(w).scroll_speed);
}

void bigship_manager::fields(FieldList& f) { f.add("step_move", step_move); }

// The hull has no bottom test of its own, unlike the hatch and the turrets, so it relies on its
// manager to take it away.
void bigship_manager::on_destroy(World& w) { w.remove_all<bigship>(); }

void bigship_manager::on_step(World& w) {
    set_vspeed(gs(w).scroll_speed);
    if (status == above && y >= w.view_top()) status = build;
    if (status == build) {
        const double m = mirrored() ? -1 : 1;
        bigship& hull = w.create<bigship>(x, y);
        hull.ins_id = this;
        // m puts the hatch on the side toward the middle of the field: 192 - 96 = 96 for the
        // right-hand ship, 48 + 96 = 144 for the mirrored one.
        bigship_h1& hatch = w.create<bigship_h1>(x - 96 * m, y - 204);
        hatch.ins_id = this;
        hatch.ins_x = -96 * m;
        hatch.ins_y = -204;
        hatch.position = mirrored() ? 1 : 0;
        constexpr double turrets[6][2] = {{24, -24}, {-24, -24}, {96, -96}, {-96, -96}, {24, -456}, {-24, -456}};
        for (const auto& t : turrets) {
            bigship_h2& g = w.create<bigship_h2>(x + t[0], y + t[1]);
            g.ins_id = this;
            g.ins_x = t[0];
            g.ins_y = t[1];
        }
        status = drifting;
        step_move = 0;
    } else if (status == drifting) {
        ++step_move;
        const double m = mirrored() ? -1 : 1;
        // Each test matches a single frame and the speed holds until the next. One second at 0.5 *
        // m and then two at -0.5 * m leave the ship as far on the other side of its start as the
        // first swing took it.
        if (step_move == 1 * fps) set_hspeed(0.5 * m);
        if (step_move == 2 * fps) set_hspeed(0);
        if (step_move == 5 * fps) set_hspeed(-0.5 * m);
        if (step_move == 7 * fps) set_hspeed(0);
        if (step_move == 8 * fps) set_hspeed(0.5 * m);
    }
    if (y >= w.room_bottom() + end_below) w.remove(*this);
}

}  // namespace sw::game
