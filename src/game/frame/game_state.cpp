/*
 * Hands each GameState member to a FieldList under its own name, in declaration order. A member
 * added to the struct appears in the list only when a line is added here as well.
 */
#include "game/frame/game_state.hpp"

namespace sw::game {

void GameState::fields(FieldList& out) {
    out.add("mode", mode);
    out.add("calavan", calavan);
    out.add("stage_cnt", stage_cnt);
    out.add("stage_clear", stage_clear);
    out.add("stage_bonus", stage_bonus);
    out.add("stage_time", stage_time);
    out.add("scroll_speed", scroll_speed);
    out.add("bg_speed", bg_speed);
    out.add("shot_level", shot_level);
    out.add("laser_level", laser_level);
    out.add("lock_cnt", lock_cnt);
    out.add("score", score);
    out.add("lives", lives);
    out.add("one_up", one_up);
    out.add("continue_cnt", continue_cnt);
    out.add("continue_setting", continue_setting);
    out.add("lives_setting", lives_setting);
    out.add("cristal", cristal);
    out.add("hi_score", hi_score);
    out.add("hi_score_calavan", hi_score_calavan);
    out.add("player_x", player_x);
    out.add("player_y", player_y);
    // The four sound handles go through the same add call as the numbers, so FieldList must accept
    // SoundHandle as well as int and double.
    out.add("sound", sound);
    out.add("sound_alert", sound_alert);
    out.add("sound_hit", sound_hit);
    out.add("sound_bom", sound_bom);
    out.add("screen", screen);
    out.add("window_width", window_width);
    out.add("window_height", window_height);
}

}  // namespace sw::game
