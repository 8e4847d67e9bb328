// The score tracker with its combo, the footer and the area clock.
#pragma once
#include <string>

#include "engine/world.hpp"

namespace sw::game {

// The kinds `score` and `time` keep their names in a namespace of their own, clear of the
// routine score() and of ::time.
namespace displays {

// Keeps the combo, raises the high score on show, and draws the score, high-score and combo
// lines at the top of the view. One at a time; it survives changes of room.
class score : public Entity {
public:
    // A combo lapses this many frames after the last kill that added to it.
    static constexpr int combo_lapse = 120;

    int combo_cnt = 0;
    int combo_cnt_pre = 0;
    int combo_step = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_end_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

}  // namespace displays

// Ships, crystals and the laser gauge along the bottom of the view.
class footer : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// What the footer draws; the caravan's footer draws the same.
void draw_footer(const World& w, DrawList& out);

// The ship icon of the lives counts: the player's frame 1 stretched to 22 x 22, its top-left
// corner at (left, top).
void draw_ship_icon(const World& w, DrawList& out, float left, double top);

namespace displays {

// The area clock, counting up from 00:00 while it runs, under the area caption.
class time : public Entity {
public:
    enum phase : int { at_zero = 0, running = 1 };
    void start() { status = running; }

public:
    int step_sec = 0;
    int step_min = 0;
    std::string src;   // "AREA 3" or "SECRET"
    std::string mode;  // " EASY", " NORMAL" or " HARD"
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void set_caption(const World& w);
};

}  // namespace displays

}  // namespace sw::game
