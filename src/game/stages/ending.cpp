#include "game/stages/ending.hpp"

#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/controls.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frontend/gate.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/text.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"
#include "game/stages/gameover.hpp"

namespace sw::game {

// Twelve lines, the seventh empty: the farewell to the hero.
const char* const ending::story =
    "THE LAST FORTRESS HAS#"
    "FALLEN, AND THE SKIES#"
    "ARE QUIET ONCE AGAIN.#"
    "THE PEOPLE BELOW LOOK#"
    "UP AND SEE THE STARS#"
    "WHERE FIRE RAINED.#"
    "#"
    "THANK YOU, SKY WARDEN.#"
    "YOUR FLIGHT IS OVER,#"
    "BUT YOUR NAME WILL BE#"
    "TOLD IN EVERY HANGAR.#"
    "FAREWELL.";

// Ten lines: heading, programming, music and the thanks, each apart by an empty line.
const char* const ending::staff =
    "SKY WARDEN STAFF#"
    "#"
    "PROGRAM#"
    "OSPREL#"
    "#"
    "MUSIC#"
    "DUSKFIDDLE#"
    "#"
    "THANK YOU#"
    "FOR PLAYING!";

void ending::on_create(World& w) {
    status = opening;
    step = step_move = submit_step = 0;
    depth = depth::message;
    wrhite_arcade_score(w);
    run_events(w).run_ended(gs(w).score);
    w.remove_all<footer>();
    w.remove_all<displays::time>();
    hide_sights(w);
    w.create<bgstar>(0, 0);
    if (gateMgr* gate = w.first<gateMgr>()) gate->open();  // open the gate the area clear closed
}

void ending::hide_sights(World& w) {
    // The sight stays with its state, only undrawn; a ship still flying in when the area 7 clear
    // left makes its sight here, and that one is hidden as well.
    w.each<lockon>([](lockon& sight) { sight.visible = false; });
}

btn& ending::make_button(World& w, const char* label) {
    btn& b = w.create<btn>(120, w.room_bottom() - button_above_bottom);
    b.word = label;
    b.color = label_highlight;
    b.enable();
    return b;
}

// A null button is allowed: the confirm input alone still gets the player onward.
bool ending::chosen(const World& w, const btn* b) { return (b && b->released) || confirm_pressed(w.input); }

void ending::on_step(World& w) {
    ++step;
    hide_sights(w);
    if (status <= ship_leaving) see_the_ship_off(w);
    if (status == story_rolling || status == staff_rolling) roll_texts(w);
    if (status >= offer_result) show_results(w);
    common_routine(w);
}

// The heading for three seconds, then the ship climbs out of the view on its jet flame.
void ending::see_the_ship_off(World& w) {
    if (status == opening) {
        GameState& g = gs(w);
        g.scroll_speed = 1;
        g.bg_speed = 1;
        title1 = "MISSION COMPLETE!#";
        status = heading;
    }
    if (status == heading) {
        if (++step_move == heading_seconds * fps) {
            if (player* ship = w.first<player>()) {
                ship->subImage = 4;
                ship->hold();
                ship->set_speed(0);  // no sideways drift left over from the keys of play
                w.create<long_>(ship->x, ship->y);
            }
            step_move = 0;
            status = ship_leaving;
        }
    }
    if (status == ship_leaving) {
        title1.clear();
        if (player* ship = w.first<player>()) {
            ship->set_vspeed(-ship_climb);
            if (ship->y <= w.view_top() - ship_gone_above) {
                w.remove_all<long_>();
                w.remove(*ship);
                step_move = 0;
                status = story_rolling;
            }
        } else {
            step_move = 0;
            status = story_rolling;
        }
    }
}

// The story with the ending music, then the staff roll.
void ending::roll_texts(World& w) {
    if (status == story_rolling) {
        if (++step_move == music_after_seconds * fps) {
            play_music(w, "snd_music_ending", false);
            insw = &word4(w, 24, w.room_bottom(), story);
        }
        if (step_move > story_seconds * fps) {
            step_move = 0;
            status = staff_rolling;
        }
    }
    if (status == staff_rolling) {
        ++step_move;
        if (step_move == 1) w.remove_all<word4_message>();
        if (step_move == 2) insw2 = &word4(w, 24, w.room_bottom(), staff);
        if (step_move == credits_seconds * fps) status = offer_result;
    }
}

// RESULT, the score table, RETURN TITLE, and back to the title.
void ending::show_results(World& w) {
    if (status == offer_result) {
        ins_b1 = &make_button(w, "RESULT");
        status = result_offered;
    }
    if (status == result_offered) {
        if (chosen(w, ins_b1.get())) {
            step_move = 0;
            status = table;
        }
    }
    if (status == table) {
        ++step_move;
        if (step_move == 1) {
            if (word4_message* staff_roll = insw2.get()) w.remove(*staff_roll);
            if (btn* b = ins_b1.get()) w.remove(*b);
        }
        if (step_move == table_after_frames) {
            w.create<arcade_score_rank>(0, 0);
            ins_b2 = &make_button(w, "RETURN TITLE");
            status = return_offered;
        }
    }
    if (status == return_offered) {
        if (chosen(w, ins_b2.get())) status = leaving;
    }
    if (status == leaving) {
        ++submit_step;
        if (submit_step == 1) {
            play_sound(w, "snd_submit", 10);
            stop_music(w);
        }
        if (submit_step == leave_after_frames) w.goto_room(room::title);
    }
}

// `title1` holds text only during the heading phase and is empty otherwise.
void ending::on_draw(const World& w, DrawList& out) const {
    text(w, out, 120, w.room_bottom() - heading_above_bottom, title1, colors::cyan, Align::center);
}

void ending::fields(FieldList& f) {
    f.add("step_move", step_move);
    f.add("submit_step", submit_step);
    f.add("title1", title1);
}

}  // namespace sw::game
