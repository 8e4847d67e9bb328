/*
 * Gives bosses a move toward a point, a picture chosen by their colour, and a defeat that clears
 * the field. The functions keep no state of their own and work on the entity passed in: the move
 * sets a course for the coming frame and has to be called again on the next, while the defeat pays
 * its score on every call and so belongs on a single frame.
 */
#include "game/bosses/final_helpers.hpp"

#include <algorithm>

#include "game/enemies/bullets.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game::late {

bool move_toward(Entity& e, double tx, double ty, double speed, double reach) {
    const double d = distance_between(e.x, e.y, tx, ty);
    if (d <= reach) {
        e.set_speed(0);
        return true;
    }
    // Capped by the distance left: from 10 away at speed 4 and reach 0 the moves are 4, 4 and 2,
    // so it lands on the point instead of swinging past.
    e.motion_set(heading_between(e.x, e.y, tx, ty), std::min(speed, d));
    return false;
}

void draw_by_state(const Entity& e, DrawList& out, StateFrames frames) {
    if (e.spname < 0) return;
    DrawSprite s;
    s.sprite = e.spname;
    s.frame = int(e.subImage);
    s.x = float(e.x);
    s.y = float(e.y);
    s.rot = float(e.rot);
    s.color = e.color;
    s.alpha = float(e.alpha);
    if (e.color == colors::red && frames.red >= 0) {
        s.frame = frames.red;
        s.color = colors::white;
    } else if (e.color == colors::dark_grey && frames.dead >= 0) {
        s.frame = frames.dead;
        s.color = colors::white;
    }
    out.push_back({s, false});
}

void defeat(World& w, boss& self, int defeated_frame, const DefeatOptions& options) {
    if (!options.keep_hp_and_path) {
        self.hp = 0;
        self.path_end();
    }
    defeat_effects(w, self, defeated_frame);
    w.each(Selector::of_group(group_enemy), [](Entity& e) { e.status = 9; });
    w.remove_all<hp2>();
    w.remove_all(Selector::of_group(group_bullet));
    if (!options.keep_missiles) w.remove_all<bullet_m>();
    w.remove_all<lock_marker>();
    if (!options.keep_lasers) w.remove_all<hlaser>();
    word_good(w, "EXCELLENT!", 1);
    // Paid from hps, because hp may already have been set to 0 above.
    score(w, self, self.hps);
    self.damage = damage_state::wreck;
    self.status = 9;
    self.step_move = 0;
}

}  // namespace sw::game::late
