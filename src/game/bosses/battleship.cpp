#include "game/bosses/battleship.hpp"

#include "game/enemies/bullets.hpp"
#include "game/enemies/ground.hpp"
#include "game/frame/companions.hpp"
#include "game/hud/health_bars.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frame/wiring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

namespace {

// The ships lie in the docks under the ground units, so a launched tank drives out over the
// deck; a sunk ship goes further back, behind every live thing and behind the wrecks of the
// emplacements and tanks (35 and 45 under the units) that burn out on the piers beside it.
constexpr int ship_depth = depth::ground_unit + 5;
constexpr int wreck_depth = depth::ground_unit + 60;
constexpr int cannon_depth = depth::ground_unit - 2;

}  // namespace

// --- daisenMgr -----------------------------------------------------------------------------------

void daisenMgr::on_create(World& w) {
    enemy::on_create(w);
    spname = -1;
    damage = damage_state::passive;
    locks = lock = 0;
    hp = hps = 0;
    nextflg = 1;
    x = held_x;
    status = arrive;
    set_vspeed(gs(w).scroll_speed);
}

void daisenMgr::on_step(World& w) {
    GameState& g = gs(w);
    x = held_x;
    if (status == arrive) {
        set_vspeed(g.scroll_speed);
        if (y < w.view_top()) return;
        // It stays at the view top; the ships come in below and above it.
        set_vspeed(0);
        if (nextflg == 1) boss_sound(w);
        target(w, 120, y);
        daisen1& one = w.create<daisen1>(x + 48, y - 48);
        daisen2& two = w.create<daisen2>(x + 120, y - 480);
        one.mgr = two.mgr = this;
        two.partner = &one;
        ship1 = &one;
        ship2 = &two;
        // One bar for both ships: its full value is their sum on its first frame.
        hp = summed_hp(ship1, ship2);
        inshp = &w.create<hp2>(x, y);
        inshp->ins_id = this;
        status = fight;
        step = 0;  // from here `step` counts the fight
        return;
    }
    if (nextflg == 1 && step == scroll_stop_after) g.scroll_speed = 0;
    if (status == fight) {
        hp = summed_hp(ship1, ship2);
        if (hp < 0) status = over;
    }
}

void daisenMgr::fields(FieldList& f) { boss::fields(f); }

// --- the ships' shared motion and sinking --------------------------------------------------------

void daisen_ship::size_ship(World& w) {
    size_boss({40, 50, 60}, {2, 3, 4}, gs(w).mode);
    depth = ship_depth;
    damage = damage_state::passive;
    set_vspeed(gs(w).scroll_speed);
    make_shadow<shadow2>(w, *this, spname);
}

void daisen_ship::bob(World& w) {
    const double scroll = gs(w).scroll_speed;
    if (scroll == 0) {
        set_vspeed(0);
        return;
    }
    if (y >= w.room_bottom() - low_line) set_vspeed(rise_speed);
    if (y <= w.room_bottom() - high_line) set_vspeed(scroll);
}

void daisen_ship::sink(World& w, int wreck_frame, Color wreck_color) {
    hp = 0;
    damage = damage_state::wreck;
    depth = wreck_depth;
    set_vspeed(gs(w).scroll_speed);
    // The shake, the wreck frame, the crystals and the score; bullets, locks, lasers and the
    // rest of the field are left alone, and the fight goes on with the other ship.
    run_defeat(w, *this,
               {.defeated_frame = wreck_frame,
                .from_step = defeat_step::shake,
                .left_out = step_bit(defeat_step::unlock) | step_bit(defeat_step::enemies_down) |
                            step_bit(defeat_step::sweep) | step_bit(defeat_step::wreck_state),
                .wreck_color = wreck_color});
    status = sunk_phase;
    step_move = 0;
}

void daisen_ship::fields(FieldList& f) { boss::fields(f); }

// --- daisen1 -------------------------------------------------------------------------------------

void daisen1::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_daisen1");
    size_ship(w);
    status = made;
    daisen1_h& gun = w.create<daisen1_h>(x, y);
    gun.ship = this;
    gun.ins_id = this;
    turret = &gun;
}

void daisen1::on_step(World& w) {
    if (damage == damage_state::armoured && hp <= 0) {
        if (daisen1_h* gun = turret.get()) w.remove(*gun);
        sink(w, 2, colors::dark_grey);
        return;
    }
    if (status == made) status = first;
    if (status == first) {
        if (daisen1_h* gun = turret.get()) gun->order_aim();
        damage = damage_state::armoured;
        status = fighting;
    }
    if (status == fighting) bob(w);
    // The wreck lies on the ground as the carrier's does, still when the scroll stops, and
    // stays with it after the area clear is made.
    if (status == sunk || status == cleared) set_vspeed(gs(w).scroll_speed);
    if (status == sunk) {
        const daisenMgr* m = mgr.get();
        if (!m || m->nextflg == 1) {
            const daisen2* two = m ? m->ship2.get() : w.first<daisen2>();
            if (two && two->damage == damage_state::wreck && ++step_destroy == next_after) {
                each_tank(w, [](enemy& tank) { tank.hp = 0; });
                start_area_clear(w, x, y);
                status = cleared;
            }
        } else {
            // Brought by a wrapper: the wrecks drift off with the ground and end out of the room;
            // the pair ends with this ship once no carrier is left, afloat or adrift.
            bool carrier_left = false;
            w.each<daisen2>([&](daisen2& two) {
                if (two.damage == damage_state::wreck && fallen_below(w, two, wrapped_end_below))
                    w.remove(two);
                else
                    carrier_left = true;
            });
            if (!carrier_left && fallen_below(w, *this, wrapped_end_below)) {
                if (daisenMgr* owner = mgr.get()) w.remove(*owner);
                w.remove(*this);
            }
        }
    }
}

void daisen1::on_destroy(World& w) {
    if (daisen1_h* gun = turret.get()) w.remove(*gun);
    enemy::on_destroy(w);
}

void daisen1::fields(FieldList& f) {
    daisen_ship::fields(f);
    f.add("step_destroy", step_destroy);
}

// --- daisen1_h -----------------------------------------------------------------------------------

void daisen1_h::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_daisen1_h");
    size_boss({0, 0, 0}, {1, 2, 3}, gs(w).mode);
    depth = cannon_depth;
    damage = damage_state::inactive;
    status = idle;
    dir1 = rot = image_angle = 270;
    const Muzzle m = muzzle_of(x, y, dir1, length);
    x2 = m.x;
    y2 = m.y;
}

bool daisen1_h::player_low(const World& w) const { return gs(w).player_y > w.room_bottom() - low_band; }

void daisen1_h::take_aim(const World& w) {
    const GameState& g = gs(w);
    if (player_low(w)) {
        dir1 = aim_at(x, y, g.player_x, g.player_y);
        rot = image_angle = dir1;
    }
    const Muzzle m = muzzle_of(x, y, dir1, length);
    x2 = m.x;
    y2 = m.y;
}

void daisen1_h::on_step(World& w) {
    set_hspeed(0);
    if (const daisen1* s = ship.get()) {
        x = s->x;
        y = s->y;
    }
    const GameState& g = gs(w);
    if (status == aiming) {
        take_aim(w);
        if (++step_move >= aim_frames) {
            status = firing;
            step_move = 0;
        }
        return;
    }
    if (status != firing) return;
    ++step_move;
    if (step_move < shot_at) {
        subImage = 1;  // charging
        take_aim(w);
    }
    if (step_move == shot_at) {
        subImage = 0;
        // The aim as the charge left it; the muzzle where the ship now lies.
        const Muzzle m = muzzle_of(x, y, dir1, length);
        x2 = m.x;
        y2 = m.y;
        if (player_low(w) && distance_between(x, y, g.player_x, g.player_y) >= near_player) {
            w.create<shake>(x, y);
            bullet3& shell = w.create<bullet3>(x2, y2);
            shell.motion_set(dir1, spd);
            shell.rot = shell.image_angle = dir1;
        }
    }
    if (step_move == cycle_frames) step_move = 0;
}

void daisen1_h::fields(FieldList& f) {
    boss::fields(f);
    f.add("length", length);
    f.add("x2", x2);
    f.add("y2", y2);
}

// --- daisen2 -------------------------------------------------------------------------------------

void daisen2::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_daisen2");
    size_ship(w);
    dir1 = 10;
    status = made;
    last_y = y;
}

void daisen2::on_step(World& w) {
    GameState& g = gs(w);
    if (damage == damage_state::armoured && hp <= 0) {
        sink(w, 3, colors::black);
        return;
    }
    if (status == sunk) {
        set_vspeed(g.scroll_speed);
        return;
    }
    const daisen1* one = partner ? partner.get() : w.first<daisen1>();
    if (status == made) status = approach;
    if (status == approach) {
        set_vspeed(g.scroll_speed);
        if (one) {
            if (one->y <= y) {
                play_sound(w, "snd_gate", 500, x);
                damage = damage_state::armoured;
                status = beside;
            } else if (one->status == daisen1::sunk && y > w.room_bottom() - low_line) {
                damage = damage_state::armoured;
                status = alone;
            }
        }
    }
    if (status == beside) {
        if (one && one->damage != damage_state::wreck) {
            // Side by side: where it lies and how it moves this frame.
            y = one->y;
            set_vspeed(one->vspeed());
        } else {
            status = alone;
        }
    }
    if (status == alone) bob(w);
    if (status == beside || status == alone) fire_and_launch(w);
    last_y = y;
}

void daisen2::fire_and_launch(World& w) {
    GameState& g = gs(w);
    if (++step_move > cycle_frames) step_move = 1;
    if (within(spiral, step_move) && fire_due(step_bullet, spiral_every)) {
        const double d = turn_single_spiral(*this);
        bullet& b = w.create<bullet>(x, y);
        b.motion_set(d, spd);
        b.rot = b.image_angle = d;
    }
    if (damage != damage_state::armoured) return;
    // The top of the bob: reached or crossed on the way up (a rise of half a pixel a frame
    // seldom lands on the line exactly).
    const double top = w.room_bottom() - high_line;
    if (last_y > top && y <= top) step_create = 1;
    if (step_create >= 1 || g.scroll_speed == 0) ++step_create;
    if (step_create == 1) subImage = 1;
    if (step_create == launch_open) {
        subImage = 2;
        w.create<sensha06>(x, y + deck);
    }
    if (step_create == launch_done) {
        step_create = 0;
        subImage = 0;
    }
}

void daisen2::fields(FieldList& f) {
    daisen_ship::fields(f);
    f.add("step_bullet", step_bullet);
    f.add("step_create", step_create);
    f.add("last_y", last_y);
}

}  // namespace sw::game
