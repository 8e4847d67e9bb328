// The game-over screen of an arcade run.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class gameover : public Entity {
public:
    void on_draw(const World&, DrawList&) const override {}
};

}  // namespace sw::game
