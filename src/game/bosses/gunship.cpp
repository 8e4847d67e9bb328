/*
 * Runs a boss fight split over a body, two wings and waves of drones, with the body's status
 * setting the pace. The body scrolls in, creates its wings at the arrival line and flies to its
 * station; there it orders the wings to fire and starts counting out waves. Wings and docked
 * drones copy the body's position plus an offset in their own step, and remove themselves if their
 * reference to it is empty. They have hp of their own, but the fight ends with the body's.
 */
#include "game/bosses/gunship.hpp"

#include <algorithm>

#include "game/bosses/boss_helpers.hpp"
#include "game/bosses/boss_paths.hpp"
#include "game/bosses/state_frames.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/hud/health_bars.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/items.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

namespace {

// Where the wings ride on the body.
constexpr double wing_x = 91, wing_y = 19;

// One wave: the docking offsets on the body, each drone's launch direction and its docked
// frame (0 on the left half, 1 on the right).
struct DroneBay {
    // dirp is a heading in degrees with 90 straight up, so the halves mirror about it: 110 and 130
    // on the left answer to 70 and 50 on the right.
    double xp, yp, dirp;
    int frame;
};
// The right half is not an exact mirror: -61 and -37 pair with 60 and 36, one pixel nearer the
// centre, so a sign change cannot turn one side into the other.
constexpr DroneBay wave[8] = {
    {-61, -7, 110, 0}, {-61, 17, 130, 0}, {-37, -12, 110, 0}, {-37, 12, 130, 0},
    {60, -7, 70, 1},   {60, 17, 50, 1},   {36, -12, 70, 1},   {36, 12, 50, 1},
};

// A wing fires in the middle second of its 3-second cycle, a dart every 5 frames.
constexpr Window wing_burst{60, 119};
constexpr int wing_rest = 30;  // the frame it shows between bursts comes on here
constexpr int wing_cycle = 3 * 60;

// Both count from the launch. At speed 3 the 20 frames out carry a drone about 60 pixels, and it
// then hangs still for 30 frames before the dash.
constexpr int drone_stop = 20, drone_dash = 50;
constexpr int drone_released = 2;

}  // namespace

// --- raiden_boss ---------------------------------------------------------------------------------

void raiden_boss::on_create(World& w) {
    enemy::on_create(w);
    size_boss({90, 100, 110}, {0, 0, 0}, mode_of(w));
    spname = w.sprite("spr_raiden_boss");
    depth = depth::boss;
    damage = damage_state::inactive;  // it absorbs shots while it arrives
    nextflg = 1;
    y1 = w.room_bottom() - 400;
    x2 = 120;
    y2 = w.room_bottom() - 300;
    set_vspeed(gs(w).scroll_speed);
    make_shadow(w, *this, spname);
}

void raiden_boss::on_step(World& w) {
    if (status < falling && damage == damage_state::active && hp <= 0) {
        die(w);
        return;
    }
    // The phase tests are separate ifs, so a change of status carries into the next phase within
    // one frame: the step that crosses y1 already moves toward the station, and the step that
    // arrives there already releases a wave.
    if (status == arrive) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= y1) {
            target(w, x, y);
            for (int side : {-1, 1}) {
                raiden_boss_wing& wing = side < 0 ? static_cast<raiden_boss_wing&>(w.create<raiden_boss_l>(x, y))
                                                  : static_cast<raiden_boss_wing&>(w.create<raiden_boss_r>(x, y));
                // Set before the wing's first step, which removes a wing whose body is empty.
                // Until order_open_fire the status stays riding, so the wing can be shot but holds
                // its fire.
                wing.body = this;
                wing.xp = side * wing_x;
                wing.yp = wing_y;
                wing.x = x + wing.xp;
                wing.y = y + wing.yp;
                wing.status = raiden_boss_wing::riding;
            }
            // Its own track, in place of the boss music, whether or not ships remain.
            if (nextflg == 1) play_music(w, "snd_music_gunship", true);
            status = to_station;
        }
    }
    if (status == to_station && move_toward(*this, x2, y2, 2, 2)) {
        inshp = &w.create<hp2>(x, y);
        inshp->ins_id = this;
        damage = damage_state::active;
        path_start(path_raiden_boss(), 0.5, PathEnd::restart);
        w.each<raiden_boss_l>([](raiden_boss_l& g) { g.order_open_fire(); });
        w.each<raiden_boss_r>([](raiden_boss_r& g) { g.order_open_fire(); });
        status = fighting;
        step_move = 0;
    }
    if (status == fighting) {
        ++step_move;
        if (step_move == 1) {
            subImage = 1;
            launch_wave(w);
        }
        // The counter runs from 1 to 180 and wraps to 0, so waves come 180 frames apart. A drone
        // stays docked for 120 of them, which leaves the bays empty for about 60 before the next
        // wave fills them.
        if (step_move == wave_every) step_move = 0;
    }
    if (status == falling && y >= w.room_bottom() + 64) w.remove(*this);
}

void raiden_boss::launch_wave(World& w) {
    for (const DroneBay& bay : wave) {
        raiden_boss_sub& d = w.create<raiden_boss_sub>(x + bay.xp, y + bay.yp);
        d.body = this;
        d.xp = bay.xp;
        d.yp = bay.yp;
        d.dirp = bay.dirp;
        d.subImage = bay.frame;
    }
}

// It falls out of view; homing lasers in flight fly on, and it leaves no area clear behind.
void raiden_boss::die(World& w) {
    run_defeat(w, *this, {.keep_hlaser = true, .also_remove = [](World& world) {
                              world.remove_all<lad2whiteMgr>();
                              world.remove_all<lad2redMgr>();
                              world.remove_all<raiden_boss_sub>();
                          }});
    motion_set(270, 3);
}

// Wings and docked drones would notice the missing body themselves, but a launched drone no longer
// looks at it, so this is what clears the ones in flight.
void raiden_boss::on_destroy(World& w) {
    w.remove_all<raiden_boss_sub>();
    w.remove_all<raiden_boss_l>();
    w.remove_all<raiden_boss_r>();
    enemy::on_destroy(w);
}

void raiden_boss::on_draw(const World&, DrawList& out) const { draw_by_state(*this, out, {.dead = 2}); }

void raiden_boss::fields(FieldList& f) {
    boss::fields(f);
    f.add("y1", y1);
    f.add("x2", x2);
    f.add("y2", y2);
}

// --- the wings -----------------------------------------------------------------------------------

void raiden_boss_wing::on_create(World& w) {
    enemy::on_create(w);
    size_boss({10, 20, 30}, {3.5, 4, 4.5}, mode_of(w));
    spname = w.sprite(sprite_name());
    depth = depth::boss - 5;
    damage = damage_state::active;
    make_shadow(w, *this, spname);
}

void raiden_boss_r::on_create(World& w) {
    raiden_boss_wing::on_create(w);
    locks = 5;  // its first volley refills it to 5, not to its starting count
}

void raiden_boss_wing::on_step(World& w) {
    const raiden_boss* b = body.get();
    if (!b) {
        w.remove(*this);
        return;
    }
    x = b->x + xp;
    y = b->y + yp;
    if (damage == damage_state::active && hp <= 0) {
        // A chain left where the wing broke off: the wing itself goes at once.
        part_falls(w, *this, {Fall::shake, Fall::coins, Fall::chain, Fall::combo, Fall::score});
        w.remove(*this);
        return;
    }
    if (status == firing) {
        ++step_move;
        // Frame 1 shows from count 30 until the burst begins at 60. Frame 0 then stays on past the
        // burst and over the wrap, until count 30 comes round again.
        if (step_move == wing_rest) subImage = 1;
        if (within(wing_burst, step_move)) {
            subImage = 0;
            if (fire_due(step_shot, 5)) {
                // muzzle() is 6 on the left wing and -6 on the right, so both guns sit inboard:
                // -91 + 6 = -85 and 91 - 6 = 85 from the body's centre.
                bullet5& dart = w.create<bullet5>(x + muzzle(), y + 6);
                dart.motion_set(270, spd);
                dart.rot = 270;
            }
        }
        if (step_move == wing_cycle) step_move = 0;
    }
    if (status == grey) color = colors::dark_grey;
}

void raiden_boss_wing::on_draw(const World&, DrawList& out) const { draw_by_state(*this, out, {.dead = 2}); }

void raiden_boss_wing::fields(FieldList& f) {
    boss::fields(f);
    f.add("xp", xp);
    f.add("yp", yp);
    f.add("step_shot", step_shot);
}

// --- the drones ----------------------------------------------------------------------------------

void raiden_boss_sub::on_create(World& w) {
    enemy::on_create(w);
    size_boss({1, 2, 3}, {4, 5, 6}, mode_of(w));
    spname = w.sprite("spr_raiden_boss_sub");
    depth = depth::boss - 10;  // on the body's bays
    damage = damage_state::active;  // a docked drone can be shot
    status = on_body;
}

void raiden_boss_sub::on_step(World& w) {
    if (damage == damage_state::active && hp <= 0) {
        part_falls(w, *this, {Fall::bom_riding, Fall::combo, Fall::score});
        w.remove(*this);
        return;
    }
    if (status == on_body) {
        const raiden_boss* b = body.get();
        if (!b) {
            w.remove(*this);
            return;
        }
        x = b->x + xp;
        y = b->y + yp;
        if (++step_move >= docked) {
            motion_set(dirp, 3);
            status = launched;
            step_move = 0;
        }
    } else if (status == launched) {
        ++step_move;
        if (step_move == drone_stop) {
            set_speed(0);
            subImage = drone_released;
        }
        if (step_move == drone_dash) {
            const GameState& g = gs(w);
            // The heading is taken once, from the position kept in the game state, so no player
            // object is needed here and the dash does not turn afterwards.
            motion_set(heading_between(x, y, g.player_x, g.player_y), spd);
            status = dashing;
        }
    }
    const double bottom = w.room_bottom();
    if (y <= bottom - 500 || y >= bottom + 36 || x >= World::field_width + 36 || x <= -36) w.remove(*this);
}

void raiden_boss_sub::fields(FieldList& f) {
    boss::fields(f);
    f.add("xp", xp);
    f.add("yp", yp);
    f.add("dirp", dirp);
}

}  // namespace sw::game
