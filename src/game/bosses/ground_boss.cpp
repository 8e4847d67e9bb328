/*
 * Runs a fight in which the installation is only a frame for its three turrets. It rides the
 * scroll to its place, sets the shared scroll_speed to 0, creates the turrets and from then on
 * takes its hit points from their sum. The turrets cycle through wait and volley on their own and
 * never call the installation; it reads them through its refs. When the sum runs out it settles
 * any unpaid turret death first, then starts the scroll again and sweeps the turrets away.
 */
#include "game/bosses/ground_boss.hpp"

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/hud/health_bars.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/wiring.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

namespace {

// The installation lies on the ground, under the units that drive over it.
constexpr int installation_depth = depth::ground_unit + 20;
// A larger depth lies further down, so the turrets sit on the installation yet still under the
// ground units.
constexpr int turret_depth = depth::ground_unit + 10;

}  // namespace

// --- zanac_boss ----------------------------------------------------------------------------------

void zanac_boss::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_zanac_boss");
    depth = installation_depth;
    damage = damage_state::passive;
    locks = lock = 0;
    // The real values come from the turrets. Nothing tests hp for defeat before the fight phase,
    // so zero does no harm until then.
    hp = hps = 0;
    subImage = 0;
    nextflg = 1;
    status = enter;
    set_vspeed(gs(w).scroll_speed);
    make_shadow<shadow2>(w, *this, spname);
}

void zanac_boss::on_step(World& w) {
    GameState& g = gs(w);
    switch (status) {
        case enter:
            set_vspeed(g.scroll_speed);
            if (y >= w.room_bottom() - 600) {
                target(w, x, y);
                if (nextflg == 1) boss_sound(w);
                status = descend;
            }
            // The frame that crosses the trigger line goes straight on to the descend check; all
            // earlier frames stop here.
            if (status != descend) break;
            [[fallthrough]];
        case descend:
            set_vspeed(g.scroll_speed);
            if (y >= w.view_top() + stop_below_top) {
                // The scroll and the installation must stop together, or it would drift against
                // the ground. The turrets are made one frame later, at its resting place.
                g.scroll_speed = 0;
                set_vspeed(0);
                status = raise;
            }
            break;
        case raise: {
            // For an installation at x = 120 the turrets stand at 120, 72 and 168.
            const double offsets[3] = {0, -turret_spacing, turret_spacing};
            for (size_t i = 0; i < turrets.size(); ++i) {
                zanac_boss_sub& t = w.create<zanac_boss_sub>(x + offsets[i], y);
                t.status = zanac_boss_sub::draw_wait;
                turrets[i] = &t;
            }
            // The sum has to be in hp before the bar first samples it: a bar that finds zero
            // removes itself.
            hp = summed_hp(turrets);
            inshp = &w.create<hp2>(x, y);
            inshp->ins_id = this;
            status = fight;
            step_move = 0;
            break;
        }
        case fight:
            hp = summed_hp(turrets);
            // The full value is the sum when the fight begins: what the defeat pays.
            if (++step_move == 1) hps = hp;
            if (hp <= 0) {
                // The last turret's own step would come after this one, too late once the fall
                // has swept it away: it pays first.
                for (Ref<zanac_boss_sub>& t : turrets)
                    if (zanac_boss_sub* sub = t.get()) sub->settle_death(w);
                fall(w);
            }
            break;
        // After the delay, the boss that ends its area starts the area clear and goes at once. A
        // wrapped one is tested again each frame and stays until its wreck has dropped far enough.
        case defeated:
            ++step_move;
            if (step_move >= next_after) {
                if (nextflg == 1) {
                    start_area_clear(w, x, y);
                    w.remove(*this);
                } else if (fallen_below(w, *this, wrapped_end_below)) {
                    w.remove(*this);
                }
            }
            break;
        default:
            break;
    }
}

void zanac_boss::fall(World& w) {
    // Set by hand because the defeat below is told to start at its shake step.
    hp = 0;
    // The ground moves again and the wreck goes with it.
    gs(w).scroll_speed = 1;
    // The defeated phase no longer copies scroll_speed, so the wreck keeps this speed, equal to
    // the scroll's.
    set_vspeed(1);
    run_defeat(w, *this,
               {.defeated_frame = 1,
                .defeated_phase = defeated,
                .from_step = defeat_step::shake,
                .left_out = nextflg == 1 ? 0u : step_bit(defeat_step::enemies_down),
                .also_remove = [this](World& world) {
                    for (Ref<zanac_boss_sub>& t : turrets)
                        if (zanac_boss_sub* sub = t.get()) world.remove(*sub);
                }});
}

// A fall has already removed the turrets; this covers an installation removed in any other way, so
// that no turret outlives it.
void zanac_boss::on_destroy(World& w) {
    for (Ref<zanac_boss_sub>& t : turrets)
        if (zanac_boss_sub* sub = t.get()) w.remove(*sub);
    enemy::on_destroy(w);
}

void zanac_boss::fields(FieldList& f) { boss::fields(f); }

// --- zanac_boss_sub ------------------------------------------------------------------------------

void zanac_boss_sub::on_create(World& w) {
    enemy::on_create(w);
    size_boss({10, 15, 20}, {2, 3, 4}, gs(w).mode);
    spname = w.sprite("spr_zanac_boss_sub");
    depth = turret_depth;
    damage = damage_state::armoured;
    status = draw_wait;
    subImage = 0;
    make_shadow<shadow2>(w, *this, spname);
}

// Both the turret's step and the installation may call this. The first successful call changes
// damage to wreck, so a later one returns false and the score is paid once. Setting hp to 0 keeps
// an overshoot below zero out of later sums.
bool zanac_boss_sub::settle_death(World& w) {
    if (damage != damage_state::armoured || hp > 0) return false;
    hp = 0;
    damage = damage_state::wreck;
    status = destroyed;
    subImage = wreck_frame;
    w.create<bom>(x, y).ins_id = this;
    add_combo(w);
    score(w, *this, hps);
    return true;
}

void zanac_boss_sub::on_step(World& w) {
    const GameState& g = gs(w);
    // Checked before the phases, so a turret out of hit points does not fire in the frame it dies.
    if (settle_death(w)) return;
    switch (status) {
        // A draw of 3 gives a 90 frame wait. With this frame and the 50 of the volley, the whole
        // cycle takes 141 frames, and the fan leaves 120 frames after the draw.
        case draw_wait:
            // A frame of its own: the wait is counted from the next one.
            step_start = 30 * w.rng.range_int(1, 4);
            step_move = 0;
            status = wait;
            break;
        case wait:
            if (++step_move == step_start) {
                status = volley;
                step_move = 0;
            }
            break;
        case volley:
            ++step_move;
            if (step_move == 1) subImage = 0;
            if (step_move == shutters_part) subImage = 1;
            if (step_move == shutters_open) subImage = 2;
            // The distance is tested on this one frame only. A ship at 50 pixels or less cancels
            // the fan for the whole volley, though the shutters still open and close.
            if (step_move == fire_at && distance_between(x, y, g.player_x, g.player_y) > near_player) {
                // The aim is fixed as the fan leaves: a heading of 270 sends bullets at 270, 290
                // and 250.
                dir1 = heading_between(x, y, g.player_x, g.player_y);
                for (double d : {dir1, dir1 + fan, dir1 - fan}) w.create<bullet4>(x, y).motion_set(d, spd);
            }
            if (step_move == shutters_closing) subImage = 1;
            if (step_move == volley_frames) {
                subImage = 0;
                status = draw_wait;
            }
            break;
        default:
            break;
    }
}

void zanac_boss_sub::fields(FieldList& f) {
    boss::fields(f);
    f.add("step_start", step_start);
}

}  // namespace sw::game
