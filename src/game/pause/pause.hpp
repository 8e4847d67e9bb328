// The pause entity: freezes play and offers resume or return to the title.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class pause : public Entity {
public:
    void on_draw(const World&, DrawList&) const override {}
};

}  // namespace sw::game
