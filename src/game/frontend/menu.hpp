// The pieces every menu is built from: the menu input entity that turns keys, d-pad and stick
// into menu moves, and the on-screen buttons that answer to the pointer or a finger. The screen
// owning them keeps the highlighted entry and sets the label colours.
#pragma once
#include <string>

#include "engine/world.hpp"

namespace sw::game {

// Menu moves, laid out like a numeric keypad.
namespace menu_move {
constexpr int none = 0, up = 8, down = 2, left = 4, right = 6, confirm = 9;
}

// Drawing order of the menu pieces: above the closed gate, which the difficulty and area
// screens are shown on; an area picture lies under the frame of its button.
namespace depth {
constexpr int menu_button = 10;
constexpr int menu_picture = 11;
}  // namespace depth

class menu_controll : public Entity {
public:
    // The stick must pass this far along an axis to count as a move.
    static constexpr double stick_threshold = 0.8;
    // A stick held over the threshold repeats its move every 20 frames.
    static constexpr int stick_repeat = 20;

    int move = menu_move::none;
    double xaxis = 0, yaxis = 0;
    enum axis_phase : int { armed = 0, after_move = 1 };  // after_move: waiting to repeat or let go
    int axis_status = armed;
    int axis_step = 0;

    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

// A menu button: pressed while the finger is down on it, released once it lifts on it, both
// cancelled when the pointer leaves it. Disabled it ignores the pointer.
class btn : public Entity {
public:
    enum phase : int { enabled = 1, disabled = 9 };  // any state but enabled disables it
    void enable(bool on = true) { status = on ? enabled : disabled; }

    std::string word;
    int pressed = 0;
    int released = 0;

    void on_create(World& w) override;
    void on_begin_step(World& w) override;
    void on_pointer(World& w, const PointerEvent& e) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

protected:
    virtual const char* picture() const { return "spr_btn"; }
};

// The area button of the area select: the same pointer rules, a wider frame, a shadowed label.
class btn2 : public btn {
public:
    void on_draw(const World& w, DrawList& out) const override;

protected:
    const char* picture() const override { return "spr_btn2"; }
};

// The picture of an area (frame = the area number) in the window of its btn2, blended with
// `color`: white shows it, black leaves a dark silhouette for an area not yet open.
class btn_st : public Entity {
public:
    void on_create(World& w) override;
};

// The highlight colours a screen gives its buttons' labels.
constexpr Color label_highlight = colors::cyan;
constexpr Color label_normal = colors::white;
constexpr Color label_disabled = colors::grey;

// One step of a highlight through entries 1..count by moves 8 and 2, wrapping at both ends.
int step_highlight(int current, int move, int count);

}  // namespace sw::game
