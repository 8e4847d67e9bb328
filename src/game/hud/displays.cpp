#include "game/hud/displays.hpp"

namespace sw::game {

void score::fields(FieldList& f) {
    f.add("combo_cnt", combo_cnt);
    f.add("combo_cnt_pre", combo_cnt_pre);
    f.add("combo_step", combo_step);
}

void time::fields(FieldList& f) {
    f.add("step_sec", step_sec);
    f.add("step_min", step_min);
}

}  // namespace sw::game
