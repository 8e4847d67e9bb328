/*
 * Prepares the game state for a run and drives the title menu through the phases held in status: a
 * ship flying off, setup, choosing, options and leaving. Creation clears away what an earlier run
 * left, and setup fills in the texts and builds the menu. Opening the options removes the menu's
 * entities, and coming back builds them anew. A choice reports the start of the run and counts
 * frames until the room changes. The title word is also a hidden control: holding it plays a short
 * animation and can raise the laser level.
 */
#include "game/frontend/title.hpp"

#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/controls.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frame/wiring.hpp"
#include "game/frontend/gate.hpp"
#include "game/frontend/options.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/text.hpp"
#include "game/player/ship.hpp"
#include "version.hpp"

namespace sw::game {

// Puts the values of a run back to their start. Lives and continues are copied from the settings,
// so a setting changed after this call has to be copied again, as back_from_options does.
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
    // Back at the title, whatever way: a run still going (left through the pause menu, a
    // return key or the game over) is over.
    run_events(w).run_ended(gs(w).score);
    GameState& g = gs(w);
    SaveFile& save = *context(w).save;
    g.hi_score = save.read("hi_score_arcade");
    g.hi_score_calavan = save.read("hi_score_calavan");
    save.write({{"screen", g.screen},
                {"mode", g.mode},
                {"lives_setting", g.lives_setting},
                {"continue_setting", g.continue_setting}});
    footer = "PROGRAM BY OSPREL#MUSIC BY DUSKFIDDLE";
    // Must come after run_ended above, which is given the score that this call sets to zero.
    reset_for_run(w);
    w.remove_all<displays::score>();
    w.remove_all<game::footer>();
    w.remove_all<displays::time>();
    remove_pause(w);
    // choose makes a gateMgr only when none exists, so one left from an earlier run would
    // otherwise be taken for the new one.
    w.remove_all<gateMgr>();
    w.remove_all<gate01>();
    w.remove_all<gate02>();
    menu = 1;
    submit = submit_step = 0;
    w.create<bgstar>(0, 0);
}

void title::on_step(World& w) {
    GameState& g = gs(w);
    ++step;
    // The phases are separate ifs in running order, so one step can pass from the ship's exit
    // through setup into choosing. The ship climbs 5 a step until it is 32 above the view; with no
    // ship, setup follows at once.
    if (status == ship_leaving) {
        if (player* ship = w.first<player>()) {
            ship->set_vspeed(-5);
            if (ship->y <= w.view_top() - 32) {
                w.remove_all<long_>();
                w.remove(*ship);
                status = setup;
            }
        } else {
            status = setup;
        }
    }
    if (status == setup) {
        stop_sound(w);
        hiscore1 = "ARCADE  HISCORE " + format(g.hi_score, 8);
        hiscore2 = "CALAVAN HISCORE " + format(g.hi_score_calavan, 8);
        cnt = "CREDIT " + std::to_string(g.continue_cnt);
        ver = std::string("VER ") + game_version;  // "VER 1.0.8": the version of the build
        build_menu(w);
        play_music(w, "snd_music_title", false);
        status = choosing;
    }
    if (status == choosing) run_menu(w);
    // This also runs in the step that opened the panel, so options_open must be true as soon as
    // open_options returns, or the menu would be rebuilt at once.
    if (status == state_options && !options_open(w)) back_from_options(w);
    if (status == leaving) {
        ++submit_step;
        // One tracker for the whole run: its lines head every screen from here on.
        if (submit_step == 1 && !w.exists<displays::score>()) w.create<displays::score>(0, 0);
        if (menu == 1 && submit_step == leave_arcade) w.next_room();
        if (menu == 2 && submit_step == leave_calavan) w.goto_room(room::calavan);
    }
    common_routine(w);
}

// Creates everything afresh, so the previous word, buttons and controller must already be gone. It
// also puts the highlight back on ARCADE.
void title::build_menu(World& w) {
    const double top = w.view_top();
    ins_word = &w.create<title_word>(120, top + 95);
    btn& arcade = w.create<btn>(120, top + 172);
    arcade.word = "ARCADE";
    arcade.enable();
    btn& calavan = w.create<btn>(120, top + 212);
    calavan.word = "CALAVAN";
    calavan.enable();
    ins1 = &arcade;
    ins2 = &calavan;
    ins_c = &w.create<menu_controll>(0, 0);
    menu = 1;
}

void title::open_options_here(World& w) {
    if (Entity* word = ins_word.get()) w.remove(*word);
    if (menu_controll* c = ins_c.get()) w.remove(*c);
    if (btn* b = ins1.get()) w.remove(*b);
    if (btn* b = ins2.get()) w.remove(*b);
    open_options(w);
    status = state_options;
}

// The menu as it stood, with the credits the options may have changed.
void title::back_from_options(World& w) {
    GameState& g = gs(w);
    // reset_for_run copied these before the panel could change the settings, so they are copied
    // again for the coming run.
    g.lives = g.lives_setting;
    g.continue_cnt = g.continue_setting;
    cnt = "CREDIT " + std::to_string(g.continue_cnt);
    // build_menu sets the row to 1, so the old one is kept here and put back after it.
    const int highlighted = menu;
    build_menu(w);
    menu = highlighted;
    status = choosing;
}

void title::run_menu(World& w) {
    // Returns at once because opening the options removes the buttons and the controller that the
    // rest of the method uses.
    if (options_pressed(w.input) || gear_pressed(w)) return open_options_here(w);
    btn* b1 = ins1.get();
    btn* b2 = ins2.get();
    const int move = ins_c ? ins_c->move : menu_move::none;
    if (b1 && b1->pressed) menu = 1;
    if (b2 && b2->pressed) menu = 2;
    menu = step_highlight(menu, move, 2);
    // The rows are picked with up and down alone, which leaves left and right free to ask for a
    // smaller or larger window.
    if (move == menu_move::left) change_window(w, 0);
    if (move == menu_move::right) change_window(w, 1);
    if (b1) b1->color = menu == 1 ? label_highlight : label_normal;
    if (b2) b2->color = menu == 2 ? label_highlight : label_normal;
    // A released button comes before the confirm key and sets the row itself: with CALAVAN
    // highlighted, letting go of ARCADE starts ARCADE.
    if (b1 && b1->released) {
        menu = 1;
        submit = 1;
    } else if (b2 && b2->released) {
        menu = 2;
        submit = 1;
    } else if (move == menu_move::confirm) {
        submit = 1;
    }
    if (submit) choose(w);
}

void title::choose(World& w) {
    if (!w.exists<gateMgr>()) w.create<gateMgr>(0, 0);
    play_sound(w, "snd_submit", 10);
    stop_music(w);
    run_events(w).run_started(menu == 1 ? "arcade" : "caravan");
    // on_draw writes the scores, version and credits in every phase, so emptying the strings is
    // what takes them off the screen.
    hiscore1.clear();
    hiscore2.clear();
    cnt.clear();
    ver.clear();
    footer.clear();
    if (Entity* word = ins_word.get()) w.remove(*word);
    if (menu_controll* c = ins_c.get()) w.remove(*c);
    if (btn* b = ins1.get()) w.remove(*b);
    if (btn* b = ins2.get()) w.remove(*b);
    status = leaving;
}

void title::on_draw(const World& w, DrawList& out) const {
    const double top = w.view_top();
    text(w, out, 120, top + 6, hiscore1, colors::white, Align::center);
    text(w, out, 120, top + 18, hiscore2, colors::white, Align::center);
    text(w, out, World::field_width - 24, top + 130, ver, colors::grey, Align::right);
    // The footer is filled in on creation, before the menu exists, so it is held back by phase, as
    // is the gear. Both therefore stay hidden while the options are open.
    if (status == choosing) {
        text(w, out, 120, w.room_bottom() - 80, footer, colors::white, Align::center);
        draw_gear(w, out);
    }
    text(w, out, World::field_width - 5, w.room_bottom() - 16, cnt, colors::white, Align::right);
}

void title::fields(FieldList& f) {
    f.add("menu", menu);
    f.add("submit", submit);
    f.add("submit_step", submit_step);
    f.add("hiscore1", hiscore1);
    f.add("hiscore2", hiscore2);
    f.add("cnt", cnt);
    f.add("ver", ver);
}

// The word brings its title_word_back along and takes it down in on_destroy, so the title needs to
// remove just the word.
void title_word::on_create(World& w) { w.create<title_word_back>(x, y); }

void title_word::on_destroy(World& w) { w.remove_all<title_word_back>(); }

void title_word_back::on_create(World& w) {
    spname = w.sprite("spr_title_word");
    depth = depth::menu_button;
    status = at_rest;
    step_move = 0;
    sec = 10;
    subImage = 0;
    count_powerup = 0;
}

void title_word_back::on_pointer(World& w, const PointerEvent& e) {
    // A hold counts only at rest, so one that lasts through the animation cannot raise the level
    // again until the last frame is over.
    if (e.action != PointerAction::held || status != at_rest) return;
    status = first_frame;
    ++count_powerup;
    GameState& g = gs(w);
    // The level starts at 5 from reset_for_run and choose does not reset it. At the top level the
    // animation still plays, but without the sound or a gain.
    if (g.laser_level < top_laser_level) {
        ++g.laser_level;
        play_sound(w, "snd_item", 500);
    }
}

void title_word_back::on_step(World&) {
    ++step_move;
    if (status == at_rest) {
        subImage = 0;
        step_move = 0;
        return;
    }
    // The phase doubles as the picture number. Each picture stays for sec steps, here 10, and
    // after last_frame the phase returns to at_rest, which shows picture 0 from the next step.
    subImage = status;
    if (step_move >= sec) {
        step_move = 0;
        status = status == last_frame ? at_rest : status + 1;
    }
}

void title_word_back::fields(FieldList& f) {
    f.add("step_move", step_move);
    f.add("sec", sec);
    f.add("count_powerup", count_powerup);
}

// Leaves a request in the context and resizes nothing itself; a second call before it is read
// replaces the first.
void change_window(World& w, int larger) { context(w).window_scale_request = larger ? 1 : -1; }

}  // namespace sw::game
