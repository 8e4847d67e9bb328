#include "game/hud/scoring.hpp"

#include "game/frame/game_state.hpp"
#include "game/hud/displays.hpp"

namespace sw::game {

double score(World& w, const Entity&, double n) {
    const score_tracker* tracker = w.first<score_tracker>();
    const double award = n * 10 * (1 + (tracker ? tracker->combo_cnt : 0) * 0.1);
    gs(w).score += award;
    return award;
}

void add_combo(World& w) {
    if (score_tracker* s = w.first<score_tracker>()) ++s->combo_cnt;
}

}  // namespace sw::game
