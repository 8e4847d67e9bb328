/*
 * Turns input into menu moves and button flags that the owning screen polls. menu_controll leaves
 * at most one move code per step in `move`, and btn records presses and releases without acting on
 * them. The screen reads both, moves its highlight with step_highlight and carries out the choice.
 */
#include "game/frontend/menu.hpp"

#include "game/frame/controls.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/text.hpp"

namespace sw::game {

namespace {

void select_sound(World& w) { play_sound(w, "snd_select", 10); }

}  // namespace

void menu_controll::on_step(World& w) {
    const InputState& in = w.input;
    // A move lasts until this entity's next step, so the screen must read it every frame.
    move = menu_move::none;
    // Several presses in one frame: the later one in this order wins, each one sounding.
    const std::pair<Dir, int> presses[] = {
        {Dir::up, menu_move::up}, {Dir::down, menu_move::down}, {Dir::left, menu_move::left}, {Dir::right, menu_move::right}};
    for (const auto& [dir, code] : presses) {
        if (!dir_pressed(in, dir)) continue;
        move = code;
        select_sound(w);
    }
    // Confirm overrides a direction pressed in the same frame and makes no sound here. A stick
    // push below can override it in turn.
    if (confirm_pressed(in)) move = menu_move::confirm;
    if (axis_status == armed) {
        xaxis = in.stick_x;
        yaxis = in.stick_y;
        const std::pair<bool, int> pushes[] = {{yaxis <= -stick_threshold, menu_move::up},
                                               {yaxis >= stick_threshold, menu_move::down},
                                               {xaxis <= -stick_threshold, menu_move::left},
                                               {xaxis >= stick_threshold, menu_move::right}};
        // On a diagonal push past both thresholds the horizontal move wins, being later in the
        // list, and the sound plays twice.
        for (const auto& [pushed, code] : pushes) {
            if (!pushed) continue;
            move = code;
            select_sound(w);
            axis_status = after_move;
        }
    }
    // The wait runs from the frame of the move itself, so a held stick repeats every 20 frames.
    if (axis_status == after_move) {
        // The frame of the move counts as 1, so the stick is armed again 19 frames later and can
        // move on the 20th. Letting go early does not shorten the wait.
        ++axis_step;
        if (axis_step >= stick_repeat) {
            axis_step = 0;
            axis_status = armed;
        }
    }
}

void menu_controll::fields(FieldList& f) {
    f.add("move", move);
    f.add("xaxis", xaxis);
    f.add("yaxis", yaxis);
    f.add("axis_status", axis_status);
    f.add("axis_step", axis_step);
}

void btn::on_create(World& w) {
    spname = w.sprite(picture());
    status = enabled;
    color = label_normal;
    depth = depth::menu_button;
}

void btn::on_begin_step(World& w) {
    // The pointer leaving the button cancels a press, enabled or not.
    const PointerState& p = w.input.pointer[0];
    // The pointer is given relative to the view, so the view's corner is added to compare it with
    // the button's place in the room.
    if (!w.pointer_over(*this, w.scene.view_x + p.x, w.scene.view_y + p.y)) {
        pressed = 0;
        released = 0;
        subImage = 0;
    }
}

void btn::on_pointer(World&, const PointerEvent& e) {
    if (status != enabled) return;
    if (e.action == PointerAction::pressed) {
        pressed = 1;
        subImage = 1;
    } else if (e.action == PointerAction::released) {
        // Stays set until the pointer leaves or the screen clears it, as the options screen does
        // before acting; otherwise one tap would count again each frame.
        released = 1;
        subImage = 0;
    }
}

void btn::on_draw(const World& w, DrawList& out) const {
    draw_picture(out, spname, int(subImage), x, y);
    text3(w, out, x, y + 8, word, color, Align::center);
}

void btn::fields(FieldList& f) {
    f.add("word", word);
    f.add("pressed", pressed);
    f.add("released", released);
    f.add("subImage", subImage);
    f.add_color("color", color);
}

void btn2::on_draw(const World& w, DrawList& out) const {
    draw_picture(out, spname, int(subImage), x, y);
    text(w, out, x, y + 8, word, color, Align::center);
}

void btn_st::on_create(World& w) {
    spname = w.sprite("spr_btn_st");
    depth = depth::menu_picture;
}

// With 12 entries, up from 1 gives 0 and wraps to 12, and down from 12 gives 13 and wraps to 1.
// Other moves keep the entry, but one out of range is still brought back.
int step_highlight(int current, int move, int count) {
    if (move == menu_move::up) --current;
    if (move == menu_move::down) ++current;
    if (current < 1) current = count;
    if (current > count) current = 1;
    return current;
}

}  // namespace sw::game
