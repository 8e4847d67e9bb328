// The title screen: resets GameState for a new run, shows both high scores, flies the parked
// ship away and offers the two modes.
#pragma once
#include <string>

#include "engine/world.hpp"

namespace sw::game {

class title : public Entity {
public:
    int menu = 1;
    int submit = 0;
    int submit_step = 0;
    std::string hiscore1, hiscore2, cnt, ver, footer;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// GameState for a new run, as the title sets it.
void reset_for_run(World& w);

}  // namespace sw::game
