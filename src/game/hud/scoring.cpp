#include "game/hud/scoring.hpp"

#include "game/frame/game_state.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/messages.hpp"

namespace sw::game {

double score(World& w, const Entity& self, double n) {
    const displays::score* tracker = w.first<displays::score>();
    const int combo = tracker ? tracker->combo_cnt : 0;
    // n x 10 x (1 + combo x 0.1), written so that a whole n gives a whole award exactly
    // (5 with combo 3 is 65, not 65.00000000000001).
    const double award = n * 10 + n * combo;
    gs(w).score += award;
    w.create<word5>(self.x, self.y).word = award;
    return award;
}

void add_combo(World& w) {
    if (displays::score* s = w.first<displays::score>()) ++s->combo_cnt;
}

}  // namespace sw::game
