#include "game/player/ship.hpp"

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"

namespace sw::game {

void player::on_create(World& w) {
    status = 1;
    spname = w.sprite("spr_player");
    depth = depth::player;
}

void player::on_step(World& w) {
    ++step;
    gs(w).player_x = x;
    gs(w).player_y = y;
}

void player::on_destroy(World&) {}

void player::fields(FieldList& f) {
    f.add("step_move", step_move);
    f.add("damage", damage);
    f.add("hp", hp);
    f.add("shot", shot);
}

void long_::on_create(World& w) {
    spname = w.sprite("spr_long");
    depth = depth::player + 1;
    play_alert(w, "snd_jet", 10);
}

void long_::on_step(World& w) {
    const player* p = w.first<player>();
    if (!p) {
        w.remove(*this);
        return;
    }
    x = p->x;
    y = p->y;
}

}  // namespace sw::game
