#include "game/player/controls.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/player/ship.hpp"

namespace sw::game {

void get_gamepad(World& w, player& ship, int slot) {
    // Only pad slot 0 is wired; any other slot reads as a centred stick.
    const bool wired = slot == 0;
    ship.xaxis = wired ? w.input.stick_x : 0.0;
    ship.yaxis = wired ? w.input.stick_y : 0.0;
    ship.magnitude = std::min(1.0, std::hypot(ship.xaxis, ship.yaxis));
}

void move_axis(Entity& e, double sx, double sy, double threshold, double speed) {
    if (std::hypot(sx, sy) < threshold) return;
    e.x += sx * speed;
    e.y += sy * speed;
}

void mouse_move(World& w, player& ship) {
    if (!w.exists<player>()) return;
    const InputState& in = w.input;
    const PointerState& p = in.pointer[0];
    // The pointer in room coordinates, as seen through the view.
    const double px = w.scene.view_x + p.x;
    const double py = w.scene.view_y + p.y;
    if (p.left.held || p.right.held) {
        ++ship.step_mouse;
        if (ship.step_mouse == 1) {
            // The touch only takes its bearings: the ship never jumps to the finger.
            ship.xm1 = px;
            ship.ym1 = py;
            ship.xp1 = ship.x;
            ship.yp1 = ship.y;
            ship.xmove = ship.xm1 - ship.xp1;
            ship.ymove = ship.ym1 - ship.yp1;
            ship.dir = 0;
        } else {
            ship.xm2 = px;
            ship.ym2 = py;
            ship.xp2 = ship.xm2 - ship.xmove;
            ship.yp2 = ship.ym2 - ship.ymove;
            ship.x = ship.xp2;
            ship.y = ship.yp2;
            ship.dir = Entity::wrap_degrees(std::atan2(-(ship.ym2 - ship.ym1), ship.xm2 - ship.xm1) * 180 /
                                            std::numbers::pi);
        }
        // Banking: the pointer's sideways travel since the start of each 30-frame period;
        // more than 5 pixels either way banks, so a drag that stops levels out within 30.
        ++ship.step_image;
        if (ship.step_image == 1) ship.sx1 = px;
        if (ship.step_image > 1) {
            ship.sx2 = px;
            const double travel = ship.sx2 - ship.sx1;
            ship.subImage = travel > 5 ? 3 : travel < -5 ? 2 : 0;
        }
        if (ship.step_image >= 30) ship.step_image = 0;
        if (ship.dir >= 360) ship.dir = 0;
    } else {
        // The next press starts a new drag with a new offset; the banking count carries on.
        ship.step_mouse = 0;
        ship.dir = 0;
    }
    if (p.left.released) {
        ship.step_mouse = 0;
        ship.dir = 0;
    }
}

}  // namespace sw::game
