// The area clear and its bonus tally: "AREA CLEAR", progress saved, the music faded, the gate
// closed, the bonus panel counted out into the score, then on to the next area (or the ending
// after area 7). The secret bonus area ends the same way and always continues with area 3.
#pragma once
#include <string>

#include "engine/world.hpp"

namespace sw::game {

// The bonus panel: the texts of the tally, set by its area clear. It shows the ships row only
// in the room whose next room is the ending (area 7).
class waku : public Entity {
public:
    std::string center_word2;  // area bonus points
    std::string center_word3;  // time bonus points
    std::string lavel4;        // " X " and the crystal count
    std::string center_word4;  // crystal bonus points
    std::string lavel5;        // " X " and the ships count (area 7 only)
    std::string center_word5;  // ships bonus points (area 7 only)
    std::string center_word6;  // total still to be paid

    void on_create(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// What both area clears share: the bonuses (in units of 100 points) and the tally that pays them.
class area_clear_tally : public Entity {
public:
    // Two seconds of "AREA CLEAR" before the panel, one second of panel before paying, two
    // seconds of paid panel before leaving.
    static constexpr int panel_after_seconds = 2;
    static constexpr int pay_after_frames = 60;
    static constexpr int leave_after_seconds = 2;
    static constexpr int points_per_unit = 100;
    static constexpr int ship_units = 10;  // 1000 points a ship, after area 7

    int step_next = 0;
    int stage_bonus = 0;
    int time_bonus = 0;
    int cristal_bonus = 0;
    int live_bonus = 0;
    int all_bonus = 0;
    Ref<waku> insw;

    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

protected:
    // Clears the crystals still lying about, puts up the panel and works out every bonus;
    // the ships bonus only when `with_ships`.
    void open_panel(World& w, bool with_ships);
    // One unit a frame into the score; true once everything is paid.
    bool pay_out(World& w);
    // Counts `step_next` to `frames`; true (and back to 0) when it gets there.
    bool wait(int frames);
    void close_panel(World& w);
    // "AREA CLEAR", the music fading out and the gate closing.
    void announce(World& w);
};

// The area clear of areas 1 to 7. Made by the beaten bosses and by the last entry of a queue;
// an area has only one, so one made while another exists removes itself at once, doing nothing.
class next : public area_clear_tally {
public:
    // announced: "AREA CLEAR".
    enum phase : int { announced = 0, panel_shown = 1, paying = 2, paid = 3, panel_removed = 4, leaving = 5, left = 9 };
    void on_create(World& w) override;
    void on_step(World& w) override;
};
using next_clear = class next;

// The bonus area's clear, placed at the end of its map: the same tally without a ships bonus,
// always followed by area 3. It neither touches the saved progress nor the ship.
class next_bonus : public area_clear_tally {
public:
    // announcing: "AREA CLEAR".
    enum phase : int {
        reaching_view = 0,
        announcing = 1,
        waiting = 2,
        panel_shown = 3,
        paying = 4,
        paid = 5,
        panel_removed = 6,
        leaving = 7,
        left = 9,
    };
    int step_move = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// The tally's arithmetic, in units of 100 points.
// Seconds under the par time, none for an area that took longer.
int time_bonus_units(int par_seconds, int minutes, int seconds);
// 10 units (1000 points) for every ship left, the one in play included.
int ship_bonus_units(int lives);

}  // namespace sw::game
