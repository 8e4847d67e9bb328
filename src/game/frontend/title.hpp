// The title screen: resets GameState for a new run, shows both high scores, flies the parked
// ship away and offers the two modes; and its logo, whose presses raise the starting laser level.
#pragma once
#include <string>

#include "engine/world.hpp"
#include "game/frontend/menu.hpp"

namespace sw::game {

class title : public Entity {
public:
    // state_options: the options are open over the title, its own menu put away until they close.
    enum phase : int { ship_leaving = 0, setup = 1, choosing = 2, state_options = 3, leaving = 9 };

    // Frames from the choice to leaving: the difficulty screen comes sooner than the caravan.
    static constexpr int leave_arcade = 30;
    static constexpr int leave_calavan = 60;

    int menu = 1;  // 1 ARCADE, 2 CALAVAN
    int submit = 0;
    int submit_step = 0;
    std::string hiscore1, hiscore2, cnt, ver, footer;
    Ref<btn> ins1, ins2;
    Ref<menu_controll> ins_c;
    Ref<Entity> ins_word;  // the logo holder

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void open_options_here(World& w);
    void back_from_options(World& w);
    void build_menu(World& w);
    void run_menu(World& w);
    void choose(World& w);
};

// The logo holder: makes the logo where it stands and takes it away when removed.
class title_word : public Entity {
public:
    void on_create(World& w) override;
    void on_destroy(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
};

// The logo. A press while it is at rest plays its 50-frame animation and raises the starting
// laser level by one, up to 12.
class title_word_back : public Entity {
public:
    // Past at_rest the phase is the animation frame on show, first_frame up to last_frame.
    enum phase : int { at_rest = 0, first_frame = 1 };
    static constexpr int last_frame = 5;
    static constexpr int top_laser_level = 12;

    int step_move = 0;
    int sec = 10;  // frames per animation frame
    int count_powerup = 0;

    void on_create(World& w) override;
    void on_pointer(World& w, const PointerEvent& e) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// GameState for a new run, as the title sets it.
void reset_for_run(World& w);

// Asks the window for one size step smaller (0) or larger (1); the window acts on it.
void change_window(World& w, int larger);

}  // namespace sw::game
