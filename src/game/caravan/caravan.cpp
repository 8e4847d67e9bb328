/*
 * Runs a timed score attack from setup to the exit to the results room. calavan prepares
 * GameState, creates the manager and feeds a list of entity kinds, moving on when the last kind is
 * gone from the world. gameMgr_calavan starts the clock, brings in ships and watches the lives and
 * the clock's view fields. The run ends in gameover_calavan, which pays no bonus, or in
 * next_calavan, which turns lives and crystals into score and is reached by the clock or as the
 * list's last entry.
 */
#include "game/caravan/caravan.hpp"

#include "game/bosses/warning_and_wrappers.hpp"
#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frontend/gate.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/text.hpp"
#include "game/pause/pause.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

constexpr int normal = 2;
constexpr int music_fade_ms = 5000;
constexpr int points_digits = 8;
constexpr int panel_after_seconds = 2;
constexpr int pay_after_frames = 60;
constexpr int leave_after_seconds = 3;

}  // namespace

// --- The list -----------------------------------------------------------------------------------

const std::vector<const char*>& calavan_list() {
    // Built once, on the first call, in order of play. Each "warning" stands ahead of a boss and
    // holds the list back until it has removed itself. The closing "next_calavan" means that
    // working through the whole list before time runs out ends the run with the same tally.
    static const std::vector<const char*> list = {
        "enemyMgr04",      "enemyMgr05",    "item_carrer_Mgr", "enemyMgr08",      "enemyMgr09",
        "enemyMgr06",      "enemyMgr07",    "enemyMgr10",      "enemyMgr11",      "eyeMgr",
        "mid02Mgr1",       "item_carrer_Mgr", "mid02Mgr2",     "enemyMgr19",      "enemyMgr20",
        "razaroMgr",       "enemyMgr04",    "enemyMgr05",      "eyeMgr",          "enemyMgr04",
        "warning",         "core01Mgr",     "item_carrer_Mgr", "enemyMgr04",      "enemyMgr05",
        "warning",         "enemy_destroy", "raiden_boss_n",   "enemyMgr11",      "enemyMgr10",
        "eyeMgr",          "enemyMgr04",    "enemyMgr05",      "item_carrer_Mgr", "razaroMgr",
        "enemyMgr11",      "enemyMgr10",    "enemyMgr09",      "enemyMgr08",      "razaroMgr",
        "enemyMgr12",      "enemyMgr13",    "enemyMgr06",      "next_calavan",
    };
    return list;
}

std::vector<KindId> calavan_entries(const World& w) {
    std::vector<KindId> out;
    for (const char* name : calavan_list())
        if (const KindId k = w.kind_named(name)) out.push_back(k);
    return out;
}

// --- Controller ---------------------------------------------------------------------------------

void calavan::on_create(World& w) {
    GameState& g = gs(w);
    step = 0;
    status = opening;
    g.stage_bonus = 50;
    g.stage_time = 125;
    g.scroll_speed = 2;
    g.bg_speed = 4;
    g.calavan = 1;
    g.mode = normal;  // whatever was chosen for the arcade
    stage = g.stage_cnt;
    x1 = 120;
    y1 = w.view_top();
    w.create<gameMgr_calavan>(0, 0);
    w.create<lad2redMgr>(0, 0);
    ins = calavan_entries(w);
    g.laser_level = 5;
    i = 0;
    create = 0;
}

void calavan::on_step(World& w) {
    ++step;
    w.scene.ground.offset_y += float(gs(w).scroll_speed);
    if (step == 60) stage_sound(w, stage);  // the caravan's own track
    if (status == opening) {
        if (step == fps) word3(w, "3 MINUTES GAME START#DESTROY THE ENEMY!!", 32);
        if (step == 5 * fps) {
            w.remove_all<word3_message>();
            i = 0;
            create = 0;
            status = feeding;
        }
    }
    // Making an entry sets create to 1, so by then i is at least 1 and ins[i - 1] is the entry
    // waited for. The wait is by kind: another entity of the same kind also holds the list back.
    // An entry made in step 400 and gone by step 401 clears create in 401, and the next one comes
    // in 402.
    if (status == feeding) {
        if (create == 0) {
            if (i < int(ins.size())) {
                ++i;
                w.create(ins[size_t(i - 1)], x1, y1);
                create = 1;
            }
        } else if (!w.exists(Selector{ins[size_t(i - 1)], group_none})) {
            create = 0;
        }
        // Reached in the very step that creates the last entry, without waiting for it to go; an
        // empty list ends here too.
        if (i >= int(ins.size())) status = list_done;
    }
}

void calavan::fields(FieldList& f) {
    f.add("i", i);
    f.add("create", create);
    f.add("stage", stage);
}

// --- Manager ------------------------------------------------------------------------------------

void gameMgr_calavan::on_create(World& w) {
    GameState& g = gs(w);
    step = 0;
    status = awaiting_ship;
    step_restart = 0;
    // The area's start would empty a texture cache; the renderer keeps every picture in its atlas
    // for the whole run, so there is none to empty.
    stop_music(w);
    // The footer's kind survives a room change, so an earlier one may still stand here. Each
    // display is removed before it is made anew, which keeps it single.
    w.remove_all<footer_calavan>();
    w.create<footer_calavan>(0, 0);
    w.remove_all<time_calavan>();
    w.create<time_calavan>(0, 0).start();  // the countdown runs from now, the opening included
    w.remove_all<displays::score>();
    w.create<displays::score>(0, 0);
    g.continue_cnt = 0;
    g.cristal = 0;
    w.remove_all<pause>();
    w.create<bgstar>(0, 0);
    if (gateMgr* gate = w.first<gateMgr>()) gate->open();  // the gate opens
}

void gameMgr_calavan::on_step(World& w) {
    GameState& g = gs(w);
    ++step;
    if (status == awaiting_ship && !w.exists<player>()) {
        w.create<player>(120, w.room_bottom() + 32).fly_in();
        status = playing;
    }
    if (status == playing) {
        // A loss is noticed only after the first second.
        if (step > fps && !w.exists<player>()) {
            // This manager only reads the lives. With none left it makes the game over and removes
            // itself, which also ends its watch on the clock, so a later 00:00 starts no tally.
            if (g.lives <= 0) {
                w.create<gameover_calavan>(0, 0);
                w.remove(*this);
                return;
            }
            // step_restart rises only while no ship exists and must return to 0 for the next loss.
            // Crystals are cleared as the new ship comes in, so the tally pays only for those
            // gathered since the last respawn.
            if (g.lives > 0 && ++step_restart == fps) {
                g.cristal = 0;
                w.create<player>(g.player_x, w.room_bottom() + 32).fly_in();
                step_restart = 0;
            }
        }
        time_calavan* clock = w.first<time_calavan>();
        // The view fields are tested because time_s never rests at 0 while counting: 0 is written
        // back as 60.
        if (clock && clock->view_m == 0 && clock->view_s == 0) {
            // Time up: the ship in play leaves without being lost, so the tally counts it.
            if (player* ship = w.first<player>()) w.remove(*ship);
            clock->stop();
            // Leaving `playing` stops the respawns too, so the ship just removed is not replaced.
            status = time_up;
            w.create<next_calavan>(0, 0);
        }
    }
    if (step == 60) w.create<pause>(0, 0).arm();
    // Runs last because its return branch removes every entity, this manager included.
    common_routine(w);
}

// --- Clock --------------------------------------------------------------------------------------

void time_calavan::on_create(World&) {
    depth = depth::hud_bar;
    step = step_s = 0;
    time_m = 3;
    time_s = 60;
    view_m = 3;
    view_s = 60;
}

// A second passes every fps steps. The first takes 3 and 60 to 2 and 59, so 03:00 is followed by
// 02:59; after 2 and 1 comes 2 and 60, shown as 02:00, then 1 and 59. The end, 0 and 60, comes 180
// seconds after the start. Nothing here ends the count: the manager has to call stop().
void time_calavan::on_step(World&) {
    if (status == waiting) {
        step = 0;
        step_s = 0;
    }
    if (status == counting) {
        if (++step == fps) {
            ++step_s;
            if (--time_s == 0) time_s = 60;
            step = 0;
        }
        // step is 0 only when a second has just been completed, so the minute drops once and not
        // on every step that time_s stays at 59.
        if (time_s == 59 && step == 0) --time_m;
    }
    if (status == time_up) {
        time_m = 0;
        time_s = 0;
    }
}

// What the display shows this frame; the manager reads it on the next.
void time_calavan::on_end_step(World&) {
    view_s = time_s == 60 ? 0 : time_s;
    view_m = time_m;
}

void time_calavan::on_draw(const World& w, DrawList& out) const {
    const double top = w.view_top();
    draw_picture(out, w.sprite("spr_header"), 0, 0, top);
    text3(w, out, 5, top + 5, "CALAVAN AREA", colors::cyan, Align::left);
    const int shown_s = time_s == 60 ? 0 : time_s;
    text3(w, out, 5, top + 17, "TIME:" + format(time_m, 2) + ":" + format(shown_s, 2), colors::red, Align::left);
}

void time_calavan::fields(FieldList& f) {
    f.add("time_m", time_m);
    f.add("time_s", time_s);
    f.add("step_s", step_s);
    f.add("view_m", view_m);
    f.add("view_s", view_s);
}

// --- Footer -------------------------------------------------------------------------------------

void footer_calavan::on_create(World&) { depth = depth::hud; }

void footer_calavan::on_draw(const World& w, DrawList& out) const { draw_footer(w, out); }

// --- Time-up tally ------------------------------------------------------------------------------

void next_calavan::on_create(World& w) {
    step = 0;
    status = before_panel;
    step_next = live_bonus = cristal_bonus = all_bonus = 0;
    // The list's end and the clock's 00:00 can both come: the first tally is the one that counts.
    if (w.first<next_calavan>() != this) {
        // The flag makes on_step do nothing should it still run for this entity after the removal;
        // a second tally would pay the bonus again.
        duplicate_ = true;
        w.remove(*this);
        return;
    }
    word(w, "TIME UP", 1);
    fade_music(w, music_fade_ms);
    if (pause* p = w.first<pause>()) p->disable();  // no more pausing
    w.remove_all<lad2redMgr>();
    if (player* ship = w.first<player>()) ship->step = 0;
}

// Counts its own calls and is true on the call numbered `frames`, then starts over at 0. Both
// waits share step_next, which works because their phases never overlap and each wait runs to its
// end.
bool next_calavan::wait(int frames) {
    if (++step_next < frames) return false;
    step_next = 0;
    return true;
}

void next_calavan::on_step(World& w) {
    if (duplicate_) return;
    GameState& g = gs(w);
    ++step;
    if (status == before_panel && step == panel_after_seconds * fps) {
        w.remove_all<coin>();  // crystals still in the field are not counted
        x = 120;
        y = w.view_top() + 80;
        waku_calavan& panel = w.create<waku_calavan>(x, y);
        insw = &panel;
        // Bonuses are kept in units of 100 points. Three lives and 25 crystals give 30 + 25 = 55
        // units, shown as 5500 and paid out over 55 steps.
        live_bonus = g.lives * ship_units;
        cristal_bonus = g.cristal;
        panel.lavel3 = " X " + format(g.lives, 3);
        panel.center_word3 = format(double(live_bonus) * points_per_unit, points_digits);
        panel.lavel4 = " X " + format(g.cristal, 3);
        panel.center_word4 = format(double(cristal_bonus) * points_per_unit, points_digits);
        all_bonus = live_bonus + cristal_bonus;
        panel.center_word5 = format(double(all_bonus) * points_per_unit, points_digits);
        status = shown;
    }
    // The phase checks run in order without else, so a phase that ends lets the next begin in the
    // same step.
    if (status == shown && wait(pay_after_frames)) status = paying;
    if (status == paying) {
        waku_calavan* panel = insw.get();
        // Each step moves one unit from the bonus to the score. The payment does not depend on the
        // panel, which may be gone. A bonus of 0 skips this and is marked paid at once.
        if (all_bonus >= 1) {
            --all_bonus;
            g.score += points_per_unit;
            play_sound(w, "snd_pickup", 10);
            if (panel) panel->center_word5 = format(double(all_bonus) * points_per_unit, points_digits);
        }
        if (all_bonus <= 0) {
            if (panel) panel->center_word5 = format(0, points_digits);
            status = paid;
        }
    }
    if (status == paid && wait(leave_after_seconds * fps)) status = clearing;
    if (status == clearing) {
        if (waku_calavan* panel = insw.get()) w.remove(*panel);
        status = cleared;
    }
    if (status == cleared) {
        // Set before remove_everything, which takes this entity too; no member may be used after
        // that call.
        status = done;
        w.goto_room(room::calavan_result);
        w.remove_everything();  // this tally included; nothing of the run goes on to the results
    }
}

void next_calavan::fields(FieldList& f) {
    f.add("step_next", step_next);
    f.add("live_bonus", live_bonus);
    f.add("cristal_bonus", cristal_bonus);
    f.add("all_bonus", all_bonus);
}

// --- Game over ----------------------------------------------------------------------------------

void gameover_calavan::on_create(World& w) {
    step = 0;
    depth = depth::message;
    w.remove_all<word_message>();
    w.remove_all<word2>();
    w.remove_all<view>();
    w.remove_all<warning>();
    stop_music(w);
    gs(w).cristal = 0;
    if (pause* p = w.first<pause>()) p->disable();
}

void gameover_calavan::on_step(World& w) {
    // This is the class's own leave_after_seconds, 5, which hides the 3 used by the tally.
    if (++step == leave_after_seconds * fps) w.goto_room(room::calavan_result);
}

void gameover_calavan::on_draw(const World& w, DrawList& out) const {
    game_over_panel(out, w.view_top());
    text(w, out, 120, w.view_top() + 200, "GAME OVER", colors::cyan, Align::center);
}

// --- Bonus panel --------------------------------------------------------------------------------

void waku_calavan::on_create(World& w) {
    spname = w.sprite("spr_waku");
    depth = depth::message;
    step = 0;
}

void waku_calavan::on_draw(const World& w, DrawList& out) const {
    // Only y follows the panel: texts and icons stand at fixed x positions, so moving the panel
    // sideways would leave them behind. next_calavan fills the strings and rewrites the total on
    // each paying step.
    draw_picture(out, spname, 0, x, y);
    text(w, out, 40, y + 10, "ADDITIONAL BONUS", colors::yellow, Align::left);
    draw_ship_icon(w, out, 40, y + 34);
    text(w, out, 64, y + 34, lavel3, colors::white, Align::left);
    text(w, out, 128, y + 34, center_word3, colors::white, Align::left);
    draw_picture(out, w.sprite("spr_coin"), 0, 50, y + 68);
    text(w, out, 64, y + 58, lavel4, colors::white, Align::left);
    text(w, out, 128, y + 58, center_word4, colors::white, Align::left);
    text(w, out, 40, y + 106, "TOTAL", colors::cyan, Align::left);
    text(w, out, 128, y + 106, center_word5, colors::cyan, Align::left);
}

void waku_calavan::fields(FieldList& f) {
    f.add("lavel3", lavel3);
    f.add("center_word3", center_word3);
    f.add("lavel4", lavel4);
    f.add("center_word4", center_word4);
    f.add("center_word5", center_word5);
}

}  // namespace sw::game
