// The lock-on sight that rides ahead of the ship, its lock markers and the homing lasers; and
// two helpers the enemies use: target() and rot2().
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class lockon : public Entity {
public:
    double radian = 4.71238898038469;  // 270 degrees: straight up the screen
    double length = 80;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// Snaps an angle in degrees to the nearest of 16 directions.
double rot2(double angle);

}  // namespace sw::game
