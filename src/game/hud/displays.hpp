// The score tracker with its combo, the footer and the area clock.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class score : public Entity {
public:
    int combo_cnt = 0;
    int combo_cnt_pre = 0;
    int combo_step = 0;
    void fields(FieldList& f) override;
};

// The routine score() shares the tracker's name; code names the kind through this alias.
using score_tracker = class score;

class footer : public Entity {
public:
    void on_draw(const World&, DrawList&) const override {}
};

class time : public Entity {
public:
    int step_sec = 0;
    int step_min = 0;
    void fields(FieldList& f) override;
};

}  // namespace sw::game
