/*
 * Runs a boss made of an undrawn manager, a core and eight orbiting pieces. The manager decides
 * where the formation is: it scrolls in, builds the others, follows a path, then drops, while the
 * core and pieces take its position through mgr on every step. Control also runs back through
 * core_ref, since a fallen or missing core ends the path. Removing the manager removes the rest,
 * so it has to outlast the core's countdown to the area clear.
 */
#include "game/bosses/ring_boss.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/bosses/boss_helpers.hpp"
#include "game/bosses/boss_paths.hpp"
#include "game/bosses/state_frames.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/wiring.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

namespace {

// The spiral is fired through the middle of each cycle, a volley every 5 frames.
constexpr Window spiral{101, 199};

// Frames of spr_en_sub and spr_en.
constexpr StateFrames piece_frames{.dead = 1};
constexpr int core_alive = 2, core_dead = 0;

constexpr double degrees = std::numbers::pi / 180;

// The culling bounds of the manager and its pieces, from their first phase on.
bool outside(const World& w, const Entity& e) {
    // There is no upper bound, because the formation is built far above the view. Each piece is
    // tested alone: one 90 to the right of the centre is lost once the manager's x reaches
    // field_width - 42.
    return e.y >= w.room_bottom() + 100 || e.x >= World::field_width + 48 || e.x <= -36;
}

}  // namespace

// --- enMgr ---------------------------------------------------------------------------------------

void enMgr::on_create(World& w) {
    enemy::on_create(w);
    spname = -1;
    damage = damage_state::inactive;
    hp = hps = 0;
    locks = lock = 0;
    lockflg = 1;
    depth = depth::boss;
    nextflg = 1;
    y1 = w.room_bottom() - 800;
    set_vspeed(gs(w).scroll_speed);
}

void enMgr::make_formation(World& w) {
    en& core = w.create<en>(x, y);
    core.mgr = this;
    core.status = en::opening;
    core_ref = &core;
    // These offsets replace the position given to create. y grows downwards, so angle 90 at length
    // 48 puts a piece 48 below the centre.
    auto place = [&](en_sub& piece, double angle, double length) {
        piece.mgr = this;
        piece.radian = angle * degrees;
        piece.length = length;
        piece.x = x + length * std::cos(piece.radian);
        piece.y = y + length * std::sin(piece.radian);
        piece.status = en_sub::reviving;
    };
    for (double a : {0.0, 90.0, 180.0, 270.0}) place(w.create<en_sub1>(x, y), a, en_sub1::ring);
    for (double a : {45.0, 135.0, 225.0, 315.0}) place(w.create<en_sub2>(x, y), a, en_sub2::ring);
}

void enMgr::on_step(World& w) {
    const GameState& g = gs(w);
    if (status == arrive) {
        set_vspeed(g.scroll_speed);
        if (y >= y1) {
            // A manager made lower than y1 also passes the test and is lifted back to the line
            // here. This comes before make_formation, which places everything from x and y.
            y = y1;
            if (nextflg == 1) boss_sound(w);
            target(w, x, y);
            make_formation(w);
            status = descend;
        }
        return;
    }
    if (status == descend) {
        set_vspeed(g.scroll_speed);
        if (y >= w.room_bottom() - 300) {
            set_speed(0);
            path_start(path_en(), 1, PathEnd::restart);
            status = circling;
        }
    }
    if (status == circling) {
        const en* core = core_ref.get();
        // An empty reference counts as a fallen core, so the formation still drops if the core has
        // been removed.
        if (!core || core->status >= en::fallen) {
            path_end();
            // From the height where the loop began, the 400 pixels to the culling line take 200
            // frames, longer than the 180 the core waits. A faster drop could remove the core
            // before its count ends.
            motion_set(270, 2);
            status = dropping;
        }
    }
    if (outside(w, *this)) w.remove(*this);
}

void enMgr::on_destroy(World& w) {
    w.remove_all<en>();
    w.remove_all<en_sub1>();
    w.remove_all<en_sub2>();
    enemy::on_destroy(w);
}

void enMgr::fields(FieldList& f) {
    boss::fields(f);
    f.add("y1", y1);
}

// --- en ------------------------------------------------------------------------------------------

void en::on_create(World& w) {
    enemy::on_create(w);
    size_boss({40, 50, 60}, {2, 3, 4}, mode_of(w));
    spname = w.sprite("spr_en");
    subImage = core_alive;
    depth = depth::boss;
    // Open to hits from the frame it is made in, before its own first step.
    damage = damage_state::active;
    nextflg = 1;
    dir1 = 0;
    bullet_flg = 0;
}

void en::on_step(World& w) {
    if (const enMgr* m = mgr.get()) {
        x = m->x;
        y = m->y;
    }
    // The same rates as the pieces' turn() keep the drawn tracks in step with them: 0.05 radians a
    // frame is a full turn in about 126 frames.
    track_in += en_sub1::turn_rate;
    track_out += en_sub2::turn_rate;
    if (status < fallen && damage == damage_state::active && hp <= 0) {
        die(w);
        return;
    }
    if (status == opening) {
        inshp = &w.create<hp2>(x, y);
        inshp->ins_id = this;
        damage = damage_state::active;
        status = fighting;
        step_move = 0;
    }
    if (status == fighting) {
        ++step_move;
        if (step_move == 1) bullet_flg = bullet_flg == 1 ? 0 : 1;
        static constexpr Beat<en> beats[] = {
            {.during = spiral, .every = 5, .counter = &en::step_bullet, .act = &en::fire_spiral},
        };
        run_beats(*this, w, step_move, beats);
        // Counts run from 1 to 250. After the spiral window closes at 199, 51 counts are left here
        // and 100 pass in the next cycle, a pause of 151 frames.
        if (step_move == cycle) step_move = 0;
    }
    // The equality holds for one frame only, so the area clear starts once although the status
    // stays fallen.
    if (status == fallen && ++step_move == next_after) {
        if (nextflg == 0) {
            w.remove(*this);
            return;
        }
        start_area_clear(w, x, y);
    }
}

// One bullet of this cycle's single spiral.
void en::fire_spiral(World& w) {
    // dir1 is turned before the shot and carries over from cycle to cycle. At 30 degrees a shot,
    // twelve shots make a full circle.
    turn_single_spiral(*this, bullet_flg == 1);
    bullet4& b = w.create<bullet4>(x, y);
    b.motion_set(dir1, spd);
    b.rot = dir1;
}

// Missiles and homing lasers in flight fly on; every ring piece goes grey for good.
void en::die(World& w) {
    run_defeat(w, *this,
               {.defeated_frame = core_dead, .from_step = defeat_step::shake, .keep_hlaser = true, .keep_bullet_m = true});
}

void en::on_draw(const World& w, DrawList& out) const {
    // The tracks the rings turn on, while the rings still turn; drawing angles run
    // counter-clockwise, the rings' angles clockwise.
    if (status < fallen) {
        const int track = w.sprite("spr_en_track");
        draw_picture(out, track, 0, x, y, colors::white, -track_in * 180 / std::numbers::pi);
        draw_picture(out, track, 1, x, y, colors::white, -track_out * 180 / std::numbers::pi);
    }
    draw_by_state(*this, out, {.dead = core_dead});
}

void en::fields(FieldList& f) {
    boss::fields(f);
    f.add("bullet_flg", bullet_flg);
    f.add("step_bullet", step_bullet);
}

// --- ring pieces ---------------------------------------------------------------------------------

void en_sub::on_create(World& w) {
    enemy::on_create(w);
    size(mode_of(w));
    spname = w.sprite("spr_en_sub");
    depth = depth::boss - 5;  // over the core
    damage = damage_state::passive;
}

void en_sub::on_step(World& w) {
    if (const enMgr* m = mgr.get()) {
        radian += turn();
        x = m->x + length * std::cos(radian);
        y = m->y + length * std::sin(radian);
        rot = heading_between(x, y, m->x, m->y);
    }
    // On the step a piece revives, hp can still be 0 and the status is already below down, so the
    // damage test alone prevents a second fall.
    if (status < down && damage == damage_state::active && hp <= 0) {
        part_falls(w, *this, {Fall::shake, Fall::bom, Fall::combo, Fall::score});
        status = down;
        step_move = 0;
    }
    if (status == reviving) {
        // Back at full strength, which a killing laser may have raised.
        hp = hps;
        damage = damage_state::active;
        status = turning;
    }
    if (status == down) {
        color = colors::dark_grey;
        // The frame of the fall counts as 1, so 600 is reached 599 steps later, and the reviving
        // block above acts on the step after that.
        if (++step_move >= revival) status = reviving;
    }
    // No branch here leads out of grey, and it ranks above down, so such a piece neither falls
    // again nor revives.
    if (status == grey) {
        damage = damage_state::wreck;
        color = colors::dark_grey;
    }
    if (status >= reviving && outside(w, *this)) w.remove(*this);
}

void en_sub::on_draw(const World&, DrawList& out) const { draw_by_state(*this, out, piece_frames); }

void en_sub::fields(FieldList& f) {
    boss::fields(f);
    f.add("radian", radian);
    f.add("length", length);
}

void en_sub1::size(int mode) { size_boss({4, 5, 6}, {0, 0, 0}, mode); }

void en_sub2::size(int mode) { size_boss_fixed(*this, {5, 5, 5}, {10, 20, 30}, {0, 0, 0}, mode); }

}  // namespace sw::game
