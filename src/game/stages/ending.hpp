// The ending of an arcade run: "MISSION COMPLETE!", the ship flown off the top of the view, the
// story and the staff credits rising over the stars to their own tune, then the arcade results
// and the way back to the title.
#pragma once
#include <string>

#include "engine/world.hpp"
#include "game/frontend/menu.hpp"
#include "game/hud/messages.hpp"

namespace sw::game {

// The controller of rm_ending.
class ending : public Entity {
public:
    enum phase : int {
        opening = 0,
        heading = 1,  // "MISSION COMPLETE!" over the ship
        ship_leaving = 2,
        story_rolling = 3,
        staff_rolling = 4,
        offer_result = 5,    // RESULT shown
        result_offered = 6,  // waiting for RESULT
        table = 7,
        return_offered = 8,  // waiting for RETURN TITLE
        leaving = 9,
    };
    static constexpr int heading_seconds = 3;
    static constexpr double ship_climb = 3;      // pixels per frame, up
    static constexpr double ship_gone_above = 32;  // above the view top the ship has left
    static constexpr int music_after_seconds = 2;
    static constexpr int story_seconds = 30;
    static constexpr int credits_seconds = 25;
    static constexpr int table_after_frames = 30;
    static constexpr int leave_after_frames = 30;
    static constexpr double button_above_bottom = 100;
    static constexpr double heading_above_bottom = 200;  // the middle of the view

    // The two rolling texts, in the menu font's upper case; "#" starts a line.
    static const char* const story;
    static const char* const staff;

    int step_move = 0;
    int submit_step = 0;
    std::string title1;
    Ref<word4_message> insw, insw2;
    Ref<btn> ins_b1, ins_b2;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void see_the_ship_off(World& w);
    void roll_texts(World& w);
    void show_results(World& w);
    btn& make_button(World& w, const char* label);
    static void hide_sights(World& w);
    static bool chosen(const World& w, const btn* b);
};

}  // namespace sw::game
