/*
 * Moves the scenery behind play. Star and scroll speeds are read from the shared GameState on each
 * step. A maker creates pieces above the view; each rides the scroll, then falls and removes
 * itself below the room.
 */
#include "game/frame/backdrop.hpp"

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"

namespace sw::game {

void bgstar::on_create(World& w) {
    w.scene.layers[0].visible = true;
    w.scene.layers[1].visible = false;
}

void bgstar::on_step(World& w) {
    ++step;
    const float speed = float(gs(w).bg_speed);
    w.scene.layers[0].vspeed = speed;
    w.scene.layers[1].vspeed = speed;
    // Shown from step 11 to 49, hidden on step 50 and 1 to 10: 39 frames on, 11 off.
    w.scene.layers[1].visible = step >= 11 && step <= 49;
    if (step == 50) step = 0;
}

void lad2red::on_create(World& w) {
    spname = w.sprite("spr_lad2red");
    depth = depth::backdrop_piece;
}

void lad2white::on_create(World& w) {
    // Base first: it sets the depth, and also the red sprite that the next line replaces.
    lad2red::on_create(w);
    spname = w.sprite("spr_lad2white");
}

void lad2red::on_step(World& w) {
    if (status == scrolling) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= w.room_bottom() - 400) status = falling;
    }
    // No else, so a piece that has just switched already falls at 3 in this step.
    if (status == falling) {
        set_vspeed(3);
        if (y >= w.room_bottom()) w.remove(*this);
    }
}

template <class Piece>
void piece_maker<Piece>::on_step(World& w) {
    // 0 means no wait is drawn yet; a draw of 3 gives 180 frames.
    if (interval == 0) interval = int(w.rng.range_int(2, 5)) * fps;
    ++step;
    if (step >= interval) {
        w.create<Piece>(0, w.room_bottom() - 424);
        step = 0;
        interval = 0;
    }
}

// The template's body is only in this file, so each piece kind needs its instantiation here.
template class piece_maker<lad2red>;
template class piece_maker<lad2white>;

void moon::on_create(World& w) {
    spname = w.sprite("spr_moon");
    depth = depth::backdrop_piece;
}

void vtiledfalse::on_step(World& w) {
    ++step;
    if (step == 1) {
        BackgroundLayer& l = w.scene.layers[2];
        l.tiled = false;
        l.hspeed = l.vspeed = 0;
        l.x = 0;
        l.y = float(w.view_top() - 39);
    }
    if (step > 400) w.remove(*this);
}

}  // namespace sw::game
