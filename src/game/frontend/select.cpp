/*
 * Two menu screens stand between the title and a stage, and both work alike. Creation builds the
 * buttons and a menu_controll; each step then folds pointer presses and the controller's move into
 * one highlighted row until a choice is made. The choice goes into the game state, the menu's
 * entities are removed, and a frame counter delays the change of room. The difficulty screen also
 * saves its choice and goes to the next room, while the area screen works out its room from the
 * chosen stage.
 */
#include "game/frontend/select.hpp"

#include <algorithm>

#include "game/frame/companions.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/text.hpp"

namespace sw::game {

void mode::on_create(World& w) {
    const double top = w.view_top();
    title1 = "SELECT DIFFICULTY";
    const char* labels[3] = {"EASY", "NORMAL", "HARD"};
    for (int i = 0; i < 3; ++i) {
        btn& b = w.create<btn>(120, top + 120 + 40 * i);
        b.word = labels[i];
        b.enable();
        b.color = label_normal;
        ins_btn[size_t(i)] = &b;
    }
    ins_c = &w.create<menu_controll>(0, 0);
    // NORMAL first, whatever was saved.
    menu = 2;
    menu_max = 3;
    submit = submit_step = 0;
    status = choosing;
}

void mode::on_step(World& w) {
    ++step;
    if (status == choosing) {
        const int move = ins_c ? ins_c->move : menu_move::none;
        for (int i = 0; i < menu_max; ++i)
            if (btn* b = ins_btn[size_t(i)].get(); b && b->pressed) menu = i + 1;
        menu = step_highlight(menu, move, menu_max);
        for (int i = 0; i < menu_max; ++i)
            if (btn* b = ins_btn[size_t(i)].get()) b->color = menu == i + 1 ? label_highlight : label_normal;
        // The loop ends at the first released button, so if two are let go in one step the upper
        // one wins. A release sets the row itself and so overrides the highlight worked out above.
        for (int i = 0; i < menu_max && !submit; ++i)
            if (btn* b = ins_btn[size_t(i)].get(); b && b->released) {
                menu = i + 1;
                submit = 1;
            }
        if (move == menu_move::confirm) submit = 1;
        if (submit) {
            play_sound(w, "snd_submit", 10);
            gs(w).mode = menu;
            context(w).save->write({{"mode", double(menu)}});
            title1.clear();
            if (menu_controll* c = ins_c.get()) w.remove(*c);
            for (const Ref<btn>& r : ins_btn)
                if (btn* b = r.get()) w.remove(*b);
            status = leaving;
        }
    }
    // Not an else: the step that makes the choice already counts as frame 1, so the room changes
    // 29 steps later. The test for equality asks for the change once, even if the entity goes on
    // stepping.
    if (status == leaving) {
        ++submit_step;
        if (submit_step == menu_leave_frames) w.next_room();
    }
    common_routine(w);
}

void mode::on_draw(const World& w, DrawList& out) const {
    text(w, out, 120, w.view_top() + 76, title1, colors::white, Align::center);
}

void mode::fields(FieldList& f) {
    f.add("menu", menu);
    f.add("menu_max", menu_max);
    f.add("submit", submit);
    f.add("submit_step", submit_step);
    f.add("title1", title1);
}

void select::on_create(World& w) {
    const double top = w.view_top();
    title1 = "SELECT START AREA";
    // With nothing cleared one area is open; with all 7 cleared the sum would be 8, past the
    // arrays, so it is capped at 7.
    menu_max = std::min(gs(w).stage_clear + 1, areas);
    for (int i = 1; i <= areas; ++i) {
        const double y = top + 80 + 36 * i;
        const bool open = i <= menu_max;
        btn_st& picture = w.create<btn_st>(120, y);
        picture.subImage = i;
        picture.color = open ? colors::white : colors::black;
        btn2& b = w.create<btn2>(120, y);
        b.word = "AREA" + std::to_string(i);
        b.enable(open);
        b.color = open ? label_normal : label_disabled;
        ins_st[size_t(i - 1)] = &picture;
        ins_btn[size_t(i - 1)] = &b;
    }
    ins_c = &w.create<menu_controll>(0, 0);
    menu = 1;
    submit = submit_step = 0;
    status = choosing;
}

void select::on_step(World& w) {
    ++step;
    if (status == choosing) {
        const int move = ins_c ? ins_c->move : menu_move::none;
        // Disabled buttons never report a press, so only open areas can be highlighted.
        for (int i = 0; i < menu_max; ++i)
            if (btn2* b = ins_btn[size_t(i)].get(); b && b->pressed) menu = i + 1;
        menu = step_highlight(menu, move, menu_max);
        // Stops at menu_max so that closed areas keep the disabled colour they were given on
        // creation.
        for (int i = 0; i < menu_max; ++i)
            if (btn2* b = ins_btn[size_t(i)].get()) b->color = menu == i + 1 ? label_highlight : label_normal;
        for (int i = 0; i < menu_max && !submit; ++i)
            if (btn2* b = ins_btn[size_t(i)].get(); b && b->released) {
                menu = i + 1;
                submit = 1;
            }
        if (move == menu_move::confirm) submit = 1;
        if (submit) {
            play_sound(w, "snd_submit", 10);
            gs(w).stage_cnt = menu;
            title1.clear();
            if (menu_controll* c = ins_c.get()) w.remove(*c);
            for (const Ref<btn2>& r : ins_btn)
                if (btn2* b = r.get()) w.remove(*b);
            // Pictures and buttons were made for closed areas too, so both loops run over the
            // whole arrays and not just up to menu_max.
            for (const Ref<btn_st>& r : ins_st)
                if (btn_st* p = r.get()) w.remove(*p);
            status = leaving;
        }
    }
    if (status == leaving) {
        ++submit_step;
        // Needs the stage rooms to have consecutive ids: area 1 gives stage01 itself, area 3 gives
        // stage01 + 2.
        if (submit_step == menu_leave_frames) w.goto_room(room::stage01 + gs(w).stage_cnt - 1);
    }
    common_routine(w);
}

void select::on_draw(const World& w, DrawList& out) const {
    text(w, out, 120, w.view_top() + 76, title1, colors::white, Align::center);
}

void select::fields(FieldList& f) {
    f.add("menu", menu);
    f.add("menu_max", menu_max);
    f.add("submit", submit);
    f.add("submit_step", submit_step);
    f.add("title1", title1);
}

}  // namespace sw::game
