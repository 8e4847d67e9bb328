#include "game/player/lockon.hpp"

#include <cmath>

#include "game/frame/depths.hpp"

namespace sw::game {

void lockon::on_create(World& w) {
    spname = w.sprite("spr_lockon");
    depth = depth::sight;
}
void lockon::on_step(World&) {}
void lockon::fields(FieldList& f) {
    f.add("radian", radian);
    f.add("length", length);
}

double rot2(double angle) { return std::fmod(std::round(angle / 22.5) * 22.5, 360.0); }

}  // namespace sw::game
