// The pause: freezes play, shows the frozen frame under a two-item menu (resume, or give up
// for the title) and brings everything back exactly as it stood.
#pragma once
#include "engine/world.hpp"
#include "game/frontend/menu.hpp"

namespace sw::game {

class pause_bg;

// The states, menu, keys and sound handling shared by `pause` and its variant `pause2`.
class pause_menu : public Entity {
public:
    // Pausing and resuming last one frame each; state_options: the options open over the menu.
    // Disabled only from outside (game over, the caravan's time-up).
    enum phase : int {
        disabled = 0,
        armed = 1,
        pausing_now = 2,
        menu_open = 3,
        resuming_now = 4,
        state_options = 5,
    };
    // Armed and listening from now on; never again; the touch button's press.
    void arm() { status = armed; }
    void disable() { status = disabled; }
    void press() {
        if (status == armed) status = pausing_now;
    }

    static constexpr int item_resume = 1;
    static constexpr int item_title = 2;

    int menu = item_resume;  // the highlighted item
    int menu_max = 2;
    int submit = 0;  // 1 once an item was chosen on this frame
    Ref<btn> ins[2];  // items 1 and 2
    Ref<menu_controll> ins_c;
    Ref<pause_bg> ins_bg;

    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

protected:
    // `pause` lays the gate over the frozen frame; `pause2` shows the frozen frame alone.
    virtual bool gate_backdrop() const = 0;

private:
    // What the renderer would go on moving while every entity stands still: the backdrop
    // layers' drift and a shaken view. Held at pausing, given back at resuming.
    struct Held {
        float hspeed[3] = {}, vspeed[3] = {};
        float view_x = 0, view_y = 0;
    };
    Held held_;

    void pausing(World& w);
    void make_menu(World& w);
    void run_menu(World& w);
    void resuming(World& w);
    void freeze_scene(World& w);
    void thaw_scene(World& w);
    void remove_menu(World& w);
};

class pause : public pause_menu {
public:
    void on_create(World& w) override;
    void on_destroy(World& w) override;

protected:
    bool gate_backdrop() const override { return true; }
};

// The frozen-frame variant: the same menu over the last frame of play, without the gate.
// Nothing in the game creates it, and the pause button does not open it.
class pause2 : public pause_menu {
public:
    void on_create(World& w) override;

protected:
    bool gate_backdrop() const override { return false; }
};

// The on-screen pause button at the top left; a press on it opens an armed `pause`.
class pause_btn : public Entity {
public:
    void on_create(World& w) override;
    void on_pointer(World& w, const PointerEvent& e) override;
};

// The pause's backdrop: the frozen frame with the closed gate laid over it, dimmed so the
// frozen play shows through.
class pause_bg : public Entity {
public:
    // How much of the gate covers the frozen frame; with no frozen frame to show (the image
    // was lost) the gate is drawn whole.

    void on_create(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

}  // namespace sw::game
