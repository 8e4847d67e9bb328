#include "game/stages/stage_controllers.hpp"

#include "game/enemies/waves.hpp"
#include "game/frame/backdrop.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frame/wiring.hpp"
#include "game/hud/messages.hpp"
#include "game/stages/gameover.hpp"

namespace sw::game {

// Each area's name and its x, scroll and star speeds, par time and table scheme.
StageSettings stage01::settings() const {
    return {.area = 1, .name = "THE GRAVITY OF BLUE SIDE", .name_x = 8, .scroll_speed = 2, .bg_speed = 2,
            .stage_time = 130, .opening_ramp = true};
}
StageSettings stage02::settings() const {
    return {.area = 2, .name = "THE ANCIENT PLANET", .name_x = 32, .scroll_speed = 1, .bg_speed = 1.2,
            .stage_time = 130, .placement = true};
}
StageSettings stage03::settings() const {
    return {.area = 3, .name = "THE PHANTASM OF YELLOW", .name_x = 16, .scroll_speed = 2, .bg_speed = 3,
            .stage_time = 130, .spawn_dy = -32, .drift_stars = true, .extra = kind_of<lad2whiteMgr>()};
}
// Area 4 leaves the star speed as it finds it.
StageSettings stage04::settings() const {
    return {.area = 4, .name = "THE SURFACE OF THE MOON", .name_x = 12, .scroll_speed = 2, .bg_speed = -1,
            .stage_time = 130, .placement = true};
}
StageSettings stage05::settings() const {
    return {.area = 5, .name = "THE 3RD SPACE COLONY", .name_x = 32, .scroll_speed = 1, .bg_speed = 2,
            .stage_time = 150, .placement = true};
}
// Area 6's falling rocks fall all through the area, until the boss warning stops them.
StageSettings stage06::settings() const {
    return {.area = 6, .name = "THE SOLAR WIND", .name_x = 55, .scroll_speed = 2, .bg_speed = 3, .stage_time = 130,
            .extra = kind_of<iwaMgr>()};
}
StageSettings stage07::settings() const {
    return {.area = 7, .name = "THE STRONGHOLD", .name_x = 50, .scroll_speed = 1, .bg_speed = 3, .stage_time = 180};
}
StageSettings stage_bonus::settings() const {
    return {.area = 0, .name = "", .name_x = 0, .scroll_speed = 2, .bg_speed = 2, .stage_time = 130,
            .placement = true, .opening_ramp = true};
}

void stage_controller::on_create(World& w) {
    GameState& g = gs(w);
    s_ = settings();
    step = 0;
    status = opening;
    g.stage_bonus = 50;
    g.stage_time = s_.stage_time;
    if (s_.placement) {
        hstart = w.view_top();
    } else {
        spawn_x = 120;
        spawn_y = w.view_top() + s_.spawn_dy;
    }
    w.create(kind_of<gameMgr>(), 0, 0);
    stage = g.stage_cnt;
    g.scroll_speed = s_.scroll_speed;
    if (s_.bg_speed >= 0) g.bg_speed = s_.bg_speed;
    if (s_.extra != 0) w.create(s_.extra, 0, 0);
    entries = table(w);
    created.assign(entries.size(), false);
}

void stage_controller::on_step(World& w) {
    GameState& g = gs(w);
    ++step;
    if (s_.placement) w.scene.ground.offset_y += float(g.scroll_speed);
    // A fixed count, not seconds: the music starts on the 60th step.
    if (step == 60) {
        if (s_.area == 0)
            play_music(w, "snd_music_bonus", true);
        else
            stage_sound(w, stage);
    }
    if (status == opening && s_.area != 0) {
        if (step == fps) word6(w, s_.name, s_.name_x);
        if (step == 5 * fps) {
            w.remove_all<word6_message>();
            i = 0;
            create = 0;
            status = feeding;
        }
    }
    if (s_.opening_ramp) {
        BackgroundLayer& layer2 = w.scene.layers[2];
        if (step == 1) {
            layer2.vspeed = 10;
            g.bg_speed = 6;
        } else if (step <= 10 * fps) {
            if (layer2.vspeed > 5) layer2.vspeed -= 0.01f;
            if (g.bg_speed > 3) g.bg_speed -= 0.01;
        }
    }
    if (s_.drift_stars) w.scene.layers[0].hspeed = w.scene.layers[1].hspeed = 1;
    // Behind the game-over screen the table stands still: nothing more comes, the area's last
    // entry (its clear) least of all. A continue starts the area and its table again.
    if (w.exists<gameover>()) return;
    if (s_.placement)
        run_placement(w);
    else if (status == feeding)
        run_queue(w);
}

void stage_controller::run_queue(World& w) {
    if (create == 0) {
        if (i < int(entries.size())) {
            ++i;
            w.create(entries[size_t(i - 1)].kind, spawn_x, spawn_y);
            create = 1;
        }
    } else if (!w.exists(Selector{entries[size_t(i - 1)].kind, group_none})) {
        create = 0;
    }
    if (i >= int(entries.size())) status = list_done;
}

void stage_controller::run_placement(World& w) {
    const double scrolled = step * gs(w).scroll_speed;
    for (size_t e = 0; e < entries.size(); ++e) {
        if (created[e]) continue;
        // An exact test: the tables choose map positions the scroll speed meets exactly.
        if (scrolled == hstart - entries[e].map_y) {
            w.create(entries[e].kind, entries[e].x, w.view_top());
            created[e] = true;
        }
    }
}

void stage_controller::fields(FieldList& f) {
    f.add("stage", stage);
    f.add("i", i);
    f.add("create", create);
    f.add("hstart", hstart);
}

}  // namespace sw::game
