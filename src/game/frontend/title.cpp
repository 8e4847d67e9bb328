#include "game/frontend/title.hpp"

#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frontend/gate.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/text.hpp"
#include "game/pause/pause.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

void reset_for_run(World& w) {
    GameState& g = gs(w);
    g.stage_cnt = 1;
    g.scroll_speed = 1;
    g.bg_speed = 2;
    g.shot_level = 2;
    g.laser_level = 5;
    g.lock_cnt = 0;
    g.calavan = 0;
    g.score = 0;
    g.one_up = 1;
    g.lives = g.lives_setting;
    g.continue_cnt = g.continue_setting;
    g.cristal = 0;
}

void title::on_create(World& w) {
    GameState& g = gs(w);
    SaveFile& save = *context(w).save;
    g.hi_score = save.read("hi_score_arcade");
    g.hi_score_calavan = save.read("hi_score_calavan");
    save.write({{"screen", g.screen},
                {"mode", g.mode},
                {"lives_setting", g.lives_setting},
                {"continue_setting", g.continue_setting}});
    footer = "PROGRAM BY OSPREL#MUSIC BY DUSKFIDDLE";
    reset_for_run(w);
    w.remove_all<score_tracker>();
    w.remove_all<game::footer>();
    w.remove_all<time>();
    w.remove_all<pause>();
    w.remove_all<gateMgr>();
    menu = 1;
    submit = submit_step = 0;
    w.create<bgstar>(0, 0);
}

void title::on_step(World& w) {
    GameState& g = gs(w);
    ++step;
    if (status == 0) {
        if (player* ship = w.first<player>()) {
            ship->set_vspeed(-5);
            if (ship->y <= w.view_top() - 32) {
                w.remove_all<long_>();
                w.remove(*ship);
                status = 1;
            }
        } else {
            status = 1;
        }
    }
    if (status == 1) {
        stop_sound(w);
        hiscore1 = "ARCADE  HISCORE " + format(g.hi_score, 8);
        hiscore2 = "CALAVAN HISCORE " + format(g.hi_score_calavan, 8);
        cnt = "CREDIT " + std::to_string(g.continue_cnt);
        ver = "VER 1.0.8";
        play_music(w, "snd_music_title", false);
        status = 2;
    }
    common_routine(w);
}

void title::on_draw(const World& w, DrawList& out) const {
    const double top = w.view_top();
    text(w, out, 120, top + 6, hiscore1, colors::white, Align::center);
    text(w, out, 120, top + 18, hiscore2, colors::white, Align::center);
    text(w, out, World::field_width - 24, top + 130, ver, colors::grey, Align::right);
    if (status == 2) text(w, out, 120, w.room_bottom() - 80, footer, colors::white, Align::center);
    text(w, out, World::field_width - 5, w.room_bottom() - 16, cnt, colors::white, Align::right);
}

void title::fields(FieldList& f) {
    f.add("menu", menu);
    f.add("submit", submit);
    f.add("submit_step", submit_step);
}

}  // namespace sw::game
