#include "game/pause/pause.hpp"

#include "game/frame/companions.hpp"
#include "game/frame/controls.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frame/wiring.hpp"
#include "game/frontend/options.hpp"
#include "game/hud/text.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

struct Item {
    const char* word;
    double dy;  // below the view top
};
// "RESUME" 40 below view top + 120, "RETURN TITLE" 40 below that.
constexpr Item items[2] = {{"RESUME", 160}, {"RETURN TITLE", 200}};
constexpr double title_dy = 80;  // "PAUSE"
constexpr double button_dy = 40;  // the pause button, under the score lines

}  // namespace

// ---- pause_menu ----------------------------------------------------------------------------

void pause_menu::on_step(World& w) {
    if (status == disabled) w.remove_all<pause_btn>();
    if (status == armed) {
        if (pause_pressed(w.input)) status = pausing_now;
        // The frozen-frame variant keeps a copy of every frame of play: the one shown last
        // before the pause is what stands behind its menu.
        else if (!gate_backdrop()) w.scene.capture_requested = true;
    }
    if (status == pausing_now) pausing(w);
    if (status == menu_open && options_pressed(w.input)) {
        // The menu is put away under the options and made again when they close.
        for (Ref<btn>& r : ins)
            if (btn* b = r.get()) w.remove(*b);
        if (menu_controll* c = ins_c.get()) w.remove(*c);
        open_options(w);
        status = state_options;
    }
    if (status == state_options && !options_open(w)) {
        make_menu(w);
        status = menu_open;
    }
    if (status == menu_open) {
        run_menu(w);
        if (submit && menu == item_title) {
            // Everything goes, as with the return keys, and the title starts afresh (it stops
            // the paused sounds). Thawed first so every removal runs as it would in play.
            w.reactivate_all();
            if (player* ship = w.first<player>()) w.remove(*ship);
            w.remove_everything();
            w.goto_room(room::title);
            return;
        }
    }
    if (status == resuming_now) resuming(w);
    common_routine(w);
}

void pause_menu::pausing(World& w) {
    pause_sound(w);
    freeze_scene(w);
    w.deactivate_all_except(this);
    make_menu(w);
    if (gate_backdrop()) ins_bg = &w.create<pause_bg>(0, w.view_top());
    status = menu_open;
}

void pause_menu::make_menu(World& w) {
    const double top = w.view_top();
    for (int i = 0; i < 2; ++i) {
        btn& b = w.create<btn>(120, top + items[i].dy);
        b.word = items[i].word;
        b.enable();
        b.color = label_normal;
        ins[i] = &b;
    }
    // Made now, it first reads the keys next frame: the press that opened the menu is not
    // also taken as a confirm.
    ins_c = &w.create<menu_controll>(0, 0);
}

void pause_menu::run_menu(World& w) {
    for (int i = 0; i < 2; ++i)
        if (btn* b = ins[i].get(); b && b->pressed) menu = i + 1;
    const int move = ins_c ? ins_c->move : menu_move::none;
    menu = step_highlight(menu, move, menu_max);
    for (int i = 0; i < 2; ++i)
        if (btn* b = ins[i].get()) b->color = menu == i + 1 ? label_highlight : label_normal;
    for (int i = 0; i < 2 && !submit; ++i)
        if (btn* b = ins[i].get(); b && b->released) {
            menu = i + 1;
            submit = 1;
        }
    if (move == menu_move::confirm) submit = 1;
    if (!submit) return;
    if (menu_controll* c = ins_c.get()) w.remove(*c);
    for (Ref<btn>& r : ins)
        if (btn* b = r.get()) w.remove(*b);
    if (menu == item_resume) status = resuming_now;
}

void pause_menu::resuming(World& w) {
    w.reactivate_all();
    thaw_scene(w);
    resume_sound(w);
    remove_menu(w);
    status = armed;
    submit = 0;
    menu = item_resume;
}

void pause_menu::freeze_scene(World& w) {
    Scene& s = w.scene;
    for (int i = 0; i < 3; ++i) {
        held_.hspeed[i] = s.layers[i].hspeed;
        held_.vspeed[i] = s.layers[i].vspeed;
        s.layers[i].hspeed = s.layers[i].vspeed = 0;
    }
    held_.view_x = s.view_x;
    held_.view_y = s.view_y;
    s.view_x = 0;
    s.view_y = float(w.view_top());
    // The last copy was made of the frame before this one; this frame shows the menu.
    s.capture_requested = false;
}

void pause_menu::thaw_scene(World& w) {
    Scene& s = w.scene;
    for (int i = 0; i < 3; ++i) {
        s.layers[i].hspeed = held_.hspeed[i];
        s.layers[i].vspeed = held_.vspeed[i];
    }
    s.view_x = held_.view_x;
    s.view_y = held_.view_y;
}

void pause_menu::remove_menu(World& w) {
    for (Ref<btn>& r : ins)
        if (btn* b = r.get()) w.remove(*b);
    if (menu_controll* c = ins_c.get()) w.remove(*c);
    if (pause_bg* bg = ins_bg.get()) w.remove(*bg);
}

void pause_menu::on_draw(const World& w, DrawList& out) const {
    if (status != menu_open) return;
    if (!gate_backdrop()) out.push_back({DrawCaptured{}, true});
    text(w, out, 120, w.view_top() + title_dy, "PAUSE", colors::cyan, Align::center);
}

void pause_menu::on_destroy(World& w) {
    // Removed with its menu open (every entity going at once): nothing may stay frozen.
    if (status == menu_open || status == state_options) {
        w.reactivate_all();
        thaw_scene(w);
    }
    remove_menu(w);
}

void pause_menu::fields(FieldList& f) {
    f.add("menu", menu);
    f.add("menu_max", menu_max);
    f.add("submit", submit);
}

// ---- pause, pause2 -------------------------------------------------------------------------

void remove_pause(World& w) { w.remove_all<pause>(); }

void pause::on_create(World& w) {
    depth = depth::pause;
    w.create<pause_btn>(0, w.view_top() + button_dy);
}

void pause::on_destroy(World& w) {
    pause_menu::on_destroy(w);
    w.remove_all<pause_btn>();
}

// Under the menu buttons: it draws the frozen frame they stand on.
void pause2::on_create(World&) { depth = depth::gate; }

// ---- pause_btn, pause_bg -------------------------------------------------------------------

void pause_btn::on_create(World& w) {
    spname = w.sprite("spr_pause_btn");
    subImage = 0;
    depth = depth::pause;
}

void pause_btn::on_pointer(World& w, const PointerEvent& e) {
    if (e.action != PointerAction::pressed) return;
    if (pause* p = w.first<pause>()) p->press();
}

void pause_bg::on_create(World&) { depth = depth::gate; }

// The closed gate covers the field while the menu is open.
void pause_bg::on_draw(const World& w, DrawList& out) const {
    for (const char* half : {"spr_gate01", "spr_gate02"}) draw_picture(out, w.sprite(half), 0, x, y);
}

}  // namespace sw::game
