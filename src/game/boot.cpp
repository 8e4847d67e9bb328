/*
 * Resets the game state around the saved settings, then steps a one-way status from the banner
 * through the handoff to the title.
 */
#include "game/boot.hpp"

#include "game/frame/controls.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

void boot_settings(World& w) {
    GameState& g = gs(w);
    context(w).save->load_settings(g);
    // Comes after the load so that the count starts from the loaded setting.
    g.continue_cnt = g.continue_setting;
    g.one_up = 1;
    g.sound = g.sound_alert = g.sound_hit = g.sound_bom = SoundHandle{};
    g.stage_bonus = 0;
    g.stage_time = 0;
    g.player_x = 120;
    g.player_y = w.room_bottom();
    g.screen = 1;
}

void boost::on_create(World& w) {
    step = 0;
    status = banner;
    boot_settings(w);
}

void boost::on_step(World& w) {
    ++step;
    if (status == banner) {
        // The banner shows for 120 frames at most.
        if (step == 120 || boot_skip_pressed(w.input)) status = to_title;
    }
    // A separate test, not an else, so the handoff happens in the very step that ends the banner.
    if (status == to_title) {
        player& ship = w.create<player>(120, w.room_bottom() + 24);
        ship.subImage = 4;
        ship.hold();
        ship.insl = &w.create<long_>(ship.x, ship.y);
        w.goto_room(room::title);
        // The room changes only at the end of the frame's step; this status keeps a later step
        // from making a second ship.
        status = left;
    }
}

void boost::on_draw(const World& w, DrawList& out) const {
    out.push_back({DrawText{w.font("font_menu"), 120, float(w.view_top() + 193), "OSPREL GAMES PRESENTS",
                            colors::cyan, Align::center, 1},
                   false});
}

}  // namespace sw::game
