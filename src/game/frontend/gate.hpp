// The gate transition: two halves that close over the screen and open again.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class gateMgr : public Entity {
public:
    void on_draw(const World&, DrawList&) const override {}
};

}  // namespace sw::game
