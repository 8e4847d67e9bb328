#include "game/player/shots.hpp"

#include "game/frame/depths.hpp"

namespace sw::game {

void shot::on_create(World& w) {
    spname = w.sprite("spr_shot");
    depth = depth::shot;
}
void shot::on_step(World& w) {
    if (y <= w.view_top() + 52) w.remove(*this);
}
void shot::on_draw(const World& w, DrawList& out) const { draw_self(w, out); }

void shot_ato::on_create(World& w) { spname = w.sprite("spr_shot_ato"); }
void shot_ato::on_step(World& w) {
    if (++step >= 3) w.remove(*this);
}

void backshot::on_create(World& w) { spname = w.sprite("spr_backshot"); }
void backshot::on_step(World&) {}

void fire_shot(World&, player&) {}

}  // namespace sw::game
