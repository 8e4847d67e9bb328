// The play manager of an arcade area: the screen furniture of play, the ship's arrival and
// every respawn, and the game over when the last ship is lost.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class gameMgr : public Entity {
public:
    enum phase : int { running = 0 };  // its only state: it goes by the frame count and the ship
    int step_restart = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override { f.add("step_restart", step_restart); }
};

}  // namespace sw::game
