#include "game/stages/area_clear.hpp"

#include <algorithm>

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frame/wiring.hpp"
#include "game/frontend/gate.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/text.hpp"
#include "game/player/ship.hpp"
#include "game/stages/gameover.hpp"

namespace sw::game {

namespace {

constexpr int music_fade_ms = 5000;
constexpr int points_digits = 8;
constexpr int count_digits = 3;

// Area 7 is the room just before the ending; only its clear pays for the ships left.
bool before_ending(const World& w) { return w.room() + 1 == room::ending; }

// A run whose last ship is lost clears nothing more: no progress saved, no bonus paid, no next
// area and no ending behind the game-over screen. A continue starts the area again.
bool run_over(const World& w) { return w.exists<gameover>(); }

std::string points(int units) { return format(double(units) * area_clear_tally::points_per_unit, points_digits); }
std::string times(int count) { return " X " + format(double(count), count_digits); }

}  // namespace

int time_bonus_units(int par_seconds, int minutes, int seconds) {
    return std::max(0, par_seconds - (seconds + minutes * 60));
}

int ship_bonus_units(int lives) { return lives * area_clear_tally::ship_units; }

// --- Bonus panel --------------------------------------------------------------------------------

void waku::on_create(World& w) {
    spname = w.sprite("spr_waku");
    depth = depth::message;  // on the closed gate
}

void waku::on_draw(const World& w, DrawList& out) const {
    constexpr double label_x = 40, value_x = 128, count_x = 64;
    draw_picture(out, spname, 0, x, y);
    text(w, out, label_x, y + 10, "AREA BONUS", colors::yellow, Align::left);
    text(w, out, label_x, y + 31, "AREA PT", colors::white, Align::left);
    text(w, out, value_x, y + 31, center_word2, colors::white, Align::left);
    text(w, out, label_x, y + 52, "TIME PT", colors::white, Align::left);
    text(w, out, value_x, y + 52, center_word3, colors::white, Align::left);
    draw_picture(out, w.sprite("spr_coin"), 0, 50, y + 81);
    text(w, out, count_x, y + 73, lavel4, colors::white, Align::left);
    text(w, out, value_x, y + 73, center_word4, colors::white, Align::left);
    if (before_ending(w)) {
        draw_ship_icon(w, out, 40, y + 94);
        text(w, out, count_x, y + 94, lavel5, colors::white, Align::left);
        text(w, out, value_x, y + 94, center_word5, colors::white, Align::left);
    }
    text(w, out, label_x, y + 115, "TOTAL", colors::cyan, Align::left);
    text(w, out, value_x, y + 115, center_word6, colors::cyan, Align::left);
}

void waku::fields(FieldList& f) {
    f.add("center_word2", center_word2);
    f.add("center_word3", center_word3);
    f.add("lavel4", lavel4);
    f.add("center_word4", center_word4);
    f.add("lavel5", lavel5);
    f.add("center_word5", center_word5);
    f.add("center_word6", center_word6);
}

// --- The tally both clears share ----------------------------------------------------------------

void area_clear_tally::announce(World& w) {
    word(w, "AREA CLEAR", 1);
    fade_music(w, music_fade_ms);
    // Only one gate at a time: one still opening from the area's start closes again from scratch.
    w.remove_all<gateMgr>();
    w.create<gateMgr>(0, 0);
}

void area_clear_tally::open_panel(World& w, bool with_ships) {
    GameState& g = gs(w);
    // Crystals still in the field are not counted.
    w.remove_all<coin>();
    x = 120;
    y = w.view_top() + 80;
    waku& panel = w.create<waku>(x, y);
    insw = &panel;

    stage_bonus = g.stage_bonus;
    panel.center_word2 = points(stage_bonus);

    // The clock has run on until now, so the time counts up to two seconds after the boss fell.
    const displays::time* clock = w.first<displays::time>();
    time_bonus = time_bonus_units(g.stage_time, clock ? clock->step_min : 0, clock ? clock->step_sec : 0);
    panel.center_word3 = points(time_bonus);

    cristal_bonus = g.cristal;
    panel.lavel4 = times(cristal_bonus);
    panel.center_word4 = points(cristal_bonus);

    if (with_ships) {
        panel.lavel5 = times(g.lives);
        live_bonus = ship_bonus_units(g.lives);
        panel.center_word5 = points(live_bonus);
    }
    g.cristal = 0;

    all_bonus = stage_bonus + time_bonus + cristal_bonus + live_bonus;
    panel.center_word6 = points(all_bonus);
}

bool area_clear_tally::pay_out(World& w) {
    waku* panel = insw.get();
    if (all_bonus >= 1) {
        --all_bonus;
        // Straight into the score: no combo, but it earns extra ships like any other points.
        gs(w).score += points_per_unit;
        play_sound(w, "snd_pickup", 10);
        if (panel) panel->center_word6 = points(all_bonus);
    }
    if (all_bonus <= 0) {
        if (panel) panel->center_word6 = format(0, points_digits);
        return true;
    }
    return false;
}

bool area_clear_tally::wait(int frames) {
    if (++step_next < frames) return false;
    step_next = 0;
    return true;
}

void area_clear_tally::close_panel(World& w) {
    if (waku* panel = insw.get()) w.remove(*panel);
}

void area_clear_tally::fields(FieldList& f) {
    f.add("step_next", step_next);
    f.add("stage_bonus", stage_bonus);
    f.add("time_bonus", time_bonus);
    f.add("cristal_bonus", cristal_bonus);
    f.add("live_bonus", live_bonus);
    f.add("all_bonus", all_bonus);
}

// --- Area clear ---------------------------------------------------------------------------------

void start_area_clear(World& w, double x, double y) { w.create<next>(x, y); }

void next::on_create(World& w) {
    // The bosses of areas 1, 3 and 6 make the clear themselves and their queues still end with
    // one: the later one is no clear at all.
    if (w.first<next_clear>() != this || run_over(w)) {
        w.remove(*this);
        return;
    }
    GameState& g = gs(w);
    g.stage_clear = std::max(g.stage_clear, g.stage_cnt);
    // The file keeps the best reached, by this copy of the game or another.
    context(w).save->raise("stage_clear", g.stage_clear);
    announce(w);
    if (player* ship = w.first<player>()) ship->step = 0;  // the shot sound is heard again
    stage_bonus = time_bonus = cristal_bonus = live_bonus = all_bonus = 0;
    step = 0;
    status = announced;
    step_next = 0;
}

void next::on_step(World& w) {
    if (run_over(w)) {
        close_panel(w);
        w.remove(*this);
        return;
    }
    ++step;
    if (status == announced && step == panel_after_seconds * fps) {
        open_panel(w, before_ending(w));
        status = panel_shown;
    }
    if (status == panel_shown && wait(pay_after_frames)) status = paying;
    if (status == paying && pay_out(w)) status = paid;
    if (status == paid && wait(leave_after_seconds * fps)) status = panel_removed;
    if (status == panel_removed) {
        close_panel(w);
        status = leaving;
    }
    if (status == leaving) {
        ++gs(w).stage_cnt;
        w.next_room();  // area n + 1, or the ending after area 7
        status = left;
    }
}

// --- Bonus-area clear ---------------------------------------------------------------------------

void next_bonus::on_create(World&) {
    step = 0;
    status = reaching_view;
    step_next = step_move = 0;
}

void next_bonus::on_step(World& w) {
    GameState& g = gs(w);
    if (run_over(w)) {
        close_panel(w);
        w.remove(*this);
        return;
    }
    ++step;
    if (status == reaching_view) {
        set_vspeed(g.scroll_speed);
        if (y >= w.view_top()) status = announcing;
    }
    if (status == announcing) {
        announce(w);
        status = waiting;
    }
    if (status == waiting && ++step_move == panel_after_seconds * fps) {
        open_panel(w, false);  // never a ships bonus here
        status = panel_shown;
    }
    if (status == panel_shown && wait(pay_after_frames)) status = paying;
    if (status == paying && pay_out(w)) status = paid;
    if (status == paid && wait(leave_after_seconds * fps)) status = panel_removed;
    if (status == panel_removed) {
        close_panel(w);
        status = leaving;
    }
    if (status == leaving) {
        g.stage_cnt = 3;
        w.goto_room(room::stage03);
        status = left;
    }
}

void next_bonus::fields(FieldList& f) {
    area_clear_tally::fields(f);
    f.add("step_move", step_move);
}

}  // namespace sw::game
