/*
 * Carries out the fall of a boss or a boss part, and supplies the sizing, spiral, movement and
 * aiming pieces. run_defeat walks a fixed order of steps that DefeatOptions can trim, while
 * part_falls takes its steps and their order from the caller's list. The remaining functions only
 * change the entity they are given or compute a value.
 */
#include "game/bosses/boss_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

void run_defeat(World& w, boss& self, const DefeatOptions& o) {
    // A step is taken when it does not come before from_step and its bit is clear in left_out.
    // With from_step 5 and left_out step_bit(7), steps 5, 6, 8 and 9 run.
    auto takes = [&](int s) { return s >= o.from_step && (o.left_out & step_bit(s)) == 0; };
    if (takes(defeat_step::out_of_hp)) {
        self.hp = 0;
        self.path_end();
    }
    if (takes(defeat_step::shake)) {
        w.create<shake>(self.x, self.y);
        w.create<bomMgr02>(self.x, self.y).ins_id = &self;
    }
    if (takes(defeat_step::unlock)) w.remove_all<lock_marker>();
    if (takes(defeat_step::wreck_frame)) {
        self.subImage = o.defeated_frame;
        self.color = o.wreck_color;
    }
    // Tied to no step number: it runs whenever it is set, even if from_step lies past the wreck
    // frame.
    if (o.also_remove) o.also_remove(w);
    if (takes(defeat_step::coins)) w.create<coin_random>(self.x, self.y);
    if (takes(defeat_step::enemies_down)) each_enemy(w, [](enemy& e) { e.order_down(); });
    if (takes(defeat_step::sweep)) {
        w.remove_all<hp2>();
        w.remove_all(Selector::of_group(group_bullet));
        if (!o.keep_bullet_m) w.remove_all<bullet_m>();
        w.remove_all<lock_marker>();
        if (!o.keep_hlaser) w.remove_all<hlaser>();
    }
    if (takes(defeat_step::excellent)) {
        word_good(w, "EXCELLENT!", 1);
        score(w, self, self.hps);
    }
    if (takes(defeat_step::wreck_state)) {
        self.damage = damage_state::wreck;
        self.status = o.defeated_phase;
        self.step_move = 0;
    }
}

void part_falls(World& w, boss& part, std::initializer_list<Fall> steps) {
    // Both are set even for an empty list. The score step still pays in full, since it reads hps.
    part.hp = 0;
    part.damage = damage_state::wreck;
    const double x = part.x, y = part.y;
    for (Fall f : steps) {
        switch (f) {
            case Fall::shake: w.create<shake>(x, y); break;
            case Fall::coins: w.create<coin_random>(x, y); break;
            case Fall::bom: w.create<bom>(x, y); break;
            case Fall::bom_riding: w.create<bom>(x, y).ins_id = &part; break;
            case Fall::chain: w.create<bomMgr>(x, y); break;
            case Fall::chain_riding: w.create<bomMgr>(x, y).ins_id = &part; break;
            case Fall::long_chain_riding: w.create<bomMgr02>(x, y).ins_id = &part; break;
            case Fall::combo: add_combo(w); break;
            case Fall::score: score(w, part, part.hps); break;
            case Fall::debris_riding: w.create<hahen_random>(x, y).ins_id = &part; break;
            case Fall::great: word_good(w, "GREAT!", 1); break;
        }
    }
}

double turn_single_spiral(boss& b, bool reversed) {
    // dir2 is left alone. From the default 10 the first volley goes out at 40, or at -20 when
    // reversed.
    b.dir1 += reversed ? -30 : 30;
    return b.dir1;
}

void size_boss_fixed(boss& b, const std::array<int, 3>& locks_by_mode, const std::array<double, 3>& hps_by_mode,
                     const std::array<double, 3>& spd_by_mode, int mode) {
    const size_t m = size_t(std::clamp(mode, 1, 3) - 1);
    b.locks = b.lock = locks_by_mode[m];
    b.hps = b.hp = hps_by_mode[m];
    b.spd = spd_by_mode[m];
}

bool move_toward(Entity& e, double tx, double ty, double speed, double close) {
    const double d = distance_between(e.x, e.y, tx, ty);
    if (d <= close) {
        e.set_speed(0);
        return true;
    }
    // Capping the speed at the remaining distance prevents overshooting: 3 pixels away at speed 5,
    // it moves 3. Heading and speed are worked out afresh in each call, so keep calling until it
    // returns true.
    e.motion_set(heading_between(e.x, e.y, tx, ty), std::min(speed, d));
    return false;
}

double aim_at(double x, double y, double tx, double ty) { return rot2(heading_between(x, y, tx, ty)); }

Muzzle muzzle_of(double x, double y, double dir, double length) {
    const double a = dir * std::numbers::pi / 180;
    // Screen y grows downward, so the sine is subtracted: from (100, 100), heading 90 and length
    // 50 give (100, 50).
    return {x + length * std::cos(a), y - length * std::sin(a)};
}

}  // namespace sw::game
